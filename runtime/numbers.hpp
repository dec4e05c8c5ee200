// Python's arithmetic operators. Plain floats, and ints a double holds
// exactly, are computed in C with the result the interpreter gives; anything
// else goes to the interpreter's own operator (and its own errors).
#pragma once

#include <pybind11/pybind11.h>

#include "runtime/fast.hpp"

namespace py = pybind11;

namespace rt {

namespace detail {
// The value of an exact float, or of an exact int within 2**53.
inline bool plain_number(PyObject* o, double& out) {
    if (PyFloat_CheckExact(o)) {
        out = PyFloat_AS_DOUBLE(o);
        return true;
    }
    if (PyLong_CheckExact(o)) {
        int overflow = 0;
        const long long v = PyLong_AsLongLongAndOverflow(o, &overflow);
        if (overflow || v > (1LL << 53) || v < -(1LL << 53)) return false;
        out = double(v);
        return true;
    }
    return false;
}

// Whether a float comes out of the operation (an int with an int stays an int).
inline bool gives_float(PyObject* a, PyObject* b) { return PyFloat_CheckExact(a) || PyFloat_CheckExact(b); }

template <typename Fast, typename Slow> py::object arithmetic(py::handle a, py::handle b, bool float_result, Fast fast,
                                                              Slow slow) {
    double x, y;
    if (float_result && plain_number(a.ptr(), x) && plain_number(b.ptr(), y)) {
        double r;
        if (fast(x, y, r)) {
            PyObject* o = PyFloat_FromDouble(r);
            if (!o) throw py::error_already_set();
            return py::reinterpret_steal<py::object>(o);
        }
    }
    return py::reinterpret_steal<py::object>(checked([&] { return slow(a.ptr(), b.ptr()); }));
}
}  // namespace detail

inline py::object add(py::handle a, py::handle b) {
    return detail::arithmetic(a, b, detail::gives_float(a.ptr(), b.ptr()),
                              [](double x, double y, double& r) { r = x + y; return true; }, PyNumber_Add);
}
inline py::object sub(py::handle a, py::handle b) {
    return detail::arithmetic(a, b, detail::gives_float(a.ptr(), b.ptr()),
                              [](double x, double y, double& r) { r = x - y; return true; }, PyNumber_Subtract);
}
inline py::object mul(py::handle a, py::handle b) {
    return detail::arithmetic(a, b, detail::gives_float(a.ptr(), b.ptr()),
                              [](double x, double y, double& r) { r = x * y; return true; }, PyNumber_Multiply);
}
// a / b: always a float; a zero divisor goes to the interpreter for its ZeroDivisionError.
inline py::object div(py::handle a, py::handle b) {
    return detail::arithmetic(a, b, true,
                              [](double x, double y, double& r) {
                                  if (y == 0.0) return false;
                                  r = x / y;
                                  return true;
                              },
                              PyNumber_TrueDivide);
}

}  // namespace rt
