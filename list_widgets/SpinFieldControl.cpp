// SpinFieldControl: a QSpinBox styled from its property tree, with a range
// checked value write and host callables called with every new value.
#include "list_widgets/value_property.hpp"
#include "qt/alignment.hpp"
#include "qt/qt_forms.hpp"
#include "qt/qt_widget.hpp"
#include "qt/slot_error.hpp"
#include "runtime/deliverable.hpp"

namespace {

using qtw::tree;

// Unlike the gauge, the tree carries a textFont group from qtw::font_group and no border group.
py::dict build_properties(const rt::Args& a, py::handle id) {
    py::dict font = qtw::font_group(a);

    // Colours stay in the host's notation: the sheet takes them as given.
    py::dict properties;
    rt::set_item(properties, RT_S("id"), id);
    rt::set_item(properties, RT_S("width"), a["width"]);
    rt::set_item(properties, RT_S("height"), a["height"]);
    rt::set_item(properties, RT_S("backColor"), a["back_color"]);
    rt::set_item(properties, RT_S("posX"), a["pos_x"]);
    rt::set_item(properties, RT_S("posY"), a["pos_y"]);
    rt::set_item(properties, RT_S("foreColor"), a["fore_color"]);
    rt::set_item(properties, RT_S("textFont"), font);
    rt::set_item(properties, RT_S("value"), a["value"]);
    rt::set_item(properties, RT_S("maximum"), a["maximum"]);
    rt::set_item(properties, RT_S("minimum"), a["minimum"]);
    rt::set_item(properties, RT_S("step"), a["step"]);
    return properties;
}

// The tree is stored before the widget calls, because create_font, the alignment read at 727 and
// update_style work from it.
void construct(const rt::Args& a, py::handle self) {
    rt::set(self, RT_S("id"), a["id"]);
    rt::set(self, RT_S("width"), a["width"]);
    rt::set(self, RT_S("height"), a["height"]);
    rt::set(self, RT_S("pos_x"), a["pos_x"]);
    rt::set(self, RT_S("pos_y"), a["pos_y"]);
    rt::set(self, RT_S("rowCol"), a["rowCol"]);
    py::dict properties = build_properties(a, rt::get(self, RT_S("id")));
    rt::set(self, RT_S("properties"), properties);

    rt::call_method(self, RT_S("setGeometry"), {a["pos_x"], a["pos_y"], a["width"], a["height"]});
    // Range and single step precede setValue: QSpinBox clamps to its current range, so a value of
    // 150 set under the default 0..99 would become 99 even with a maximum of 200.
    rt::call_method(self, RT_S("setRange"), {a["minimum"], a["maximum"]});
    rt::call_method(self, RT_S("setSingleStep"), {a["step"]});
    rt::call_method(self, RT_S("setValue"), {a["value"]});
    rt::call_method(self, RT_S("setFont"), {rt::call_method(self, RT_S("create_font"))});
    // The alignment is read back from the tree's textFont group rather than from the arguments, so
    // it is whatever font_group stored there.
    py::object alignment = rt::item(rt::item(tree(self), RT_S("textFont")), RT_S("textAlign"));
    rt::call_method(self, RT_S("update_alignment"), {alignment});
    rt::call_method(self, RT_S("update_style"));
}

void init(const rt::Args& a) {
    py::object self = a["self"];
    // The parent argument here is `win`, not `frame`.
    rt::call_method(rt::super(self), RT_S("__init__"), {a["win"]});
    qtw::withdraw_on_failure(self, [&] { construct(a, self); });
}

// Each call adds one more connection; each runs handle_value_change with its own callable.
void on_value_changed(py::object self, py::object callback) {
    // A callable that cannot be called is refused now, not at every change of the value.
    if (!PyCallable_Check(callback.ptr())) {
        // The message copies the wording of Python's own TypeError for calling a non-callable.
        PyErr_Format(PyExc_TypeError, "'%.200s' object is not callable", Py_TYPE(callback.ptr())->tp_name);
        throw py::error_already_set();
    }
    // A Python function with one parameter, new_value, whose closure holds references to self and
    // callback for as long as the connection keeps the function alive.
    py::object handler = rt::make_function(
        "SpinFieldControl.on_value_changed.<locals>.<lambda>", {rt::Param("new_value")},
        [self, callback](const rt::Args& a) -> py::object {
            try {
                // Goes through handle_value_change by name, so an override of it receives each
                // change.
                return rt::call_method(self, RT_S("handle_value_change"), {callback, a[0]});
            } catch (py::error_already_set& e) {
                // Left to PyQt, an error leaving the slot would end the host's process.
                if (!qtw::to_excepthook(e)) throw;
                // Once qtw::to_excepthook has taken the error, the slot returns None to PyQt.
                return py::none();
            }
        },
        nullptr, rt::utf8(rt::global(RT_S("__name__"))));
    // Every call adds another slot, so connecting the same callable twice calls it twice per
    // change.
    rt::call_method(rt::get(self, RT_S("valueChanged")), RT_S("connect"), {handler});
}

// set_value runs first, so the tree's value is updated and the range checked before the host's
// callable sees the new value.
void handle_value_change(py::object self, py::object callback, py::object new_value) {
    rt::call_method(self, RT_S("set_value"), {new_value});
    rt::call(callback, {new_value});
}

// The widget's value and the tree's entry change only after the range check passes, the widget
// first; a rejected value changes neither.
void set_value(py::object self, py::object value) {
    if (!valuew::in_range(self, value)) valuew::out_of_range();
    rt::call_method(self, RT_S("setValue"), {value});
    rt::set_item(tree(self), RT_S("value"), value);
}

// Only the widget's range changes; the tree's minimum and maximum keep their old values.
void set_range(py::object self, py::object min_value, py::object max_value) {
    rt::call_method(self, RT_S("setRange"), {min_value, max_value});
}

// Three placeholders, background-color, color and font-size in px; the 20px right padding leaves
// room for the 20px-wide up and down buttons.
const rt::Format kStyle(
    "\n"
    "            QSpinBox {\n"
    "                background-color: {};\n"
    "                color: {};\n"
    "                font-size: {}px;\n"
    "                padding: 5px;\n"
    "                padding-right: 20px;\n"
    "            }\n"
    "            QSpinBox::up-button, QSpinBox::down-button {\n"
    "                width: 20px;\n"
    "                height: 20px;\n"
    "            }\n"
    "            \n"
    "        ");
// No border step: the field's sheet is its own block only.
const qtf::Sheet kSheet{&kStyle, true, true, nullptr};

// Routed through set_value, so a `value` property write is range-checked and also lands in the
// tree.
void step_value(py::handle self, py::handle value) { rt::call_method(self, RT_S("set_value"), {value}); }

const qtw::StepTable kFurtherSteps = {
    {"value", step_value},
    {"maximum", valuew::step_maximum},
    {"minimum", valuew::step_minimum},
    {"width", qtw::step_fixed_size},
    {"height", qtw::step_fixed_size},
    {"posX", qtw::step_move},
    {"posY", qtw::step_move},
};

void set_property(py::object self, py::object property_name, py::object value) {
    valuew::set_property(self, property_name, value, kFurtherSteps, kSheet);
}

// Answers from the tree, whose `value` entry follows set_value but not the widget's own changes
// made without it.
py::object get_property(py::object self, py::object property_name) {
    return qtw::get_property(tree(self), property_name);
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.from_import("PyQt5.QtWidgets", {"QSpinBox"});
    m.from_import("PyQt5.QtGui", {"QColor", "QFont"});
    m.from_import("PyQt5.QtCore", {"Qt", "pyqtSignal"});

    m.set("SpinFieldControl",
          rt::ClassBuilder(m.name(), "SpinFieldControl", m["QSpinBox"])
              .method("__init__",
                      {"self", "win", "id", "back_color", "fore_color", "pos_x", "pos_y", "width", "height",
                       "text_font", "text_font_align", "text_size", "is_text_bold", "is_text_italic",
                       "is_text_underline", "value", "maximum", "minimum", "step", rt::opt("rowCol")},
                      init)
              .method("on_value_changed", {"self", "callback"}, on_value_changed)
              .method("handle_value_change", {"self", "callback", "new_value"}, handle_value_change)
              .method("create_font", {"self"}, [](py::object self) { return qtw::create_font(self); },
                      qtw::doc::create_font)
              .method("update_style", {"self"}, [](py::object self) { qtf::update_style(self, kSheet); },
                      qtw::doc::update_style)
              .method("get_alignment", {"self", "alignment"},
                      [](py::object, py::object alignment) { return qtw::nine_name_alignment(alignment); },
                      qtw::doc::nine_name_alignment)
              .method("update_alignment", {"self", "alignment"},
                      [](py::object self, py::object alignment) { qtw::update_alignment(self, alignment); },
                      qtw::doc::update_alignment)
              .method("update_styles", {"self"},
                      [](py::object self) { qtf::update_styles(self, kSheet); })
              .method("set_value", {"self", "value"}, set_value)
              .method("set_range", {"self", "min_value", "max_value"}, set_range)
              .method("set_property", {"self", "property_name", "value"}, set_property, qtw::doc::set_property)
              .method("get_property", {"self", "property_name"}, get_property, qtw::doc::get_property)
              .build());
}

}  // namespace

DELIVERABLE(SpinFieldControl, body)
