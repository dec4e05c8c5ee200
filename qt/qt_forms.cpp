#include "qt/qt_forms.hpp"

#include <string>

namespace qtf {

namespace {

std::string block_pattern(const char* selector, const char* padding_line) {
    const std::string in12(12, ' '), in16(16, ' ');
    return "\n" + in12 + selector + " {\n" +
           in16 + "background-color: {};\n" +
           in16 + "color: {};\n" +
           in16 + "font-size: {}px;\n" +
           in16 + padding_line + "\n" +
           in12 + "}" + in12 + "\n" + std::string(8, ' ');
}

py::object flags(py::handle vertical, py::handle horizontal) {
    PyObject* r = PyNumber_Or(vertical.ptr(), horizontal.ptr());
    if (!r) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(r);
}

}  // namespace

SelectorBlockStyle::SelectorBlockStyle(const char* selector, const char* padding_line)
    : format_(block_pattern(selector, padding_line).c_str()) {}

void SelectorBlockStyle::operator()(py::handle self) const {
    py::object properties = rt::get(self, RT_S("properties"));
    py::object back = rt::item(properties, RT_S("backColor"));
    py::object fore = rt::item(properties, RT_S("foreColor"));
    py::object size = rt::item(rt::item(properties, RT_S("textFont")), RT_S("fontSize"));
    rt::call_method(self, RT_S("setStyleSheet"), {format_({back, fore, size})});
}

py::object get_alignment_nine(py::handle alignment) {
    py::object qt = rt::global(RT_S("Qt"));
    struct Row {
        rt::Str name, vertical, horizontal;
    };
    static const Row rows[] = {
        {RT_S("TopLeft"), RT_S("AlignTop"), RT_S("AlignLeft")},
        {RT_S("TopCenter"), RT_S("AlignTop"), RT_S("AlignHCenter")},
        {RT_S("TopRight"), RT_S("AlignTop"), RT_S("AlignRight")},
        {RT_S("MiddleLeft"), RT_S("AlignVCenter"), RT_S("AlignLeft")},
        {RT_S("MiddleCenter"), RT_S("AlignVCenter"), RT_S("AlignHCenter")},
        {RT_S("MiddleRight"), RT_S("AlignVCenter"), RT_S("AlignRight")},
        {RT_S("BottomLeft"), RT_S("AlignBottom"), RT_S("AlignLeft")},
        {RT_S("BottomCenter"), RT_S("AlignBottom"), RT_S("AlignHCenter")},
        {RT_S("BottomRight"), RT_S("AlignBottom"), RT_S("AlignRight")},
    };
    // Only texts can name an alignment; anything else is the default, unexamined.
    if (PyUnicode_Check(alignment.ptr())) {
        for (const Row& row : rows)
            if (rt::equals(alignment, row.name)) return flags(rt::get(qt, row.vertical), rt::get(qt, row.horizontal));
    }
    return flags(rt::get(qt, RT_S("AlignTop")), rt::get(qt, RT_S("AlignLeft")));
}

void update_alignment(py::handle self, py::handle alignment) {
    py::object wanted = rt::call_method(self, RT_S("get_alignment"), {alignment});
    rt::call_method(self, RT_S("setAlignment"), {wanted});
}

}  // namespace qtf
