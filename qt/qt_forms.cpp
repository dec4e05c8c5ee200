#include "qt/qt_forms.hpp"

#include <QFont>
#include <QWidget>

#include "qt/native.hpp"
#include "runtime/classes.hpp"
#include "runtime/pyops.hpp"

namespace qtf {

namespace {

// ---- Plain values: read without running any host code ----------------------

// d[key] of an exact dict, held (the look-up may run a key's __eq__, which may
// drop what was found before), or null (missing, or d is not an exact dict).
py::object entry(py::handle d, rt::Str key) {
    if (!d || !PyDict_CheckExact(d.ptr())) return py::object();
    PyObject* v = rt::guarded([&] { return PyDict_GetItemWithError(d.ptr(), key.ptr); });
    if (!v && PyErr_Occurred()) throw py::error_already_set();
    return py::reinterpret_borrow<py::object>(v);
}

// A value whose str() and truth are the interpreter's own and run nothing of the host's.
bool plain(py::handle v) {
    return v && (PyUnicode_CheckExact(v.ptr()) || PyLong_CheckExact(v.ptr()) || PyFloat_CheckExact(v.ptr()) ||
                 PyBool_Check(v.ptr()));
}

bool plain_number(py::handle v) {
    return v && (PyLong_CheckExact(v.ptr()) || PyFloat_CheckExact(v.ptr()) || PyBool_Check(v.ptr()));
}

bool plain_border(py::handle border) {
    py::object radius = entry(border, RT_S("radius"));
    return plain(entry(border, RT_S("borderEnabled"))) && plain_number(entry(border, RT_S("borderSize"))) &&
           plain(entry(border, RT_S("borderColor"))) && plain(entry(radius, RT_S("enabled"))) &&
           plain(entry(radius, RT_S("topLeft"))) && plain(entry(radius, RT_S("topRight"))) &&
           plain(entry(radius, RT_S("bottomLeft"))) && plain(entry(radius, RT_S("bottomRight")));
}

py::str style_text(py::handle properties, const Sheet& sheet) {
    py::object back = rt::item(properties, RT_S("backColor"));
    py::object fore = rt::item(properties, RT_S("foreColor"));
    if (!sheet.font_size) return (*sheet.style)({back, fore});
    py::object size = rt::item(rt::item(properties, RT_S("textFont")), RT_S("fontSize"));
    return (*sheet.style)({back, fore, size});
}

// The rebuild through Qt: the font, then the whole sheet in one write. On a
// polished widget, clearing the sheet first, as the step-by-step form does,
// ends in the same font, palette and drawing, so it is left out there; before
// the first polish the sheet's font rules are not applied yet, and the clear
// keeps the old sheet's font size from reaching the new font. False when
// something is overridden or a value is not plain: the caller then runs the
// steps by name.
bool native_styles(py::handle self, const Sheet& sheet) {
    if (!qtw::native::ours(self, {RT_S("setStyleSheet"), RT_S("styleSheet"), RT_S("update_style")})) return false;
    if (sheet.font && !qtw::native::ours(self, {RT_S("setFont"), RT_S("create_font")})) return false;
    if (sheet.border_open && !qtw::native::ours(self, {RT_S("update_border")})) return false;

    py::object properties = rt::get(self, RT_S("properties"));
    if (!PyDict_CheckExact(properties.ptr())) return false;
    py::object font_group = entry(properties, RT_S("textFont"));
    if (!plain(entry(properties, RT_S("backColor"))) || !plain(entry(properties, RT_S("foreColor")))) return false;
    if (sheet.font_size && !plain(entry(font_group, RT_S("fontSize")))) return false;
    QFont font;
    if (sheet.font && !(font_group && qtw::native::plain_font_group(font_group, font))) return false;
    py::object border = sheet.border_open ? entry(properties, RT_S("border")) : py::object();
    if (sheet.border_open && !plain_border(border)) return false;

    py::str text = style_text(properties, sheet);
    if (sheet.border_open)
        text = rt::cat({text, sheet.border_open, qtw::border_rules(border), RT_S(" } ")});
    QString qtext;
    if (!qtw::native::to_qstring(text, qtext)) return false;
    // Looked up once the texts are made: nothing of the host's runs between it and the writes.
    QWidget* w = qtw::native::widget(self);
    if (!w) return false;
    if (!w->testAttribute(Qt::WA_WState_Polished)) w->setStyleSheet(QString());
    if (sheet.font) w->setFont(font);
    w->setStyleSheet(qtext);
    return true;
}

}  // namespace

std::string selector_block(const char* selector, const char* padding_line) {
    const std::string in12(12, ' '), in16(16, ' ');
    return "\n" + in12 + selector + " {\n" +
           in16 + "background-color: {};\n" +
           in16 + "color: {};\n" +
           in16 + "font-size: {}px;\n" +
           in16 + padding_line + "\n" +
           in12 + "}" + in12 + "\n" + std::string(8, ' ');
}

void update_style(py::handle self, const Sheet& sheet) {
    py::str text = style_text(rt::get(self, RT_S("properties")), sheet);
    rt::call_method(self, RT_S("setStyleSheet"), {text});
}

void update_styles(py::handle self, const Sheet& sheet) {
    if (native_styles(self, sheet)) return;
    rt::call_method(self, RT_S("setStyleSheet"), {RT_S("")});
    if (sheet.font) rt::call_method(self, RT_S("setFont"), {rt::call_method(self, RT_S("create_font"))});
    rt::call_method(self, RT_S("update_style"));
    if (sheet.border_open) rt::call_method(self, RT_S("update_border"));
}

void set_property(py::handle self, py::handle property_name, py::handle value, const qtw::StepTable& table,
                  const Sheet& sheet) {
    qtw::store_property(rt::get(self, RT_S("properties")), property_name, value);
    if (qtw::native::ours(self, {RT_S("update_styles")}))
        update_styles(self, sheet);
    else
        rt::call_method(self, RT_S("update_styles"));
    qtw::run_further_step(table, self, property_name, value);
}

}  // namespace qtf
