// EntryControl: a single-line QLineEdit text box whose settings live in a
// property tree; password echo, read-only mode and a three-name alignment that
// mirrors left and right when the tree's rightToLeft is set.
#include "qt/alignment.hpp"
#include "qt/qt_widget.hpp"
#include "runtime/deliverable.hpp"

namespace {

// Looks up the module global utils at call time and passes the colour through unchanged, so the
// box uses whatever conversion that module supplies.
py::object color_to_rgba(py::handle colour) {
    return rt::call_method(rt::global(RT_S("utils")), RT_S("color_to_rgba"), {colour});
}

// Unlike the tree built from raw host colours, this tree stores the already converted back and
// fore colours handed in by construct. The host's text_value is filed under the key "text", and
// the border and font groups are built by the shared helpers from the same argument set.
py::dict build_properties(const rt::Args& a, py::handle back, py::handle fore) {
    py::dict border = qtw::border_group(a);

    py::dict font = qtw::font_group(a);

    py::dict properties;
    rt::set_item(properties, RT_S("id"), a["id"]);
    rt::set_item(properties, RT_S("width"), a["width"]);
    rt::set_item(properties, RT_S("height"), a["height"]);
    rt::set_item(properties, RT_S("backColor"), back);
    rt::set_item(properties, RT_S("posX"), a["pos_x"]);
    rt::set_item(properties, RT_S("posY"), a["pos_y"]);
    rt::set_item(properties, RT_S("passwordChar"), a["password_char"]);
    rt::set_item(properties, RT_S("readOnly"), a["read_only"]);
    rt::set_item(properties, RT_S("rightToLeft"), a["right_to_left"]);
    rt::set_item(properties, RT_S("border"), border);
    rt::set_item(properties, RT_S("textFont"), font);
    rt::set_item(properties, RT_S("text"), a["text_value"]);
    rt::set_item(properties, RT_S("foreColor"), fore);
    return properties;
}

// Both colours are converted once here. The converted pair goes only into the tree, while the
// attribute loop below copies the raw arguments.
void construct(const rt::Args& a, py::handle self) {
    py::object back = color_to_rgba(a["back_color"]);
    py::object fore = color_to_rgba(a["fore_color"]);

    // Attributes keep the constructor's values; later changes live in the tree and the widget.
    static const char* const kAttributes[] = {
        "id", "border_color", "bl", "br", "tl", "tr", "border_radius_enabled", "text_font", "read_only", "width",
        "height", "type", "password_char", "pos_x", "pos_y", "right_to_left", "text_value", "zIndex", "rowCol",
        "border_enabled",
    };
    // Each attribute takes the argument of the same name. When the optional rowCol is omitted, it
    // gets whatever default the binding supplies.
    for (const char* name : kAttributes) rt::setattr(self, py::str(name), a[name]);
    py::dict properties = build_properties(a, back, fore);
    // The tree is stored on self before any widget call below, so create_font, update_style and
    // the other methods called by name can read it, including any overrides.
    rt::set(self, RT_S("properties"), properties);

    rt::call_method(self, RT_S("setFont"), {rt::call_method(self, RT_S("create_font"))});
    rt::call_method(self, RT_S("setText"), {a["text_value"]});
    // The fixed size pins width and height. setGeometry then places the box at posX and posY with
    // that same size.
    rt::call_method(self, RT_S("setFixedSize"), {a["width"], a["height"]});
    rt::call_method(self, RT_S("setGeometry"), {a["pos_x"], a["pos_y"], a["width"], a["height"]});
    py::object align = rt::item(rt::item(properties, RT_S("textFont")), RT_S("textAlign"));
    rt::call_method(self, RT_S("update_alignment"), {align});
    rt::call_method(self, RT_S("update_style"));
    rt::call_method(self, RT_S("update_border"));
    // Password and read-only modes are applied last, from the constructor arguments rather than
    // the tree.
    rt::call_method(self, RT_S("set_password_mode"), {a["password_char"]});
    rt::call_method(self, RT_S("setReadOnly"), {a["read_only"]});
}

// The frame argument becomes the QLineEdit parent. Only the attribute and widget setup runs under
// withdraw_on_failure.
void init(const rt::Args& a) {
    py::object self = a["self"];
    rt::call_method(rt::super(self), RT_S("__init__"), {a["frame"]});
    qtw::withdraw_on_failure(self, [&] { construct(a, self); });
}

// Only truthiness picks the echo mode. For example, "*" selects Password and None selects Normal,
// and the character itself is not passed to the widget.
void set_password_mode(py::object self, py::object enable) {
    const bool password = rt::truthy(enable);
    py::object line_edit = rt::global(RT_S("QLineEdit"));
    rt::call_method(self, RT_S("setEchoMode"),
                    {rt::get(line_edit, password ? RT_S("Password") : RT_S("Normal"))});
}

// This calls setReadOnly by name, so an override on a subclass is the one that runs.
void step_read_only(py::handle self, py::handle value) { rt::call_method(self, RT_S("setReadOnly"), {value}); }

// This goes through set_password_mode by name, with the same truthiness rule as the method itself.
void step_password(py::handle self, py::handle value) { rt::call_method(self, RT_S("set_password_mode"), {value}); }

// The keys are property paths, with nested groups joined by '/'. zIndex uses the shared step here,
// and passwordChar and readOnly use this file's steps.
const qtw::StepTable kFurtherSteps = {
    {"text", qtw::step_update_text},
    {"textFont/textAlign", qtw::step_update_alignment},
    {"width", qtw::step_fixed_size},
    {"height", qtw::step_fixed_size},
    {"posX", qtw::step_move},
    {"posY", qtw::step_move},
    {"zIndex", qtw::step_z_index},
    {"readOnly", step_read_only},
    {"passwordChar", step_password},
};

// The box's create_font, update_style and update_border are the shared forms.
const qtw::StyleSteps kStyles = [] {
    // Apart from shared_forms, the steps keep their default-constructed values.
    qtw::StyleSteps steps;
    steps.shared_forms = true;
    return steps;
}();

// All the storing, restyling, step dispatch and error handling happen in the shared
// qtw::set_property, which is given this box's step table and style settings.
void set_property(py::object self, py::object property_name, py::object value) {
    qtw::set_property(self, property_name, value, kFurtherSteps, &kStyles);
}

// "text" is the live text of the box, not the tree's last host-set text.
py::object get_property(py::object self, py::object property_name) {
    // "text" is answered before the tree is consulted, by calling get_text by name. As a result,
    // text typed by the user is returned even though the tree still holds the last value the host
    // set.
    if (rt::equals(property_name, RT_S("text"))) return rt::call_method(self, RT_S("get_text"));
    return qtw::get_property(rt::get(self, RT_S("properties")), property_name);
}

// Each line starts with a newline and indentation, matching the layout of the docstrings on the
// other methods.
const char* const kGetPropertyDoc =
    "\n        Get a property value dynamically, supporting nested properties using '/' as a delimiter."
    "\n        E.g., 'border/radius/enabled' or 'border/enabled'."
    "\n        If the property_name is 'text', it fetches the current text using self.get_text()."
    "\n        ";

// The imports bind module globals that the functions above resolve by name when they run. For
// example, set_password_mode reads QLineEdit and color_to_rgba reads utils.
void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.from_import("tkinter.font", {"Font", "ROMAN", "BOLD", "NORMAL", "ITALIC"});
    m.import("tkinter", "tk");
    m.from_import("PyQt5.QtWidgets", {"QLineEdit"});
    m.from_import("PyQt5.QtGui", {"QColor", "QFont"});
    m.from_import("PyQt5.QtCore", {"Qt"});

    // rowCol is the only optional constructor parameter. set_password_mode can be called with no
    // argument, in which case it enables password echo, because enable defaults to True.
    m.set("EntryControl",
          rt::ClassBuilder(m.name(), "EntryControl", m["QLineEdit"])
              .method("__init__",
                      {"self", "frame", "id", "back_color", "fore_color", "border_size", "border_color",
                       "border_enabled", "bl", "br", "tl", "tr", "border_radius_enabled", "text_font",
                       "text_font_align", "text_size", "is_text_bold", "is_text_italic", "is_text_underline",
                       "read_only", "width", "height", "type", "password_char", "pos_x", "pos_y", "right_to_left",
                       "text_value", "zIndex", rt::opt("rowCol")},
                      init)
              .method("update_text", {"self", "text"},
                      [](py::object self, py::object text) { qtw::update_text(self, text); })
              .method("create_font", {"self"}, [](py::object self) { return qtw::create_font(self); },
                      qtw::doc::create_font)
              .method("update_style", {"self"}, [](py::object self) { qtw::update_style(self); },
                      qtw::doc::update_style)
              .method("update_border", {"self"}, [](py::object self) { qtw::update_border(self); },
                      qtw::doc::update_border)
              .method("get_alignment", {"self", "alignment"},
                      [](py::object self, py::object alignment) { return qtw::three_name_alignment(self, alignment); },
                      qtw::doc::three_name_alignment)
              .method("update_alignment", {"self", "alignment"},
                      [](py::object self, py::object alignment) { qtw::update_alignment(self, alignment); },
                      qtw::doc::update_alignment)
              .method("set_password_mode", {"self", rt::Param("enable", py::bool_(true))}, set_password_mode,
                      "Enables or disables password mode for the text box.")
              .method("update_styles", {"self"}, [](py::object self) { qtw::update_styles(self, kStyles); })
              .method("set_property", {"self", "property_name", "value"}, set_property, qtw::doc::set_property)
              .method("get_property", {"self", "property_name"}, get_property, kGetPropertyDoc)
              .method("get_text", {"self"},
                      [](py::object self) { return rt::call_method(self, RT_S("text")); },
                      "Returns the current text in the input box.")
              .build());
}

}  // namespace

DELIVERABLE(EntryControl, body)
