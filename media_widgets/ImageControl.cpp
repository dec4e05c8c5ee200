// ImageControl: a clickable Qt label showing one picture from the host's
// picture folder, stretched over the label, on a background colour.
#include "tk/stacking.hpp"
#include "qt/click.hpp"
#include "qt/native.hpp"
#include "qt/qt_widget.hpp"
#include "runtime/deliverable.hpp"

namespace {

py::object color_to_rgba(py::handle colour) {
    return rt::call_method(rt::global(RT_S("utils")), RT_S("color_to_rgba"), {colour});
}

py::str sheet(py::handle back_color) {
    static const rt::Format kSheet("background-color: {};border: 0px solid black;");
    return kSheet({back_color});
}

void construct(const rt::Args& a, py::handle self) {
    rt::set(self, RT_S("id"), a["id"]);
    rt::set(self, RT_S("back_color"), color_to_rgba(a["back_color"]));
    rt::set(self, RT_S("fore_color"), color_to_rgba(a["fore_color"]));
    rt::set(self, RT_S("pos_x"), a["pos_x"]);
    rt::set(self, RT_S("pos_y"), a["pos_y"]);
    rt::set(self, RT_S("type"), a["type"]);
    rt::set(self, RT_S("width"), a["width"]);
    rt::set(self, RT_S("height"), a["height"]);
    rt::set(self, RT_S("bgImageName"), a["bgImageName"]);
    rt::set(self, RT_S("font_color_opacity"), a["font_color_opacity"]);
    rt::set(self, RT_S("zIndex"), a["zIndex"]);
    rt::set(self, RT_S("rowCol"), a["rowCol"]);

    py::dict image = qtw::no_image_group(a["width"], a["height"]);
    py::dict properties;
    properties[py::handle(RT_S("id"))] = rt::get(self, RT_S("id"));
    properties[py::handle(RT_S("width"))] = a["width"];
    properties[py::handle(RT_S("height"))] = a["height"];
    properties[py::handle(RT_S("backColor"))] = a["back_color"];
    properties[py::handle(RT_S("posX"))] = a["pos_x"];
    properties[py::handle(RT_S("posY"))] = a["pos_y"];
    properties[py::handle(RT_S("image"))] = image;
    properties[py::handle(RT_S("background"))] = py::bool_(false);
    properties[py::handle(RT_S("bgImageName"))] = a["bgImageName"];
    rt::set(self, RT_S("properties"), properties);

    rt::call_method(self, RT_S("setFixedSize"), {a["width"], a["height"]});
    rt::call_method(self, RT_S("setGeometry"), {a["pos_x"], a["pos_y"], a["width"], a["height"]});
    rt::call_method(self, RT_S("setAutoFillBackground"), {true});
    rt::call_method(self, RT_S("setStyleSheet"), {sheet(rt::get(self, RT_S("back_color")))});
    rt::call_method(self, RT_S("update_image"), {a["bgImageName"]});
}

void init(const rt::Args& a) {
    py::handle self = a[0];
    rt::call_method(rt::super(self), RT_S("__init__"), {a["parent"]});
    qtw::withdraw_on_failure(self, [&] { construct(a, self); });
}

// Shows the picture at RESOURCES_DIR joined with image_path; a picture that
// does not load is reported on standard output and the label keeps what it showed.
void update_image(py::object self, py::object image_path) {
    py::object folder = rt::get(rt::global(RT_S("utils")), RT_S("RESOURCES_DIR"));
    py::object path = rt::call_method(rt::get(rt::global(RT_S("os")), RT_S("path")), RT_S("join"), {folder, image_path});
    py::object pixmap = rt::call(rt::global(RT_S("QPixmap")), {path});
    if (rt::truthy(rt::call_method(pixmap, RT_S("isNull")))) {
        rt::call(rt::builtin(RT_S("print")), {rt::cat({RT_S("Error: Could not load image from "), path})});
        return;
    }
    rt::call_method(self, RT_S("setPixmap"), {pixmap});
    rt::call_method(self, RT_S("setScaledContents"), {true});
}

// Rebuilds the sheet from the tree's backColor as the host gave it: cleared,
// then set. While the widget's setStyleSheet is Qt's own, the sheet is set
// through Qt's C++ API, and the clear is left out when the new sheet follows
// at once: Qt then re-polishes the widget once with the new sheet, instead of
// dropping its sheet style and building it anew, and the widget ends the same.
void update_styles(py::object self) {
    QWidget* w = qtw::native::ours(self, {RT_S("setStyleSheet")}) ? qtw::native::widget(self) : nullptr;
    if (!w) {
        rt::call_method(self, RT_S("setStyleSheet"), {RT_S("")});
        py::object back = rt::item(rt::get(self, RT_S("properties")), RT_S("backColor"));
        rt::call_method(self, RT_S("setStyleSheet"), {sheet(back)});
        return;
    }
    // Making the text runs host code (the colour's __format__), which may
    // delete the widget: it is looked up again before the write.
    py::str text;
    try {
        text = sheet(rt::item(rt::get(self, RT_S("properties")), RT_S("backColor")));
    } catch (py::error_already_set&) {
        // A tree that cannot give the colour leaves the sheet cleared.
        if (QWidget* again = qtw::native::widget(self)) again->setStyleSheet(QString());
        throw;
    }
    w = qtw::native::widget_again(self);
    QString native_text;
    if (qtw::native::to_qstring(text, native_text)) {
        w->setStyleSheet(native_text);
    } else {
        w->setStyleSheet(QString());
        rt::call_method(self, RT_S("setStyleSheet"), {text});
    }
}

void step_update_image(py::handle self, py::handle value) { rt::call_method(self, RT_S("update_image"), {value}); }

const qtw::StepTable kFurtherSteps = {
    {"width", qtw::step_fixed_size},
    {"height", qtw::step_fixed_size},
    {"posX", qtw::step_move},
    {"posY", qtw::step_move},
    {"zIndex", qtw::step_z_index},
    {"bgImageName", step_update_image},
};

void set_property(py::object self, py::object property_name, py::object value) {
    qtw::set_property(self, property_name, value, kFurtherSteps);
}

py::object get_property(py::object self, py::object property_name) {
    return qtw::get_property(rt::get(self, RT_S("properties")), property_name);
}

// A Qt label has no Tk parent: the stacking steps end at their first look-up
// with the interpreter's missing-attribute error, and nothing changes.
void set_zindex(py::object self) { tk::set_zindex(self); }

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.from_import("tkinter", {"PhotoImage", "Label"});
    m.import("tkinter", "tk");
    m.import("os");
    m.from_import("PIL", {"ImageTk", "Image", "ImageDraw", "ImageColor"});
    m.from_import("PyQt5.QtWidgets", {"QLabel"});
    m.from_import("PyQt5.QtGui", {"QColor", "QFont", "QMouseEvent", "QPixmap"});
    m.from_import("PyQt5.QtCore", {"Qt", "pyqtSignal"});

    m.set("ImageControl",
          rt::ClassBuilder(m.name(), "ImageControl", m["QLabel"])
              .attr("clicked", rt::call(m["pyqtSignal"]))
              .method("__init__",
                      {"self", "parent", "id", "back_color", "fore_color", "font_color_opacity", "bgImageName",
                       "pos_x", "pos_y", "type", "width", "height", "zIndex", rt::opt("rowCol")},
                      init)
              .method("set_zindex", {"self"}, set_zindex)
              .method("update_image", {"self", "image_path"}, update_image)
              .method("update_styles", {"self"}, update_styles)
              .method("set_property", {"self", "property_name", "value"}, set_property, qtw::doc::set_property)
              .method("get_property", {"self", "property_name"}, get_property, qtw::doc::get_property)
              .method("mousePressEvent", {"self", "event"},
                      [](py::object self, py::object event) { qtw::press_focus(self, event); })
              .method("mouseReleaseEvent", {"self", "event"},
                      [](py::object self, py::object event) { qtw::release_click(self, event); })
              .build());
}

}  // namespace

DELIVERABLE(ImageControl, body)
