// OptionControl: a QRadioButton styled from its property tree, and the
// process-wide registry RadioButtonGroupManager that makes every button of
// one group id, in whatever window, a member of one exclusive QButtonGroup.
#include "choice_widgets/click_slot.hpp"
#include "qt/qt_widget.hpp"
#include "runtime/deliverable.hpp"

namespace {

// ---- Registry ---------------------------------------------------------------

py::object groups_of(py::handle cls) { return rt::get(cls, RT_S("_groups")); }

// The first request for an id creates an exclusive QButtonGroup and stores it in the class-level
// _groups dict. Later requests return that same group, so get_group("a") from two windows yields
// one object.
py::object get_group(py::object cls, py::object group_id) {
    if (!rt::contains(groups_of(cls), group_id)) {
        rt::set_item(groups_of(cls), group_id, rt::call(rt::global(RT_S("QButtonGroup"))));
        rt::call_method(rt::item(groups_of(cls), group_id), RT_S("setExclusive"), {true});
    }
    return rt::item(groups_of(cls), group_id);
}

// An id with no group does nothing. Otherwise every member except checked_button, compared by
// object identity, is unchecked.
void enforce_single_check(py::object cls, py::object group_id, py::object checked_button) {
    if (!rt::contains(groups_of(cls), group_id)) return;
    py::object members = rt::call_method(rt::item(groups_of(cls), group_id), RT_S("buttons"));
    for (py::handle button : members) {
        if (button.ptr() != checked_button.ptr()) rt::call_method(button, RT_S("setChecked"), {false});
    }
}

// Wrapping the function in classmethod binds its first parameter to the class it is called on.
py::object class_method(const char* qualname, std::initializer_list<rt::Param> params, rt::Body body,
                        const char* doc, const std::string& module) {
    py::object fn = rt::make_function(qualname, params, std::move(body), doc, module);
    return rt::call(rt::builtin(RT_S("classmethod")), {fn});
}

py::object make_manager(rt::Module& m) {
    // _groups is a single dict held on the class, so every caller of get_group shares it.
    return rt::ClassBuilder(m.name(), "RadioButtonGroupManager", rt::builtin(RT_S("object")))
        .attr("_groups", py::dict())
        .attr("get_group", class_method("RadioButtonGroupManager.get_group", {"cls", "group_id"},
                                        [](const rt::Args& a) { return get_group(a[0], a[1]); },
                                        "Get or create a radio button group by ID.", m.name()))
        .attr("enforce_single_check",
              class_method("RadioButtonGroupManager.enforce_single_check", {"cls", "group_id", "checked_button"},
                           [](const rt::Args& a) {
                               enforce_single_check(a[0], a[1], a[2]);
                               return py::none();
                           },
                           "Ensure only the specified button is checked in the group.", m.name()))
        .build();
}

// The manager is looked up in the module globals on each call.
py::object manager() { return rt::global(RT_S("RadioButtonGroupManager")); }

// A group id is a key of the registry: one that cannot be refuses here, before
// the button leaves its group or the tree changes, not later inside a click slot.
void require_hashable(py::handle group_id) {
    // None means "no group" and needs no hash. PyObject_Hash signals failure as -1 with an error
    // set; a -1 with no error is a valid hash.
    if (group_id.is_none()) return;
    if (PyObject_Hash(group_id.ptr()) == -1 && PyErr_Occurred()) throw py::error_already_set();
}

// ---- Radio button -----------------------------------------------------------

enum {
    // The positions follow __init__'s parameter list in order: kSelf is 0 and kGroupId is 18.
    // Reordering either breaks the other.
    kSelf, kWin, kId, kTextValue, kBackColor, kForeColor, kPosX, kPosY, kWidth, kHeight, kCheckState, kChecked,
    kTextFont, kTextFontAlign, kTextSize, kBold, kItalic, kUnderline, kGroupId
};

using qtw::tree;

py::dict build_properties(const rt::Args& a) {
    // The image group is built from the width and height alone; the font group is built from the
    // whole argument list.
    py::dict image = qtw::no_image_group(a[kWidth], a[kHeight]);

    py::dict font = qtw::font_group(a);

    py::dict properties;
    rt::set_item(properties, RT_S("id"), a[kId]);
    rt::set_item(properties, RT_S("width"), a[kWidth]);
    rt::set_item(properties, RT_S("height"), a[kHeight]);
    rt::set_item(properties, RT_S("backColor"), a[kBackColor]);
    rt::set_item(properties, RT_S("posX"), a[kPosX]);
    rt::set_item(properties, RT_S("posY"), a[kPosY]);
    rt::set_item(properties, RT_S("checkState"), a[kCheckState]);
    rt::set_item(properties, RT_S("checked"), a[kChecked]);
    rt::set_item(properties, RT_S("image"), image);
    // The false background and the empty bgImageName together mean the button has no background
    // image.
    rt::set_item(properties, RT_S("background"), Py_False);
    rt::set_item(properties, RT_S("bgImageName"), RT_S(""));
    rt::set_item(properties, RT_S("textFont"), font);
    rt::set_item(properties, RT_S("text"), a[kTextValue]);
    rt::set_item(properties, RT_S("foreColor"), a[kForeColor]);
    // The tree's radioGroupId is the value set_check_state and handle_checked read to find the
    // group.
    rt::set_item(properties, RT_S("radioGroupId"), a[kGroupId]);
    return properties;
}

// This is declared ahead because the click slot in connect_click calls it.
void handle_checked(py::object self);

// clicked(bool) runs the handle_checked the button has when it connects, which
// takes no flag.
void connect_click(py::handle self) {
    // The slot is built once per process and shared by every button. Its lambda ignores the
    // clicked flag and calls handle_checked on the button.
    static PyObject* const built = choicew::self_slot("OptionControl._clicked", [](py::handle me) {
        handle_checked(py::reinterpret_borrow<py::object>(me));
        return py::none();
    }).release().ptr();   // kept for the process
    choicew::connect_bound(self, RT_S("handle_checked"), "OptionControl._clicked", built);
}

// button_group is set to None before setGroupId runs, so the first join finds no old group to
// leave. properties is built before any styling call, because those calls read the tree.
void construct(const rt::Args& a, py::handle self) {
    rt::set(self, RT_S("id"), a[kId]);
    rt::set(self, RT_S("checked"), a[kChecked]);
    rt::set(self, RT_S("check_state"), a[kCheckState]);
    rt::set(self, RT_S("text_font"), a[kTextFont]);
    rt::set(self, RT_S("pos_x"), a[kPosX]);
    rt::set(self, RT_S("pos_y"), a[kPosY]);
    rt::set(self, RT_S("text_value"), a[kTextValue]);
    rt::set(self, RT_S("button_group"), Py_None);
    rt::set(self, RT_S("properties"), build_properties(a));

    // create_font and update_style read the tree, so they must follow the properties assignment.
    rt::call_method(self, RT_S("setFont"), {rt::call_method(self, RT_S("create_font"))});
    rt::call_method(self, RT_S("setText"), {a[kTextValue]});
    rt::call_method(self, RT_S("setFixedSize"), {a[kWidth], a[kHeight]});
    rt::call_method(self, RT_S("setGeometry"), {a[kPosX], a[kPosY], a[kWidth], a[kHeight]});
    rt::call_method(self, RT_S("update_style"));
    // setGroupId writes the tree's own radioGroupId back and joins the group. setCheckState comes
    // after it, so a checked button unchecks the others already in the group.
    rt::call_method(self, RT_S("setGroupId"), {rt::item(tree(self), RT_S("radioGroupId"))});
    rt::call_method(self, RT_S("setCheckState"), {a[kChecked]});
    connect_click(self);
}

void init(const rt::Args& a) {
    py::handle self = a[kSelf];
    rt::call_method(rt::super(self), RT_S("__init__"), {a[kWin]});
    // The QRadioButton is initialised with win as its parent before construct runs inside
    // qtw::withdraw_on_failure.
    qtw::withdraw_on_failure(self, [&] { construct(a, self); });
}

void set_group_id(py::object self, py::object group_id) {
    // The hash check comes first, so an unhashable id leaves the old group, the tree and
    // button_group untouched.
    require_hashable(group_id);
    py::object old_group = rt::get(self, RT_S("button_group"));
    // The button leaves its previous group before the tree records the new id. Setting the same id
    // again removes the button and re-adds it to the same group.
    if (!old_group.is_none()) rt::call_method(old_group, RT_S("removeButton"), {self});
    rt::set_item(tree(self), RT_S("radioGroupId"), group_id);
    // A None id clears the tree's radioGroupId and adds the button to no group, but button_group
    // is not reset here.
    if (!group_id.is_none()) {
        rt::set(self, RT_S("button_group"), rt::call_method(manager(), RT_S("get_group"), {group_id}));
        rt::call_method(rt::get(self, RT_S("button_group")), RT_S("addButton"), {self});
    }
    // A button that is already checked unchecks every other member of its new group. With a None
    // id, enforce_single_check returns at once unless None is a registry key.
    if (rt::truthy(rt::call_method(self, RT_S("isChecked"))))
        rt::call_method(manager(), RT_S("enforce_single_check"), {group_id, self});
}

void set_check_state(py::object self, py::object checked) {
    rt::call_method(self, RT_S("setChecked"), {checked});
    // Other members are unchecked only when the button has a group and the new state is truthy;
    // unchecking a button touches nothing else.
    if (!rt::item(tree(self), RT_S("radioGroupId")).is_none() && rt::truthy(checked))
        rt::call_method(manager(), RT_S("enforce_single_check"), {rt::item(tree(self), RT_S("radioGroupId")), self});
}

void handle_checked(py::object self) {
    // isChecked is read after the click has taken effect, so only a click that leaves the button
    // checked clears the rest of its group.
    if (!rt::item(tree(self), RT_S("radioGroupId")).is_none() && rt::truthy(rt::call_method(self, RT_S("isChecked"))))
        rt::call_method(manager(), RT_S("enforce_single_check"), {rt::item(tree(self), RT_S("radioGroupId")), self});
}

// The rebuild without a border step; create_font and update_style are the shared forms.
const qtw::StyleSteps kStyles = [] {
    // Border styling is left out of the rebuild, and create_font and update_style are the shared
    // forms.
    qtw::StyleSteps steps;
    steps.border = false;
    steps.shared_forms = true;
    return steps;
}();

// The checked and radioGroupId steps go through the instance's methods by name, so they share the
// group handling above.
void step_check_state(py::handle self, py::handle value) { rt::call_method(self, RT_S("setCheckState"), {value}); }
void step_group_id(py::handle self, py::handle value) { rt::call_method(self, RT_S("setGroupId"), {value}); }

// Each property name maps to the step qtw::set_property runs for it. width and height share
// step_fixed_size, and posX and posY share step_move.
const qtw::StepTable kFurtherSteps = {
    {"text", qtw::step_update_text},
    {"width", qtw::step_fixed_size},
    {"height", qtw::step_fixed_size},
    {"posX", qtw::step_move},
    {"posY", qtw::step_move},
    {"checked", step_check_state},
    {"radioGroupId", step_group_id},
};

void set_property(py::object self, py::object property_name, py::object value) {
    // Only radioGroupId is checked here, before qtw::set_property stores anything.
    if (rt::equals(property_name, RT_S("radioGroupId"))) require_hashable(value);
    qtw::set_property(self, property_name, value, kFurtherSteps, &kStyles);
}

// Values are read from the property tree, not from the Qt widget.
py::object get_property(py::object self, py::object property_name) { return qtw::get_property(tree(self), property_name); }

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.from_import("PyQt5.QtWidgets", {"QRadioButton", "QButtonGroup"});
    m.from_import("PyQt5.QtGui", {"QColor", "QFont"});
    m.from_import("PyQt5.QtCore", {"Qt", "pyqtSignal", "QObject"});

    m.set("RadioButtonGroupManager", make_manager(m));
    // RadioButtonGroupManager is set in the module before this class, because manager() finds it
    // among the globals.
    m.set("OptionControl",
          rt::ClassBuilder(m.name(), "OptionControl", m["QRadioButton"])
              .method("__init__",
                      {"self", "win", "id", "text_value", "back_color", "fore_color", "pos_x", "pos_y", "width",
                       "height", "check_state", "checked", "text_font", "text_font_align", "text_size",
                       "is_text_bold", "is_text_italic", "is_text_underline", "radioGroupId"},
                      init)
              .method("setGroupId", {"self", "group_id"}, set_group_id, "Assign this button to a specific group.")
              .method("setCheckState", {"self", "checked"}, set_check_state,
                      "Set the check state of this radio button.")
              .method("handle_checked", {"self"}, handle_checked, "Handle group-wide behavior when clicked.")
              .method("update_text", {"self", "text"},
                      [](py::object self, py::object text) { qtw::update_text(self, text); },
                      "Update the button's text.")
              .method("create_font", {"self"}, [](py::object self) { return qtw::create_font(self); },
                      qtw::doc::create_font)
              .method("update_style", {"self"}, [](py::object self) { qtw::update_style(self); },
                      qtw::doc::update_style)
              .method("update_styles", {"self"},
                      [](py::object self) { qtw::update_styles(self, kStyles); })
              .method("set_property", {"self", "property_name", "value"}, set_property, qtw::doc::set_property)
              .method("get_property", {"self", "property_name"}, get_property, qtw::doc::get_property)
              .build());
}

}  // namespace

DELIVERABLE(OptionControl, body)
