#include "devices/python_ops.hpp"

#include "runtime/classes.hpp"

#include <stdexcept>

namespace devices {
namespace op {

bool truth(py::handle o) {
    int r;
    try {
        r = PyObject_IsTrue(o.ptr());
    } catch (abi::__forced_unwind&) {
        rt::park_thread();
    }
    if (r < 0) throw py::error_already_set();
    return r == 1;
}

bool compare(py::handle a, py::handle b, int op) {
    py::object result = steal(rt::checked([&] { return PyObject_RichCompare(a.ptr(), b.ptr(), op); }));
    // The common answers need no call.
    if (result.ptr() == Py_True) return true;
    if (result.ptr() == Py_False) return false;
    return truth(result);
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

Fields::Fields(py::handle self) : self_(self) {
    PyObject* own;
    try {
        own = rt::defining_class(self).ptr();
    } catch (const std::logic_error&) {
        return;     // a method called with an object of another class: the ordinary protocol
    }
    if (reinterpret_cast<PyObject*>(Py_TYPE(self.ptr())) != own) return;
    // The instance dict itself (made now if the object kept its values inline).
    dict_ = steal(PyObject_GenericGetDict(self.ptr(), nullptr));
    if (!dict_) throw py::error_already_set();
    if (!PyDict_CheckExact(dict_.ptr())) dict_ = py::object();
}

}  // namespace op
}  // namespace devices
