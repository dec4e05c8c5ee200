// A module for testing the runtime itself without a toolkit, so that every
// interpreter the tests run on loads it: a plain class whose methods do the
// least, or one runtime operation.
#include "runtime/deliverable.hpp"

namespace {

// Built-ins of a faulty C extension: a result with an error set, or null
// without one, in each calling convention the runtime calls in place, and in
// one it leaves to the interpreter.
PyObject* result_with_error(PyObject*, PyObject*) {
    PyErr_SetString(PyExc_ValueError, "left set");
    Py_RETURN_NONE;
}
PyObject* null_without_error(PyObject*, PyObject*) { return nullptr; }
PyObject* result_with_error_fast(PyObject* self, PyObject* const*, Py_ssize_t) { return result_with_error(self, nullptr); }
PyObject* null_without_error_fast(PyObject*, PyObject* const*, Py_ssize_t) { return nullptr; }

PyMethodDef faulty[] = {
    {"result_with_error", result_with_error, METH_O, nullptr},
    {"null_without_error", null_without_error, METH_O, nullptr},
    {"result_with_error_fast", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(result_with_error_fast)),
     METH_FASTCALL, nullptr},
    {"null_without_error_fast", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(null_without_error_fast)),
     METH_FASTCALL, nullptr},
    {"result_with_error_varargs", result_with_error, METH_VARARGS, nullptr},
    {"null_without_error_varargs", null_without_error, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

void body(rt::Module& m) {
    for (PyMethodDef* d = faulty; d->ml_name; ++d) {
        PyObject* f = PyCFunction_NewEx(d, nullptr, nullptr);
        if (!f) throw py::error_already_set();
        m.set(d->ml_name, py::reinterpret_steal<py::object>(f));
    }
    m.set("Plain", rt::ClassBuilder(m.name(), "Plain", rt::builtin("object"))
                       .method("noop", {"self"}, [](py::object) {})
                       .method("echo", {"self", "value"}, [](py::object, py::object value) { return value; })
                       .method("field", {"self"}, [](py::object self) { return rt::get(self, RT_S("x")); })
                       .method("say", {"self", "first", "second"},
                               [](py::object, py::object first, py::object second) { rt::print({first, second}); })
                       .method("call_one", {"self", "f", "arg"},
                               [](py::object, py::object f, py::object arg) { return rt::call_one(f, arg); })
                       .method("call_two", {"self", "f", "first", "second"},
                               [](py::object, py::object f, py::object first, py::object second) {
                                   return rt::call(f, {first, second});
                               })
                       .build());
}

}  // namespace

DELIVERABLE(RtPlain, body)
