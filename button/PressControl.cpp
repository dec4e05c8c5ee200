// PressControl: a QPushButton whose settings live in a property tree; its
// font and style sheet are rebuilt from the tree on every property write.
#include "qt/qt_widget.hpp"
#include "runtime/deliverable.hpp"

namespace {

// Looks up the module global utils when called, so it needs the tessal.shared import that body
// makes. The converted colour is whatever utils.color_to_rgba returns.
py::object color_to_rgba(py::handle colour) {
    return rt::call_method(rt::global(RT_S("utils")), RT_S("color_to_rgba"), {colour});
}

// Parameters of the constructor, by position.
enum P {
    // The order must match the __init__ parameter list in body exactly, because a[k...] reads
    // arguments by position. For example, kText is 28, and the 29th name in that list is text.
    // Adding a parameter means inserting it at the same place in both lists.
    kSelf, kParent, kId, kBackColor, kForeColor, kBorderSize, kBorderColor, kBorderEnabled, kBl, kBr, kTl, kTr,
    kBorderRadiusEnabled, kBgImageName, kImagePath, kImageAlign, kTextFont, kTextFontAlign, kTextSize, kIsTextBold,
    kIsTextItalic, kIsTextUnderline, kReadOnly, kWidth, kHeight, kType, kPosX, kPosY, kText, kZIndex, kImageEnabled,
    kRowCol
};

// A dict of the given keys and values, in that order.
py::dict dict_of(std::initializer_list<std::pair<rt::Str, py::handle>> items) {
    // A dict keeps insertion order, so print_properties later lists the keys in the order the
    // caller gave them.
    py::dict d;
    // PyDict_SetItem does not take over the references, and a negative result rethrows the pending
    // Python error. A repeated key overwrites the earlier value but keeps the earlier position.
    for (const auto& [key, value] : items)
        if (PyDict_SetItem(d.ptr(), key.ptr, value.ptr()) < 0) throw py::error_already_set();
    return d;
}

// Builds the property tree. Border, image and text font are nested dicts, and the rest are flat
// keys. The width and height arguments appear both at the top level and inside the image group.
py::dict build_properties(const rt::Args& a) {
    py::dict border = qtw::border_group(a);
    // The image group is built here from the arguments. The border and font groups come from the
    // qtw helpers, which receive the full argument list.
    py::dict image = dict_of({{RT_S("enabled"), a[kImageEnabled]}, {RT_S("imageName"), a[kBgImageName]},
                              {RT_S("imageAlign"), a[kImageAlign]}, {RT_S("width"), a[kWidth]},
                              {RT_S("height"), a[kHeight]}});
    py::dict font = qtw::font_group(a);
    // The tree keeps the host's colours as given; only the attributes hold converted ones.
    return dict_of({{RT_S("id"), a[kId]}, {RT_S("width"), a[kWidth]}, {RT_S("height"), a[kHeight]},
                    {RT_S("backColor"), a[kBackColor]}, {RT_S("posX"), a[kPosX]}, {RT_S("posY"), a[kPosY]},
                    {RT_S("border"), border}, {RT_S("image"), image}, {RT_S("textFont"), font},
                    {RT_S("text"), a[kText]}, {RT_S("foreColor"), a[kForeColor]}, {RT_S("zIndex"), a[kZIndex]}});
}

// Built once, then shared by set_property and update_styles. Only shared_forms differs from a
// default StyleSteps.
const qtw::StyleSteps kStyles = [] {
    qtw::StyleSteps steps;
    steps.shared_forms = true;
    return steps;
}();


void construct(const rt::Args& a, py::handle self) {
    // Attributes keep the constructor's values; nothing later updates them.
    rt::set(self, RT_S("id"), a[kId]);
    // The border, fore and back colours stored as attributes go through color_to_rgba. The raw
    // constructor values stay in the tree built by build_properties.
    rt::set(self, RT_S("border_color"), color_to_rgba(a[kBorderColor]));
    rt::set(self, RT_S("bl"), a[kBl]);
    rt::set(self, RT_S("br"), a[kBr]);
    rt::set(self, RT_S("tl"), a[kTl]);
    rt::set(self, RT_S("tr"), a[kTr]);
    rt::set(self, RT_S("border_radius_enabled"), a[kBorderRadiusEnabled]);
    rt::set(self, RT_S("fore_color"), color_to_rgba(a[kForeColor]));
    rt::set(self, RT_S("back_color"), color_to_rgba(a[kBackColor]));
    rt::set(self, RT_S("image"), a[kImagePath]);
    rt::set(self, RT_S("image_align"), a[kImageAlign]);
    rt::set(self, RT_S("image_enabled"), a[kImageEnabled]);
    rt::set(self, RT_S("bgImagename"), a[kBgImageName]);
    rt::set(self, RT_S("border_enabled"), a[kBorderEnabled]);
    // border_size starts at 0 here; the constructor's border_size argument is not read in this
    // function.
    rt::set(self, RT_S("border_size"), py::int_(0));
    rt::set(self, RT_S("text_font"), a[kTextFont]);
    rt::set(self, RT_S("text_font_align"), a[kTextFontAlign]);
    rt::set(self, RT_S("text_size"), a[kTextSize]);
    rt::set(self, RT_S("read_only"), a[kReadOnly]);
    rt::set(self, RT_S("width"), a[kWidth]);
    rt::set(self, RT_S("height"), a[kHeight]);
    rt::set(self, RT_S("type"), a[kType]);
    rt::set(self, RT_S("text"), a[kText]);
    rt::set(self, RT_S("pos_x"), a[kPosX]);
    rt::set(self, RT_S("pos_y"), a[kPosY]);
    rt::set(self, RT_S("z_index"), a[kZIndex]);
    rt::set(self, RT_S("rowCol"), a[kRowCol]);
    // The tree is attached after every flat attribute is set, so the methods called below can find
    // both.
    rt::set(self, RT_S("properties"), build_properties(a));

    // The sheet gets colours and font size, then border and corners, then the alignment.
    rt::call_method(self, RT_S("setGeometry"), {a[kPosX], a[kPosY], a[kWidth], a[kHeight]});
    // These calls run after all attributes and the tree exist, and each is looked up on self, so a
    // subclass override takes effect.
    rt::call_method(self, RT_S("setText"), {a[kText]});
    rt::call_method(self, RT_S("setFont"), {rt::call_method(self, RT_S("create_font"))});
    rt::call_method(self, RT_S("update_style"));
    rt::call_method(self, RT_S("update_border"));
    // Passes the text_font_align attribute read back from self. This is the same object as the
    // constructor argument set above.
    rt::call_method(self, RT_S("update_alignment"), {rt::get(self, RT_S("text_font_align"))});
    // The read_only argument decides translucency through qtw::set_translucent.
    qtw::set_translucent(self, a[kReadOnly]);
}

// The QPushButton base is initialised with the parent before construct runs, because construct
// calls Qt methods such as setGeometry and setText on self.
void init(const rt::Args& a) {
    py::handle self = a[kSelf];
    rt::call_method(rt::super(self), RT_S("__init__"), {a[kParent]});
    // All construction after the base initialiser runs inside qtw::withdraw_on_failure with self.
    qtw::withdraw_on_failure(self, [&] { construct(a, self); });
}

// Caption placement: padding pins the text to the top or bottom edge, which
// the middle row does not need. The table is made once, at load.
py::str alignment_rules(py::handle alignment) {
    // Maps each of the nine alignment names to a (horizontal, vertical) tuple of interned strings.
    static const py::dict* alignments = [] {
        static const char* const table[][3] = {
            {"TopLeft", "left", "top"},         {"TopCenter", "center", "top"},
            {"TopRight", "right", "top"},       {"MiddleLeft", "left", "center"},
            {"MiddleCenter", "center", "center"}, {"MiddleRight", "right", "center"},
            {"BottomLeft", "left", "bottom"},   {"BottomCenter", "center", "bottom"},
            {"BottomRight", "right", "bottom"},
        };
        auto* d = new py::dict();   // kept for the process
        // Each row gives the key name, then the horizontal part, then the vertical part.
        for (const auto& row : table)
            rt::set_item(*d, py::str(row[0]), py::make_tuple(py::handle(rt::intern(row[1])), py::handle(rt::intern(row[2]))));
        return d;
    }();
    static PyObject* const fallback =   // kept for the process
        py::make_tuple(py::handle(RT_S("center")), py::handle(RT_S("center"))).release().ptr();
    // alignments.get(alignment, ("center", "center"))
    PyObject* found = PyDict_GetItemWithError(alignments->ptr(), alignment.ptr());
    // A missing key returns null without an error set. An error only comes from the lookup itself,
    // for example when an unhashable alignment raises TypeError.
    if (!found && PyErr_Occurred()) throw py::error_already_set();
    // For an unknown name such as "Foo", the fallback gives ("center", "center").
    auto [horizontal, vertical] = rt::unpack2(found ? py::handle(found) : py::handle(fallback));

    // Pins a side with 0px only when the part names that side; every other side gets auto.
    auto edge = [](py::handle part, rt::Str side) { return rt::equals(part, side) ? RT_S("0px") : RT_S("auto"); };
    // This is a substring test on the alignment itself, not on the table. "MiddleRight" yields
    // just "text-align: right;". An unknown name that contains "Middle" gets "text-align:
    // center;".
    if (rt::contains(alignment, "Middle")) {
        static const rt::Format kMiddle("text-align: {};");
        return kMiddle({horizontal});
    }
    // For "TopLeft", vertical is "top" and horizontal is "left". This gives "padding-top: 0px;
    // padding-bottom: auto; padding-left: 0px; padding-right: auto; text-align: left;". For "Foo",
    // all four paddings are auto and the text is centred.
    static const rt::Format kEdges("padding-top: {}; padding-bottom: {}; padding-left: {}; padding-right: {}; "
                                   "text-align: {};");
    return kEdges({edge(vertical, RT_S("top")), edge(vertical, RT_S("bottom")), edge(horizontal, RT_S("left")),
                   edge(horizontal, RT_S("right")), horizontal});
}

// Hands the rules from alignment_rules to qtw::append_style. construct calls this method after
// update_style and update_border.
void update_alignment(py::object self, py::object alignment) { qtw::append_style(self, alignment_rules(alignment)); }

void print_current_styles(py::object self) {
    rt::print("Current Styles:");
    // Prints the result of the widget's styleSheet() call as it stands now.
    rt::print(self.attr("styleSheet")());
}

// One line a setting; a group gets a heading and one indented line per entry.
void print_properties(py::object self) {
    rt::print("Button Properties:");
    // Walks only the top level of the tree from qtw::tree.
    for (py::handle item : qtw::tree(self).attr("items")()) {
        auto [key, value] = rt::unpack2(item);
        // PyDict_Check also accepts dict subclasses. Only one level is expanded: a dict inside a
        // group prints as a single value line.
        if (PyDict_Check(value.ptr())) {
            // For example, the textFont group prints "textFont:" and then one "    key: value"
            // line per entry.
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

// Extra steps for property names, given as "/"-joined paths into the tree. The width and height
// entries share one step, and so do posX and posY. The table goes to qtw::set_property together
// with kStyles.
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
    // All property writes go through qtw::set_property with this file's step table and style
    // steps.
    qtw::set_property(self, property_name, value, kFurtherSteps, &kStyles);
}

py::object get_property(py::object self, py::object property_name) {
    // Reads from the tree returned by qtw::tree, not from the flat attributes, which construct
    // fills once.
    return qtw::get_property(qtw::tree(self), property_name);
}

void body(rt::Module& m) {
    // These imports bind names in the module namespace. Of them, utils is read by color_to_rgba
    // and QPushButton is the base class below.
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

    // The class derives from the imported QPushButton. rowCol is the only optional parameter, and
    // every method's code lives in this file or in qtw.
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
              .method("update_styles", {"self"}, [](py::object self) { qtw::update_styles(self, kStyles); })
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
