// PressControl: a QPushButton whose settings live in a property tree; its
// font and style sheet are rebuilt from the tree on every property write.
#include "qt/qt_widget.hpp"
#include "runtime/deliverable.hpp"

namespace {

py::object color_to_rgba(py::handle colour) { return rt::global("utils").attr("color_to_rgba")(colour); }

py::dict build_properties(const rt::Args& a) {
    py::dict radius;
    radius["bottomLeft"] = a["bl"];
    radius["bottomRight"] = a["br"];
    radius["topLeft"] = a["tl"];
    radius["topRight"] = a["tr"];
    radius["enabled"] = a["border_radius_enabled"];

    py::dict border;
    border["radius"] = radius;
    border["borderEnabled"] = a["border_enabled"];
    border["borderSize"] = a["border_size"];
    border["borderColor"] = a["border_color"];

    py::dict image;
    image["enabled"] = a["image_enabled"];
    image["imageName"] = a["bg_image_name"];
    image["imageAlign"] = a["image_align"];
    image["width"] = a["width"];
    image["height"] = a["height"];

    py::dict font;
    font["bold"] = a["is_text_bold"];
    font["italic"] = a["is_text_italic"];
    font["underline"] = a["is_text_underline"];
    font["fontSize"] = a["text_size"];
    font["fontFamily"] = a["text_font"];
    font["textAlign"] = a["text_font_align"];

    // The tree keeps the host's colours as given; only the attributes hold converted ones.
    py::dict properties;
    properties["id"] = a["id"];
    properties["width"] = a["width"];
    properties["height"] = a["height"];
    properties["backColor"] = a["back_color"];
    properties["posX"] = a["pos_x"];
    properties["posY"] = a["pos_y"];
    properties["border"] = border;
    properties["image"] = image;
    properties["textFont"] = font;
    properties["text"] = a["text"];
    properties["foreColor"] = a["fore_color"];
    properties["zIndex"] = a["z_index"];
    return properties;
}

void construct(const rt::Args& a, py::handle self) {
    // Attributes keep the constructor's values; nothing later updates them.
    self.attr("id") = a["id"];
    self.attr("border_color") = color_to_rgba(a["border_color"]);
    self.attr("bl") = a["bl"];
    self.attr("br") = a["br"];
    self.attr("tl") = a["tl"];
    self.attr("tr") = a["tr"];
    self.attr("border_radius_enabled") = a["border_radius_enabled"];
    self.attr("fore_color") = color_to_rgba(a["fore_color"]);
    self.attr("back_color") = color_to_rgba(a["back_color"]);
    self.attr("image") = a["image_path"];
    self.attr("image_align") = a["image_align"];
    self.attr("image_enabled") = a["image_enabled"];
    self.attr("bgImagename") = a["bg_image_name"];
    self.attr("border_enabled") = a["border_enabled"];
    self.attr("border_size") = 0;
    self.attr("text_font") = a["text_font"];
    self.attr("text_font_align") = a["text_font_align"];
    self.attr("text_size") = a["text_size"];
    self.attr("read_only") = a["read_only"];
    self.attr("width") = a["width"];
    self.attr("height") = a["height"];
    self.attr("type") = a["type"];
    self.attr("text") = a["text"];
    self.attr("pos_x") = a["pos_x"];
    self.attr("pos_y") = a["pos_y"];
    self.attr("z_index") = a["z_index"];
    self.attr("rowCol") = a["rowCol"];
    self.attr("properties") = build_properties(a);

    // The sheet gets colours and font size, then border and corners, then the alignment.
    self.attr("setGeometry")(a["pos_x"], a["pos_y"], a["width"], a["height"]);
    self.attr("setText")(a["text"]);
    self.attr("setFont")(self.attr("create_font")());
    self.attr("update_style")();
    self.attr("update_border")();
    self.attr("update_alignment")(self.attr("text_font_align"));
    qtw::set_translucent(self, a["read_only"]);
}

void init(const rt::Args& a) {
    py::object self = a["self"];
    rt::super(self).attr("__init__")(a["parent"]);
    try {
        construct(a, self);
    } catch (...) {
        // A button that failed half-way must not stay behind in the host's window.
        try {
            self.attr("setParent")(py::none());
            self.attr("deleteLater")();
        } catch (py::error_already_set&) {
        }
        throw;
    }
}

// Caption placement: padding pins the text to the top or bottom edge, which
// the middle row does not need.
void update_alignment(py::object self, py::object alignment) {
    static const char* const table[][3] = {
        {"TopLeft", "left", "top"},         {"TopCenter", "center", "top"},
        {"TopRight", "right", "top"},       {"MiddleLeft", "left", "center"},
        {"MiddleCenter", "center", "center"}, {"MiddleRight", "right", "center"},
        {"BottomLeft", "left", "bottom"},   {"BottomCenter", "center", "bottom"},
        {"BottomRight", "right", "bottom"},
    };
    py::dict alignments;
    for (const auto& row : table) alignments[row[0]] = py::make_tuple(row[1], row[2]);
    auto [horizontal, vertical] = rt::unpack2(alignments.attr("get")(alignment, py::make_tuple("center", "center")));

    auto edge = [](py::handle part, const char* side) { return py::str(rt::eq(part, side) ? "0px" : "auto"); };
    if (rt::contains(alignment, "Middle")) {
        qtw::append_style(self, qtw::cat({"text-align: ", horizontal, ";"}));
        return;
    }
    qtw::append_style(self, qtw::cat({"padding-top: ", edge(vertical, "top"),
                                      "; padding-bottom: ", edge(vertical, "bottom"),
                                      "; padding-left: ", edge(horizontal, "left"),
                                      "; padding-right: ", edge(horizontal, "right"),
                                      "; text-align: ", horizontal, ";"}));
}

void print_current_styles(py::object self) {
    rt::print("Current Styles:");
    rt::print(self.attr("styleSheet")());
}

// One line a setting; a group gets a heading and one indented line per entry.
void print_properties(py::object self) {
    rt::print("Button Properties:");
    for (py::handle item : qtw::tree(self).attr("items")()) {
        auto [key, value] = rt::unpack2(item);
        if (PyDict_Check(value.ptr())) {
            rt::print(qtw::cat({key, ":"}));
            for (py::handle entry : value.attr("items")()) {
                auto [sub_key, sub_value] = rt::unpack2(entry);
                rt::print(qtw::cat({"    ", sub_key, ": ", sub_value}));
            }
        } else {
            rt::print(qtw::cat({key, ": ", value}));
        }
    }
}

const qtw::StepTable kFurtherSteps = {
    {"text", qtw::step_update_text},
    {"textFont/textAlign", qtw::step_update_alignment},
    {"width", qtw::step_fixed_size},
    {"height", qtw::step_fixed_size},
    {"posX", qtw::step_move},
    {"posY", qtw::step_move},
    {"zIndex", qtw::step_z_index},
    {"image/enabled", qtw::step_image_visibility},
    {"image/imageName", qtw::step_set_image},
    {"readOnly", qtw::step_read_only},
};

void set_property(py::object self, py::object property_name, py::object value) {
    qtw::set_property(self, property_name, value, kFurtherSteps);
}

py::object get_property(py::object self, py::object property_name) {
    return qtw::get_property(qtw::tree(self), property_name);
}

void body(rt::Module& m) {
    m.from_import("datetime", {"datetime"});
    m.import("tkinter", "tk");
    m.from_import("tkinter", {"ttk"});
    m.from_import("tkinter.font", {"Font"});
    m.from_import("tkinter.font", {"ROMAN", "Font", "BOLD", "NORMAL", "ITALIC"});
    m.star_import("tkcalendar");
    m.from_import("tkcolorpicker", {"askcolor"});
    m.from_import("PyQt5.QtWidgets", {"QPushButton"});
    m.from_import("PyQt5.QtGui", {"QColor", "QFont"});
    m.from_import("PyQt5.QtCore", {"Qt"});
    m.import("os");
    m.from_import("PIL", {"ImageTk", "Image", "ImageDraw", "ImageColor"});
    m.from_import("tessal.shared.utils", {"calculate_coords"});
    m.from_import("tessal.shared", {"utils"});

    m.set("PressControl",
          rt::ClassBuilder(m.name(), "PressControl", m["QPushButton"])
              .method("__init__",
                      {"self", "parent", "id", "back_color", "fore_color", "border_size", "border_color",
                       "border_enabled", "bl", "br", "tl", "tr", "border_radius_enabled", "bg_image_name",
                       "image_path", "image_align", "text_font", "text_font_align", "text_size", "is_text_bold",
                       "is_text_italic", "is_text_underline", "read_only", "width", "height", "type", "pos_x",
                       "pos_y", "text", "z_index", "image_enabled", rt::opt("rowCol")},
                      init)
              .method("create_font", {"self"}, [](py::object self) { return qtw::create_font(self); },
                      qtw::doc::create_font)
              .method("update_style", {"self"}, [](py::object self) { qtw::update_style(self); },
                      qtw::doc::update_style)
              .method("update_border", {"self"}, [](py::object self) { qtw::update_border(self); },
                      qtw::doc::update_border)
              .method("update_text", {"self", "text"},
                      [](py::object self, py::object text) { qtw::update_text(self, text); },
                      "Update the button's text.")
              .method("update_alignment", {"self", "alignment"}, update_alignment,
                      "Update the text alignment in the button based on the provided alignment setting.")
              .method("print_current_styles", {"self"}, print_current_styles,
                      "Print the current styles (CSS) applied to the button.")
              .method("print_properties", {"self"}, print_properties,
                      "Print the structured properties of the button.")
              .method("update_styles", {"self"}, [](py::object self) { qtw::update_styles(self); })
              .method("set_property", {"self", "property_name", "value"}, set_property, qtw::doc::set_property)
              .method("set_image_visibility", {"self", "enabled"},
                      [](py::object self, py::object enabled) { qtw::set_image_visibility(self, enabled); },
                      qtw::doc::set_image_visibility)
              .method("set_image", {"self", "image_path"},
                      [](py::object self, py::object path) { qtw::set_image(self, path); },
                      "Set a new image for the button.")
              .method("get_property", {"self", "property_name"}, get_property, qtw::doc::get_property)
              .build());
}

}  // namespace

DELIVERABLE(PressControl, body)
