// Property operations every Tk widget component shares. Settings live in the
// dictionary `properties`; a name with "/" is a path into it; after each store
// the widget's process_set_property looks for a process attribute ("__" and
// the name) and raises when there is none. A widget adds named branches of its
// own between the path form and the generic path:
//
//   void set_property(py::object self, py::object name, py::object value) {
//       if (tk::set_id_or_path(self, name, value)) return;
//       if (rt::equals(name, RT_S("value"))) { ...; return; }
//       tk::set_generic(self, name, value);
//   }
#pragma once

#include <pybind11/pybind11.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "runtime/classes.hpp"

namespace py = pybind11;

namespace tk {

// "id" is ignored (true), a path is stored and processed (true); false otherwise.
bool set_id_or_path(py::handle self, py::handle name, py::handle value);

// Stores under the whole name, then runs the widget's process step.
void set_generic(py::handle self, py::handle name, py::handle value);

// A path is read from the dictionary (true, `out` set); false otherwise.
bool get_path(py::handle self, py::handle name, py::object& out);

// properties[name].
py::object get_generic(py::handle self, py::handle name);

// set_property / get_property of a widget without named branches.
void widget_set_property(py::object self, py::object name, py::object value);
py::object widget_get_property(py::object self, py::object name);

// The process step: sets the process attribute (or a key of it, for a
// sub-property) or raises "Property ... is not supported" /
// "Sub-property ... is not supported for property ...".
void process_set_property(py::object self, py::object name, py::object value, py::object sub_property);

// ---- Methods that take further keyword options (**kwargs) -------------------

// The bound parameters in order (defaults filled in) and a dict of every other keyword.
using KwBody = std::function<py::object(const std::vector<py::object>& args, py::dict options)>;

// A method object for a class body, with Python's argument rules and signature
// for `def name(params..., **<options>)`; the first parameter is the instance.
py::object kwargs_method(const std::string& module, const std::string& qualname, std::vector<rt::Param> params,
                         const char* options, KwBody body, const char* doc = nullptr);

}  // namespace tk

// ---- Direct paths while nothing is overridden ---------------------------------------

namespace tk {

// True when self.<name> finds a function that tkinter itself defines, with no
// subclass, substitute or instance attribute in front of it.
bool toolkit_method(py::handle self, rt::Str name);

// canvas.coords(item, x0, y0, x1, y1): the Tcl command itself while the
// canvas's coords is tkinter's own, else the method found on the canvas.
void move_item(py::handle canvas, py::handle item, double x0, double y0, double x1, double y1);

}  // namespace tk
