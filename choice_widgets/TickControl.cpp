// TickControl: a QCheckBox whose three check states come from two keys of its
// property tree (`checked`, `checkState`); every state the box reports after
// construction is written back into those keys.
#include "qt/qt_widget.hpp"
#include "runtime/deliverable.hpp"

namespace {

// Constructor parameters, by index.
enum {
    // Indexes into a, in the order of the __init__ parameter names listed in body, so the two
    // lists must change together: kCheckState is 10, the eleventh name check_state, and kChecked
    // is 11.
    kSelf, kWin, kId, kTextValue, kBackColor, kForeColor, kPosX, kPosY, kWidth, kHeight, kCheckState, kChecked,
    kTextFont, kTextFontAlign, kTextSize, kBold, kItalic, kUnderline
};

using qtw::tree;

// Builds the tree that get_property reads and set_property updates. It must run after construct
// has set the id, check_state and checked attributes, which three entries are read back from.
// checkState keeps the constructor's text as given, whereas on_state_changed later writes Checked,
// Unchecked or Indeterminate.
py::dict build_properties(const rt::Args& a, py::handle self) {
    py::dict image = qtw::no_image_group(a[kWidth], a[kHeight]);

    py::dict font = qtw::font_group(a);

    // id and the two check keys are read back from the attributes just set.
    py::dict properties;
    rt::set_item(properties, RT_S("id"), rt::get(self, RT_S("id")));
    rt::set_item(properties, RT_S("width"), a[kWidth]);
    rt::set_item(properties, RT_S("height"), a[kHeight]);
    rt::set_item(properties, RT_S("backColor"), a[kBackColor]);
    rt::set_item(properties, RT_S("posX"), a[kPosX]);
    rt::set_item(properties, RT_S("posY"), a[kPosY]);
    rt::set_item(properties, RT_S("checkState"), rt::get(self, RT_S("check_state")));
    rt::set_item(properties, RT_S("checked"), rt::get(self, RT_S("checked")));
    rt::set_item(properties, RT_S("image"), image);
    rt::set_item(properties, RT_S("background"), Py_False);
    rt::set_item(properties, RT_S("bgImageName"), RT_S(""));
    rt::set_item(properties, RT_S("textFont"), font);
    rt::set_item(properties, RT_S("text"), a[kTextValue]);
    rt::set_item(properties, RT_S("foreColor"), a[kForeColor]);
    return properties;
}

// Attributes are set first, since build_properties reads three of them. The property tree comes
// next, since set_checkbox_state reads its checked key. The Qt calls follow.
void construct(const rt::Args& a, py::handle self) {
    rt::set(self, RT_S("id"), a[kId]);
    rt::set(self, RT_S("checked"), a[kChecked]);
    rt::set(self, RT_S("check_state"), a[kCheckState]);
    rt::set(self, RT_S("text_font"), a[kTextFont]);
    rt::set(self, RT_S("pos_x"), a[kPosX]);
    rt::set(self, RT_S("pos_y"), a[kPosY]);
    rt::set(self, RT_S("text_value"), a[kTextValue]);
    rt::set(self, RT_S("properties"), build_properties(a, self));

    rt::call_method(self, RT_S("setFont"), {rt::call_method(self, RT_S("create_font"))});
    rt::call_method(self, RT_S("setText"), {a[kTextValue]});
    rt::call_method(self, RT_S("setFixedSize"), {a[kWidth], a[kHeight]});
    rt::call_method(self, RT_S("setGeometry"), {a[kPosX], a[kPosY], a[kWidth], a[kHeight]});
    // The initial state shows only when the tree's checked key is True. With checked False and
    // check_state "Checked", the box starts unchecked, and the tree keeps "Checked".
    rt::call_method(self, RT_S("set_checkbox_state"), {a[kCheckState]});
    rt::call_method(self, RT_S("update_style"));
    // Connected last: the state set above is not written back.
    rt::call_method(rt::get(self, RT_S("stateChanged")), RT_S("connect"), {rt::get(self, RT_S("on_state_changed"))});
}

// The QCheckBox base is initialised with the parent window before construct, whose Qt calls need
// the underlying widget.
void init(const rt::Args& a) {
    py::handle self = a[kSelf];
    rt::call_method(rt::super(self), RT_S("__init__"), {a[kWin]});
    qtw::withdraw_on_failure(self, [&] { construct(a, self); });
}

// Writes both keys together, so a reported state leaves the flag and the name matching.
void store_pair(py::handle self, py::handle checked, rt::Str state_name) {
    rt::set_item(tree(self), RT_S("checked"), checked);
    rt::set_item(tree(self), RT_S("checkState"), state_name);
}

// PartiallyChecked is stored as checked True with the name Indeterminate. set_checkbox_state maps
// that name back to PartiallyChecked, since its upper case is INDETERMINATE. A state equal to none
// of the three leaves the tree unchanged.
void on_state_changed(py::object self, py::object state) {
    py::object qt = rt::global(RT_S("Qt"));
    if (rt::eq(state, rt::get(qt, RT_S("Checked"))))
        store_pair(self, Py_True, RT_S("Checked"));
    else if (rt::eq(state, rt::get(qt, RT_S("Unchecked"))))
        store_pair(self, Py_False, RT_S("Unchecked"));
    else if (rt::eq(state, rt::get(qt, RT_S("PartiallyChecked"))))
        store_pair(self, Py_True, RT_S("Indeterminate"));
}

// value.upper() == name, with upper() called anew for each comparison.
bool upper_is(py::handle value, rt::Str name) { return rt::equals(rt::call_method(value, RT_S("upper")), name); }

// Turns a state name into a Qt attribute name and applies it. Case is ignored, so "checked" gives
// Checked. The value is only looked at when the tree's checked key is True; otherwise upper() is
// never called and the box is unchecked. An unknown name also gives Unchecked.
void set_checkbox_state(py::object self, py::object value) {
    py::object checked = rt::item(tree(self), RT_S("checked"));
    rt::Str state = RT_S("Unchecked");
    if (rt::eq(checked, Py_True)) {
        if (upper_is(value, RT_S("CHECKED")))
            state = RT_S("Checked");
        else if (upper_is(value, RT_S("UNCHECKED")))
            state = RT_S("Unchecked");
        else if (upper_is(value, RT_S("INDETERMINATE")))
            state = RT_S("PartiallyChecked");
    }
    // After construction, a change made here emits stateChanged, and on_state_changed then
    // rewrites both tree keys.
    rt::call_method(self, RT_S("setCheckState"), {rt::get(rt::global(RT_S("Qt")), state)});
}

// The rebuild without a border step; create_font and update_style are the shared forms.
const qtw::StyleSteps kStyles = [] {
    qtw::StyleSteps steps;
    steps.border = false;
    steps.shared_forms = true;
    return steps;
}();

// A new flag shows with the stored state name; a new state name shows as given.
void step_checked(py::handle self, py::handle) {
    // When the shown state changes, on_state_changed overwrites checkState with the name of the
    // state now shown.
    rt::call_method(self, RT_S("set_checkbox_state"), {rt::item(tree(self), RT_S("checkState"))});
}
void step_check_state(py::handle self, py::handle value) {
    rt::call_method(self, RT_S("set_checkbox_state"), {value});
}

// Property names mapped to the further step set_property runs for them: width and height share the
// fixed-size step, and posX and posY share the move step.
const qtw::StepTable kFurtherSteps = {
    {"text", qtw::step_update_text},
    {"width", qtw::step_fixed_size},
    {"height", qtw::step_fixed_size},
    {"posX", qtw::step_move},
    {"posY", qtw::step_move},
    {"checked", step_checked},
    {"checkState", step_check_state},
};

void set_property(py::object self, py::object property_name, py::object value) {
    qtw::set_property(self, property_name, value, kFurtherSteps, &kStyles);
}

py::object get_property(py::object self, py::object property_name) { return qtw::get_property(tree(self), property_name); }

// The names imported here are the module globals that rt::global finds, such as Qt in
// on_state_changed and set_checkbox_state.
void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.from_import("PyQt5.QtWidgets", {"QCheckBox"});
    m.from_import("PyQt5.QtGui", {"QColor", "QFont"});
    m.from_import("PyQt5.QtCore", {"Qt"});
    m.import("os");
    // The picture folder of the shared utility module, for the whole process.
    rt::set(m["utils"], RT_S("RESOURCES_DIR"), RT_S("resources"));

    // The __init__ parameter names must keep the order of the index enum. update_styles rebuilds
    // with the same kStyles that set_property receives.
    m.set("TickControl",
          rt::ClassBuilder(m.name(), "TickControl", m["QCheckBox"])
              .method("__init__",
                      {"self", "win", "id", "text_value", "back_color", "fore_color", "pos_x", "pos_y", "width",
                       "height", "check_state", "checked", "text_font", "text_font_align", "text_size",
                       "is_text_bold", "is_text_italic", "is_text_underline"},
                      init)
              .method("on_state_changed", {"self", "state"}, on_state_changed, "Callback for state changes.")
              .method("update_text", {"self", "text"},
                      [](py::object self, py::object text) { qtw::update_text(self, text); },
                      "Update the button's text.")
              .method("create_font", {"self"}, [](py::object self) { return qtw::create_font(self); },
                      qtw::doc::create_font)
              .method("update_style", {"self"}, [](py::object self) { qtw::update_style(self); },
                      qtw::doc::update_style)
              .method("update_styles", {"self"},
                      [](py::object self) { qtw::update_styles(self, kStyles); })
              .method("set_checkbox_state", {"self", "value"}, set_checkbox_state,
                      "\n        Set the state of the checkbox.\n"
                      "        state: Qt.Checked, Qt.Unchecked, or Qt.PartiallyChecked\n        ")
              .method("set_property", {"self", "property_name", "value"}, set_property, qtw::doc::set_property)
              .method("get_property", {"self", "property_name"}, get_property, qtw::doc::get_property)
              .build());
}

}  // namespace

DELIVERABLE(TickControl, body)
