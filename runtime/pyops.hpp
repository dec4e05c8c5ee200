// Small Python operations with the interpreter's own semantics and error texts,
// for code that reads like the Python it stands in for.
#pragma once

#include <pybind11/pybind11.h>

#include "runtime/fast.hpp"

namespace py = pybind11;

namespace rt {

inline bool is_none(py::handle o) { return o.is_none(); }

// `item in container`
inline bool contains(py::handle container, py::handle item) {
    int r = PySequence_Contains(container.ptr(), item.ptr());
    if (r < 0) throw py::error_already_set();
    return r == 1;
}
inline bool contains(py::handle container, const char* item) { return contains(container, py::str(item)); }

// `a == b`
inline bool eq(py::handle a, py::handle b) {
    int r = PyObject_RichCompareBool(a.ptr(), b.ptr(), Py_EQ);
    if (r < 0) throw py::error_already_set();
    return r == 1;
}
inline bool eq(py::handle a, const char* b) { return eq(a, py::str(b)); }

// `bool(o)`; safe on a thread the interpreter ends at exit.
inline bool truthy(py::handle o) { return checked_status([&] { return PyObject_IsTrue(o.ptr()); }) == 1; }

// `o[key]` and `o[key] = value`
inline py::object getitem(py::handle o, py::handle key) {
    PyObject* r = PyObject_GetItem(o.ptr(), key.ptr());
    if (!r) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(r);
}
inline py::object getitem(py::handle o, int index) { return getitem(o, py::int_(index)); }
inline py::object getitem(py::handle o, const char* key) { return getitem(o, py::str(key)); }
inline void setitem(py::handle o, py::handle key, py::handle value) {
    if (PyObject_SetItem(o.ptr(), key.ptr(), value.ptr()) < 0) throw py::error_already_set();
}

// `getattr(o, name)` and `setattr(o, name, value)` with any name object
inline py::object getattr(py::handle o, py::handle name) {
    PyObject* r = PyObject_GetAttr(o.ptr(), name.ptr());
    if (!r) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(r);
}
inline void setattr(py::handle o, py::handle name, py::handle value) {
    if (PyObject_SetAttr(o.ptr(), name.ptr(), value.ptr()) < 0) throw py::error_already_set();
}

// `str(o)`
inline std::string text(py::handle o) { return py::str(o).cast<std::string>(); }

// `first, second = seq`
inline std::pair<py::object, py::object> unpack2(py::handle seq) {
    py::list items = py::reinterpret_steal<py::list>(PySequence_List(seq.ptr()));
    if (!items) throw py::error_already_set();
    if (items.size() > 2) throw py::value_error("too many values to unpack (expected 2)");
    if (items.size() < 2)
        throw py::value_error("not enough values to unpack (expected 2, got " + std::to_string(items.size()) + ")");
    return {items[0], items[1]};
}

}  // namespace rt
