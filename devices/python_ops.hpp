// Python's own operators, for device code that reads like the Python it
// stands in for. Each step that may run Python code goes through
// rt::checked, so a thread ended at interpreter exit (the GPIO event thread
// running a handler) stops where it stands instead of unwinding our frames.
#pragma once

#include <pybind11/pybind11.h>

#include "runtime/fast.hpp"
#include "runtime/numbers.hpp"
#include "runtime/pyops.hpp"

namespace py = pybind11;

namespace devices {
namespace op {

inline py::object steal(PyObject* o) { return py::reinterpret_steal<py::object>(o); }

using rt::add;
using rt::div;
using rt::mul;
using rt::sub;
// float(o)
inline py::object to_float(py::handle o) { return steal(rt::checked([&] { return PyNumber_Float(o.ptr()); })); }
// int(o)
inline py::object to_int(py::handle o) { return steal(rt::checked([&] { return PyNumber_Long(o.ptr()); })); }

// `a <op> b` used as a condition, as an if statement tests it: the comparison
// is made (no identity shortcut), then its result's truth.
bool compare(py::handle a, py::handle b, int op);
inline bool lt(py::handle a, py::handle b) { return compare(a, b, Py_LT); }
inline bool gt(py::handle a, py::handle b) { return compare(a, b, Py_GT); }
inline bool eq(py::handle a, py::handle b) { return compare(a, b, Py_EQ); }
inline bool ne(py::handle a, py::handle b) { return compare(a, b, Py_NE); }

// o[key]
inline py::object item(py::handle o, py::handle key) {
    return steal(rt::checked([&] { return PyObject_GetItem(o.ptr(), key.ptr()); }));
}
// o[index] for a C index
py::object at(py::handle o, long index);
// o[start:] and o[-n:]
py::object from(py::handle o, py::handle start);
// o[index] = value
void set_at(py::handle o, long index, py::handle value);

// A number made once for the process (small constants of the algorithms).
PyObject* constant(long value);
PyObject* constant(double value);
#define DEV_INT(v) (py::handle([]() -> PyObject* { static PyObject* const c = ::devices::op::constant(long(v)); return c; }()))
#define DEV_FLOAT(v) (py::handle([]() -> PyObject* { static PyObject* const c = ::devices::op::constant(double(v)); return c; }()))

// The attributes of a device object inside one compiled method, read and
// written by the attribute protocol through each site's hint. The object
// keeps its namespace as the interpreter laid it out: a dict made for it
// would cost the interpreter's own cached accesses to it (the host's calls of
// its methods among them).
class Fields {
public:
    explicit Fields(py::handle self) : self_(self) {}
    py::object get(rt::Str name) const { return rt::get(self_, name); }
    void set(rt::Str name, py::handle value) const { rt::set(self_, name, value); }
    // self.name(*args): the attribute called as it is found (an instance
    // attribute holds a plain callable; a method is bound first).
    py::object call(rt::Str name, rt::Args_ args) const { return rt::call(get(name), args); }

private:
    py::handle self_;
};

}  // namespace op
}  // namespace devices
