// Property operations shared by the Tk containers: a property name is a plain
// attribute name, or "attribute/key" naming an entry of a dictionary attribute.
#pragma once

#include <pybind11/pybind11.h>

#include <initializer_list>

#include "runtime/classes.hpp"
#include "runtime/module.hpp"

namespace py = pybind11;

namespace tk {

// Stores the value, then hands it to the container's own process_set_property.
void set_property(py::object self, py::object property_name, py::object value);
py::object get_property(py::object self, py::object property_name);

// The configure step: "width", "height" or "back_color" configure the frame.
// Returns whether the name was one of them.
bool configure_step(py::handle self, py::handle name, py::handle value);

// The class of a Tk container: a tkinter Frame with __init__, process_set_property
// (name, value, sub_property=None), the shared set_property and get_property, and display.
using Init = void (*)(const rt::Args&);
using Process = void (*)(py::object self, py::object name, py::object value, py::object sub_property);
using Display = void (*)(py::object self);
py::object container_class(rt::Module& m, const char* name, std::initializer_list<rt::Param> init_params, Init init,
                           Process process, Display display);

// The host's colour in the form Tk takes (utils.rgba_to_rgb, looked up now).
py::object rgba_to_rgb(py::handle colour);

// place(x=, y=, width=, height=) from the attributes of the given names.
void place_from(py::handle self, const char* x, const char* y);

// grid(column=rowCol[0], row=rowCol[1]), reading the attribute once per item.
void grid_in_cell(py::handle self);

}  // namespace tk
