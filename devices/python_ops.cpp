#include "devices/python_ops.hpp"

namespace devices {
namespace op {

bool compare(py::handle a, py::handle b, int op) {
    // Two exact ints within a C long (the pin levels) compare in C, as int's own comparison answers.
    if (PyLong_CheckExact(a.ptr()) && PyLong_CheckExact(b.ptr())) {
        int over_a = 0, over_b = 0;
        const long x = PyLong_AsLongAndOverflow(a.ptr(), &over_a);
        const long y = PyLong_AsLongAndOverflow(b.ptr(), &over_b);
        if (!over_a && !over_b) {
            switch (op) {
                case Py_LT: return x < y;
                case Py_LE: return x <= y;
                case Py_EQ: return x == y;
                case Py_NE: return x != y;
                case Py_GT: return x > y;
                default: return x >= y;
            }
        }
    }
    py::object result = steal(rt::checked([&] { return PyObject_RichCompare(a.ptr(), b.ptr(), op); }));
    // The common answers need no call.
    if (result.ptr() == Py_True) return true;
    if (result.ptr() == Py_False) return false;
    return rt::truthy(result);
}

py::object at(py::handle o, long index) {
    py::object key = steal(PyLong_FromLong(index));
    if (!key) throw py::error_already_set();
    return item(o, key);
}

py::object from(py::handle o, py::handle start) {
    py::object slice = steal(PySlice_New(start.ptr(), Py_None, Py_None));
    if (!slice) throw py::error_already_set();
    return item(o, slice);
}

void set_at(py::handle o, long index, py::handle value) {
    py::object key = steal(PyLong_FromLong(index));
    if (!key) throw py::error_already_set();
    rt::set_item(o, key, value);
}

PyObject* constant(long value) {
    PyObject* c = PyLong_FromLong(value);
    if (!c) throw py::error_already_set();
    return c;   // kept for the process
}

PyObject* constant(double value) {
    PyObject* c = PyFloat_FromDouble(value);
    if (!c) throw py::error_already_set();
    return c;   // kept for the process
}

}  // namespace op
}  // namespace devices
