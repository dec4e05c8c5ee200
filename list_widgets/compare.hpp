// `a < b`, `a <= b`, ... with the interpreter's semantics and errors, for the
// range and bound checks of the list and value widgets.
#pragma once

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace listw {

inline bool compare(py::handle a, py::handle b, int op) {
    int r = PyObject_RichCompareBool(a.ptr(), b.ptr(), op);
    if (r < 0) throw py::error_already_set();
    return r == 1;
}

}  // namespace listw
