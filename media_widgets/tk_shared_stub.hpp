// Stand-in for the shared Tk widget operations until they land in tk/.
#pragma once

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace tk {

void set_zindex(py::handle widget);
bool get_path(py::handle self, py::handle name, py::object& out);
void set_generic(py::handle self, py::handle name, py::handle value);
py::object get_generic(py::handle self, py::handle name);
void process_set_property(py::object self, py::object name, py::object value, py::object sub_property);

}  // namespace tk
