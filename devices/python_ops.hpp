// Python's own operators, for device code that reads like the Python it
// stands in for. Each step that may run Python code goes through
// rt::checked, so a thread ended at interpreter exit (the GPIO event thread
// running a handler) stops where it stands instead of unwinding our frames.
#pragma once

#include <pybind11/pybind11.h>

#include "runtime/fast.hpp"
#include "runtime/numbers.hpp"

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

// bool(o)
bool truth(py::handle o);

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

// The attributes of a device object inside one compiled method. An object of
// exactly the class the method was built into has no __getattr__ between it
// and its instance dict, so a name its class does not have is read and written
// in that dict directly; any other name, and any other object (a host
// subclass), goes through the interpreter's attribute protocol. A name missing from the dict
// is looked up the ordinary way, which gives the interpreter's own error.
class Fields {
public:
    explicit Fields(py::handle self);
    py::object get(rt::Str name) const {
        if (dict_ && !on_class(name)) {
            if (PyObject* v = rt::hints::dict_get(dict_.ptr(), name.ptr, name.hint)) return py::reinterpret_borrow<py::object>(v);
            if (PyErr_Occurred()) throw py::error_already_set();
        }
        return rt::get(self_, name);
    }
    void set(rt::Str name, py::handle value) const {
        if (dict_ && !on_class(name)) {
            int r;
            try {
                r = PyDict_SetItem(dict_.ptr(), name.ptr, value.ptr());   // the old value's release may run Python code
            } catch (abi::__forced_unwind&) {
                rt::park_thread();
            }
            if (r < 0) throw py::error_already_set();
            return;
        }
        rt::set(self_, name, value);
    }
    // self.name(*args), the attribute called as it is (an instance attribute holds a plain callable).
    py::object call(rt::Str name, rt::Args_ args) const {
        if (dict_) return rt::call(get(name), args);
        return rt::call_method(self_, name, args);
    }

private:
    // A class attribute of that name (a descriptor the host may have put
    // there) has its say first: the ordinary protocol then.
    bool on_class(rt::Str name) const {
        PyTypeObject* type = Py_TYPE(self_.ptr());
        return name.hint ? !rt::hints::type_lacks(type, name.ptr, name.hint) : _PyType_Lookup(type, name.ptr) != nullptr;
    }
    py::handle self_;
    py::object dict_;   // null: the ordinary attribute protocol
};

}  // namespace op
}  // namespace devices
