// ArrangerControl: a Tk frame of a requested size, placed at pixel coordinates
// or put in a grid cell; display() brings the screen in line with its attributes.
#include "runtime/deliverable.hpp"
#include "tk/tk_container.hpp"

namespace {

using tk::rgba_to_rgb;

void init(const rt::Args& a) {
    py::object self = a["self"];
    rt::super(self)
        .attr("__init__")(a["root"], "width"_a = a["width"], "height"_a = a["height"],
                          "bg"_a = rgba_to_rgb(a["back_color"]));

    self.attr("id") = py::none();   // the container has no identifier of its own
    self.attr("layout_type") = a["layout_type"];
    self.attr("width") = a["width"];
    self.attr("height") = a["height"];
    self.attr("backColor") = rgba_to_rgb(a["back_color"]);
    self.attr("posX") = a["pos_x"];
    self.attr("posY") = a["pos_y"];
    self.attr("rowCol") = a["rowCol"];

    if (self.attr("rowCol").is_none())
        self.attr("place")("x"_a = a["pos_x"], "y"_a = a["pos_y"], "width"_a = a["width"], "height"_a = a["height"]);
    else
        tk::grid_in_cell(self);
}

void process_set_property(py::object self, py::object name, py::object value, py::object /*sub_property*/) {
    if (tk::configure_step(self, name, value)) return;
    if (rt::eq(name, "pos_x"))
        self.attr("place")("x"_a = value);
    else if (rt::eq(name, "pos_y"))
        self.attr("place")("y"_a = value);
}

void display(py::object self) {
    if (self.attr("rowCol").is_none())
        tk::place_from(self, "posX", "posY");
    else
        tk::grid_in_cell(self);
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.import("tkinter");

    m.set("ArrangerControl", tk::container_class(m, "ArrangerControl",
                                                      {"self", "root", "layout_type", "back_color", "width", "height",
                                                       "pos_x", "pos_y", rt::opt("rowCol")},
                                                      init, process_set_property, display));
}

}  // namespace

DELIVERABLE(ArrangerControl, body)
