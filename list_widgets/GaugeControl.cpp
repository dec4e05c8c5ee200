// GaugeControl: a QProgressBar coloured from its property tree that emits
// progressCompleted each time its value changes to its maximum.
#include "list_widgets/value_property.hpp"
#include "qt/qt_forms.hpp"
#include "qt/qt_widget.hpp"
#include "runtime/deliverable.hpp"

namespace {

using qtw::tree;

// Looks up `utils` in the module's globals at each call, so it works only once body has imported
// it from tessal.shared.
py::object color_to_rgba(py::handle colour) {
    return rt::call_method(rt::global(RT_S("utils")), RT_S("color_to_rgba"), {colour});
}

// Maps the constructor's snake_case arguments to the tree's camelCase keys (back_color to
// backColor, pos_x to posX), with the border settings nested as one dict from qtw::border_group;
// `id` comes in separately because construct passes the value read back from self.
py::dict build_properties(const rt::Args& a, py::handle id) {
    py::dict border = qtw::border_group(a);

    // The tree keeps the host's colours; the sheet is built from these.
    py::dict properties;
    rt::set_item(properties, RT_S("id"), id);
    rt::set_item(properties, RT_S("width"), a["width"]);
    rt::set_item(properties, RT_S("height"), a["height"]);
    rt::set_item(properties, RT_S("backColor"), a["back_color"]);
    rt::set_item(properties, RT_S("posX"), a["pos_x"]);
    rt::set_item(properties, RT_S("posY"), a["pos_y"]);
    rt::set_item(properties, RT_S("foreColor"), a["fore_color"]);
    rt::set_item(properties, RT_S("maximum"), a["maximum"]);
    rt::set_item(properties, RT_S("minimum"), a["minimum"]);
    rt::set_item(properties, RT_S("value"), a["value"]);
    rt::set_item(properties, RT_S("step"), a["step"]);
    rt::set_item(properties, RT_S("border"), border);
    return properties;
}

// Attributes and the property tree are set before any widget call, since update_style and
// update_border below work from what was stored here.
void construct(const rt::Args& a, py::handle self) {
    rt::set(self, RT_S("id"), a["id"]);
    rt::set(self, RT_S("minimum_value"), a["minimum"]);
    rt::set(self, RT_S("maximum_value"), a["maximum"]);
    rt::set(self, RT_S("_value"), a["value"]);
    rt::set(self, RT_S("step"), a["step"]);
    // Only the attributes on self hold the converted colours; the tree built at 226 keeps the
    // arguments unconverted.
    rt::set(self, RT_S("back_color"), color_to_rgba(a["back_color"]));
    rt::set(self, RT_S("fore_color"), color_to_rgba(a["fore_color"]));
    rt::set(self, RT_S("text_font"), a["text_font"]);
    rt::set(self, RT_S("rowCol"), a["rowCol"]);
    rt::set(self, RT_S("pos_x"), a["pos_x"]);
    rt::set(self, RT_S("pos_y"), a["pos_y"]);
    rt::set(self, RT_S("width"), a["width"]);
    rt::set(self, RT_S("height"), a["height"]);
    rt::set(self, RT_S("properties"), build_properties(a, rt::get(self, RT_S("id"))));

    rt::call_method(self, RT_S("setGeometry"), {a["pos_x"], a["pos_y"], a["width"], a["height"]});
    // The range goes in before the value: QProgressBar ignores a setValue outside its current
    // range, so with the default 0..100 a value of 150 for a maximum of 200 would be dropped.
    rt::call_method(self, RT_S("setRange"), {a["minimum"], a["maximum"]});
    rt::call_method(self, RT_S("setValue"), {a["value"]});
    rt::call_method(self, RT_S("setAlignment"), {rt::get(rt::global(RT_S("Qt")), RT_S("AlignCenter"))});
    // No percentage text is drawn on the bar.
    rt::call_method(self, RT_S("setTextVisible"), {false});
    rt::call_method(self, RT_S("update_style"));
    rt::call_method(self, RT_S("update_border"));
    // Last, so the constructor's own value never reports completion.
    rt::call_method(rt::get(self, RT_S("valueChanged")), RT_S("connect"), {rt::get(self, RT_S("check_complete"))});
}

// The base QProgressBar initialiser runs first with `frame`, so the Qt object exists before
// construct calls setGeometry and the rest.
void init(const rt::Args& a) {
    py::object self = a["self"];
    rt::call_method(rt::super(self), RT_S("__init__"), {a["frame"]});
    qtw::withdraw_on_failure(self, [&] { construct(a, self); });
}

// The maximum is asked of the widget at each call, so a maximum changed after construction is the
// one compared; with range 0..100, a change to 100 emits progressCompleted and a change to 99 does
// not.
void check_complete(py::object self, py::object value) {
    if (rt::eq(value, rt::call_method(self, RT_S("maximum"))))
        rt::call_method(rt::get(self, RT_S("progressCompleted")), RT_S("emit"));
}

// Two placeholders, the bar's background then the chunk's (the filled part) background-color.
const rt::Format kStyle(
    "\n"
    "            QProgressBar {\n"
    "                background: {};\n"
    "            }\n"
    "            QProgressBar::chunk {\n"
    "                background-color: {};\n"
    "            }\n"
    "        ");
// No font step and no font size in the sheet.
const qtf::Sheet kSheet{&kStyle, false, false, "QProgressBar { "};

// The value is checked by valuew::in_range before setValue; only the widget's value changes here,
// not the tree's `value` entry.
void set_progress(py::object self, py::object value) {
    if (!valuew::in_range(self, value)) valuew::out_of_range();
    rt::call_method(self, RT_S("setValue"), {value});
}

// Passed straight to the widget: neither the tree's minimum and maximum nor the minimum_value and
// maximum_value attributes change.
void set_range(py::object self, py::object min_value, py::object max_value) {
    rt::call_method(self, RT_S("setRange"), {min_value, max_value});
}

// Routed through set_progress by name, so a `value` property write gets the same range check and
// any override of set_progress.
void step_value(py::handle self, py::handle value) { rt::call_method(self, RT_S("set_progress"), {value}); }

// Property-specific steps that valuew::set_property applies alongside kSheet: sizes go to
// step_fixed_size, positions to step_move.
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

// Answers from the property tree, not from the widget's live state.
py::object get_property(py::object self, py::object property_name) {
    return qtw::get_property(tree(self), property_name);
}

// These imports bind the module globals the code above reads at run time: utils for color_to_rgba,
// Qt for AlignCenter, pyqtSignal for the class signal.
void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.from_import("PyQt5.QtWidgets", {"QProgressBar"});
    m.from_import("PyQt5.QtGui", {"QColor", "QFont"});
    m.from_import("PyQt5.QtCore", {"Qt", "pyqtSignal"});

    // progressCompleted is made with no argument types, so its emit in check_complete passes no
    // values; rowCol is the only optional parameter.
    m.set("GaugeControl",
          rt::ClassBuilder(m.name(), "GaugeControl", m["QProgressBar"])
              .attr("progressCompleted", rt::call(m["pyqtSignal"]))
              .method("__init__",
                      {"self", "frame", "id", "back_color", "fore_color", "text_font", "value", "minimum", "maximum",
                       "width", "height", "type", "pos_x", "pos_y", "step", "zIndex", "border_size", "border_color",
                       "border_enabled", "bl", "br", "tl", "tr", "border_radius_enabled", rt::opt("rowCol")},
                      init)
              .method("check_complete", {"self", "value"}, check_complete,
                      "Emit progress_complete signal if progress is at maximum.")
              .method("update_style", {"self"}, [](py::object self) { qtf::update_style(self, kSheet); },
                      qtw::doc::update_style)
              .method("update_border", {"self"}, [](py::object self) { qtw::update_border(self, "QProgressBar { "); },
                      qtw::doc::update_border)
              .method("update_styles", {"self"},
                      [](py::object self) { qtf::update_styles(self, kSheet); })
              .method("set_progress", {"self", "value"}, set_progress, "Set the progress bar's value.")
              .method("set_range", {"self", "min_value", "max_value"}, set_range,
                      "Set the range of the progress bar.")
              .method("set_property", {"self", "property_name", "value"}, set_property, qtw::doc::set_property)
              .method("get_property", {"self", "property_name"}, get_property, qtw::doc::get_property)
              .build());
}

}  // namespace

DELIVERABLE(GaugeControl, body)
