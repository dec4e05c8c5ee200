// ZoneControl: a Tk panel placed at pixel coordinates, or in a grid cell when
// rowCol names one; settings are plain attributes changed through set_property.
#include "runtime/deliverable.hpp"
#include "tk/tk_container.hpp"

namespace {

using tk::rgba_to_rgb;

// A zone is placed by coordinates exactly when rowCol is None.
bool placed(py::handle self) { return self.attr("rowCol").is_none(); }

void init(const rt::Args& a) {
    py::object self = a["self"];
    rt::super(self).attr("__init__")(a["frame"], "bg"_a = rgba_to_rgb(a["back_color"]));
    self.attr("place")("x"_a = a["pos_x"], "y"_a = a["pos_y"], "width"_a = a["width"], "height"_a = a["height"]);

    self.attr("id") = a["id"];
    self.attr("back_color") = rgba_to_rgb(a["back_color"]);
    self.attr("width") = a["width"];
    self.attr("height") = a["height"];
    self.attr("type") = a["type"];
    self.attr("pos_x") = a["pos_x"];
    self.attr("pos_y") = a["pos_y"];
    self.attr("text") = a["text"];
    self.attr("zIndex") = a["z_index"];
    self.attr("rowCol") = a["rowCol"];
    // border, image, textFont and chartOptions start as empty dicts on every zone.
    self.attr("border") = py::dict();
    self.attr("image") = py::dict();
    self.attr("textFont") = py::dict();
    self.attr("chartOptions") = py::dict();

    if (placed(self))
        tk::place_from(self, "pos_x", "pos_y");
    else
        tk::grid_in_cell(self);
}

void process_set_property(py::object self, py::object name, py::object value, py::object /*sub_property*/) {
    // The result is ignored, so a name that configure_step handles still goes through the position
    // branches below.
    tk::configure_step(self, name, value);

    if (placed(self)) {
        // The zone is placed again from the stored attributes, then the changed coordinate is
        // placed from `value` directly.
        tk::place_from(self, "pos_x", "pos_y");
        if (rt::eq(name, "pos_x"))
            self.attr("place")("x"_a = value);
        else if (rt::eq(name, "pos_y"))
            self.attr("place")("y"_a = value);
    } else if (rt::eq(name, "col")) {
        // In grid mode, only col and row changes move the zone.
        self.attr("grid")("column"_a = value);
    } else if (rt::eq(name, "row")) {
        self.attr("grid")("row"_a = value);
    }
}

// display places the zone from pos_x and pos_y whatever rowCol holds.
void display(py::object self) { tk::place_from(self, "pos_x", "pos_y"); }

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.import("tkinter");

    m.set("ZoneControl", tk::container_class(m, "ZoneControl",
                                                  {"self", "frame", "id", "back_color", "width", "height", "type",
                                                   "pos_x", "pos_y", "text", "z_index", rt::opt("rowCol")},
                                                  init, process_set_property, display));
}

}  // namespace

DELIVERABLE(ZoneControl, body)
