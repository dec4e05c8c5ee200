// Screen: configures the host's main Qt window (title, geometry, background)
// and keeps the screen's settings in a flat property tree.
#include "runtime/deliverable.hpp"
#include "windows/geometry.hpp"

namespace {

py::object color_to_rgba(py::handle colour) { return rt::global("utils").attr("color_to_rgba")(colour); }

py::str background_rule(py::handle colour) { return py::str("background-color: {};").format(colour); }

void init(const rt::Args& a) {
    py::object self = a["self"], parent = a["parent"], back_color = a["back_color"];
    rt::super(self).attr("__init__")();

    self.attr("id") = a["id"];
    self.attr("title") = a["title"];
    self.attr("width") = a["width"];
    self.attr("height") = a["height"];
    self.attr("back_color") = color_to_rgba(back_color);

    if (!a["on_load_callback"].is_none()) a["on_load_callback"]();

    parent.attr("setWindowTitle")(a["title"]);
    parent.attr("setGeometry")(100, 100, a["width"], a["height"]);
    if (!back_color.is_none()) parent.attr("setStyleSheet")(background_rule(back_color));

    py::dict properties;
    properties["id"] = self.attr("id");
    properties["width"] = self.attr("width");
    properties["height"] = self.attr("height");
    properties["backColor"] = color_to_rgba(back_color);
    properties["title"] = self.attr("title");
    self.attr("properties") = properties;

    // The window the user sees, held weakly: the screen owns nothing of the host's.
    self.attr("_host_window") = py::module_::import("weakref").attr("ref")(parent);
}

// The host's window while it and its Qt object still exist, else None.
py::object host_window(py::handle self) {
    py::object ref = py::getattr(self, "_host_window", py::none());
    if (ref.is_none()) return py::none();
    py::object window = ref();
    if (window.is_none() || rt::truthy(py::module_::import("PyQt5.sip").attr("isdeleted")(window))) return py::none();
    return window;
}

void process_set_property(py::object self, py::object property_name, py::object value) {
    py::object window = host_window(self);
    if (window.is_none()) return;
    py::object properties = self.attr("properties");
    if (rt::eq(property_name, "title")) {
        window.attr("setWindowTitle")(value);
    } else if (rt::eq(property_name, "width") || rt::eq(property_name, "height")) {
        bool is_width = rt::eq(property_name, "width");
        py::object w = is_width ? value : rt::getitem(properties, "width");
        py::object h = is_width ? rt::getitem(properties, "height") : value;
        windows::Geometry g = windows::parse_geometry(rt::text(py::str("{}x{}+0+0").format(w, h)));
        window.attr("setGeometry")(g.x, g.y, g.width, g.height);
    } else if (rt::eq(property_name, "backColor")) {
        if (!value.is_none()) window.attr("setStyleSheet")(background_rule(value));
    }
}

void set_property(py::object self, py::object property_name, py::object value) {
    if (rt::eq(property_name, "id")) return;
    rt::setitem(self.attr("properties"), property_name, value);
    self.attr("process_set_property")(property_name, value);
}

py::object get_property(py::object self, py::object property_name) {
    return rt::getitem(self.attr("properties"), property_name);
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.from_import("PyQt5.QtWidgets", {"QMainWindow"});

    m.set("Screen", rt::ClassBuilder(m.name(), "Screen", m["QMainWindow"])
                        .attr("last_window_shown_id", py::int_(1))
                        .method("__init__",
                                {"self", "parent", "id", "title", "width", "height", "back_color",
                                 rt::opt("on_load_callback")},
                                init)
                        .method("process_set_property", {"self", "property_name", "value"}, process_set_property)
                        .method("set_property", {"self", "property_name", "value"}, set_property)
                        .method("get_property", {"self", "property_name"}, get_property)
                        .build());
}

}  // namespace

DELIVERABLE(WindowModule, body)
