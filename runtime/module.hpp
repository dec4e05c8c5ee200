// Loading of a deliverable: the PyInit_<Name> entry point, the rules for loading
// twice or from another interpreter, the module body's imports, and call-time
// access to the module's globals.
#pragma once

#include <pybind11/pybind11.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "runtime/fast.hpp"

namespace py = pybind11;

namespace rt {

// The namespace of the module being loaded; the module body fills it.
class Module {
public:
    // import NAME            -> binds the top package, like the statement
    // import NAME as ALIAS   -> binds the named module itself
    void import(const char* name, const char* alias = nullptr);
    // from NAME import a, b  (each entry is {name} or {name, alias})
    struct Name {
        Name(const char* n) : name(n), alias(n) {}
        Name(const char* n, const char* a) : name(n), alias(a) {}
        const char* name;
        const char* alias;
    };
    void from_import(const char* module, std::initializer_list<Name> names);
    // from NAME import *
    void star_import(const char* module);

    void set(const char* name, py::handle value);
    py::object operator[](const char* name) const;
    const std::string& name() const;
};

using ModuleBody = void (*)(Module&);

// The module definition that PyInit_<Name> returns. `compiled_python` is the
// major.minor of the interpreter headers the deliverable was built with.
PyObject* deliverable_def(const char* name, ModuleBody body, const char* source_file, const char* compiled_python);

// A global of this deliverable's module, looked up now (the host or a test may
// have replaced it since load). Raises NameError like the interpreter when absent.
py::object global(const char* name);

// A name of the builtins module, looked up now.
py::object builtin(const char* name);

}  // namespace rt

#define RT_CAT_(a, b) a##b
#define RT_CAT(a, b) RT_CAT_(a, b)
#define RT_STR_(a) #a
#define RT_STR(a) RT_STR_(a)

#ifndef RT_COMPILED_PYTHON
#define RT_COMPILED_PYTHON RT_STR(PY_MAJOR_VERSION) "." RT_STR(PY_MINOR_VERSION)
#endif

// DELIVERABLE(WindowModule, body) defines PyInit_WindowModule, whose module body is `body`.
#define DELIVERABLE(NAME, BODY)                                                        \
    extern "C" __attribute__((visibility("default"))) PyObject* RT_CAT(PyInit_, NAME)() { \
        return rt::deliverable_def(RT_STR(NAME), BODY, __FILE__, RT_COMPILED_PYTHON);  \
    }
