// Small shims so one code path builds for every supported interpreter,
// CPython 3.8 (the target) to 3.13.
#pragma once

#include <Python.h>

#if PY_VERSION_HEX < 0x03090000
#ifndef Py_TPFLAGS_HAVE_VECTORCALL
#define Py_TPFLAGS_HAVE_VECTORCALL _Py_TPFLAGS_HAVE_VECTORCALL
#endif

// 3.8's own _PyObject_Vectorcall is inline and names _PyObject_MakeTpCall and
// _Py_CheckFunctionResult, whose parameters changed in 3.9: a module built for
// 3.8 names neither, so it still calls correctly on a newer interpreter.
namespace rt {
namespace detail {
PyObject* unsound_result(PyObject* f, PyObject* result);   // fast.cpp
}
}  // namespace rt
static inline PyObject* PyObject_Vectorcall(PyObject* callable, PyObject* const* args, size_t nargsf,
                                            PyObject* kwnames) {
    if (vectorcallfunc f = _PyVectorcall_Function(callable)) {
        // Checked as 3.8's own form checks it: a result with an error set, or
        // null without one, is the callable's SystemError.
        PyObject* result = f(callable, args, nargsf, kwnames);
        if ((result == nullptr) != (PyErr_Occurred() != nullptr)) result = rt::detail::unsound_result(callable, result);
        return result;
    }
    const Py_ssize_t nargs = PyVectorcall_NARGS(nargsf);
    const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    PyObject* tuple = PyTuple_New(nargs);
    if (!tuple) return nullptr;
    for (Py_ssize_t i = 0; i < nargs; ++i) {
        Py_INCREF(args[i]);
        PyTuple_SET_ITEM(tuple, i, args[i]);
    }
    PyObject* dict = nullptr;
    if (nkw) {
        dict = PyDict_New();
        for (Py_ssize_t i = 0; dict && i < nkw; ++i)
            if (PyDict_SetItem(dict, PyTuple_GET_ITEM(kwnames, i), args[nargs + i]) < 0) Py_CLEAR(dict);
        if (!dict) {
            Py_DECREF(tuple);
            return nullptr;
        }
    }
    PyObject* result = PyObject_Call(callable, tuple, dict);
    Py_DECREF(tuple);
    Py_XDECREF(dict);
    return result;
}

static inline PyInterpreterState* PyInterpreterState_Get(void) { return PyThreadState_Get()->interp; }
#endif

#if PY_VERSION_HEX < 0x030a0000
// Before 3.10 the method call is built from the attribute and a call, so a
// module built for 3.8 or 3.9 names no function the other lacks.
#define PyObject_VectorcallMethod rt_PyObject_VectorcallMethod
static inline PyObject* rt_PyObject_VectorcallMethod(PyObject* name, PyObject* const* args, size_t nargsf,
                                                     PyObject* kwnames) {
    PyObject* method = PyObject_GetAttr(args[0], name);
    if (!method) return nullptr;
    const Py_ssize_t nargs = PyVectorcall_NARGS(nargsf);
    PyObject* result = PyObject_Vectorcall(method, args + 1, (nargs - 1) | PY_VECTORCALL_ARGUMENTS_OFFSET, kwnames);
    Py_DECREF(method);
    return result;
}
#endif


namespace rt {

// The running interpreter's major.minor as 0xMMmm, read once.
inline unsigned running_python() {
    static const unsigned version = [] {
        unsigned major = 0, minor = 0;
        const char* v = Py_GetVersion();
        while (*v >= '0' && *v <= '9') major = major * 10 + unsigned(*v++ - '0');
        if (*v == '.') ++v;
        while (*v >= '0' && *v <= '9') minor = minor * 10 + unsigned(*v++ - '0');
        return (major << 8) | minor;
    }();
    return version;
}

}  // namespace rt
