// Component classes made at module execution: C++ functions that bind like
// Python methods (with Python's argument rules), gathered into a namespace and
// handed to the base class's own metaclass, as a class statement would.
#pragma once

#include <pybind11/pybind11.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/fast.hpp"
#include "runtime/signature.hpp"

namespace py = pybind11;

namespace rt {

// One parameter: a name, and a default value for the trailing optional ones.
struct Param {
    Param(const char* n) : name(n) {}
    Param(const char* n, py::object d) : name(n), default_value(std::move(d)), has_default(true) {}
    std::string name;
    py::object default_value;
    bool has_default = false;
};

// `opt("rowCol")` is a parameter defaulting to None.
inline Param opt(const char* name, py::object value = py::none()) { return Param(name, std::move(value)); }

// The arguments of one call, bound to the parameters: borrowed for the call,
// in parameter order, looked up by index (or by name, which compares the
// parameter list's own pointers first).
class Args {
public:
    Args(const std::vector<std::string>* names, PyObject* const* values, std::size_t n)
        : names_(names), values_(values), n_(n) {}
    const py::object& operator[](std::size_t i) const { return as_object(values_[i]); }
    const py::object& operator[](int i) const { return as_object(values_[i]); }
    const py::object& operator[](const char* name) const;
    std::size_t size() const { return n_; }

private:
    // A borrowed pointer seen as an object: py::object is exactly one pointer.
    static const py::object& as_object(PyObject* const& p) { return reinterpret_cast<const py::object&>(p); }
    const std::vector<std::string>* names_;
    PyObject* const* values_;
    std::size_t n_;
};
static_assert(sizeof(py::object) == sizeof(PyObject*), "an object is one pointer");

// A body kept as a value of any callable type (the shared builders pass
// bodies around this way); a method may be given any callable directly.
using Body = std::function<py::object(const Args&)>;

namespace detail {

struct Function;

// The head of every compiled function object: what its call path reads.
struct Callee {
    PyObject_HEAD
    vectorcallfunc vectorcall;                  // the call path made for the body's type
    void* body;                                 // the C++ callable, of that type
    const std::vector<std::string>* names;      // the parameter names, for Args
    Function* fn;                               // the rest: interned names, defaults, texts
};

// Fits a call that is not every argument by position, in the right count,
// into `slots`; false with Python's TypeError set when it does not fit.
bool bind_other(PyObject* self, PyObject* const* args, std::size_t nargs, PyObject* kwnames,
                PyObject** slots) noexcept;

// Inside a catch block: the C++ error being handled as the pending Python error; null.
PyObject* fail() noexcept;

// A compiled function object with the given call path and body (which it then owns).
// `var_keyword` names the ** parameter of a call path that takes further keywords.
py::object new_function(const std::string& qualname, const std::vector<Param>& params, vectorcallfunc entry,
                        void* body, void (*destroy)(void*), const char* doc, const std::string& module,
                        const std::string& var_keyword = "");

// Parameter lists are short; a call binding keywords or defaults uses a stack array.
constexpr std::size_t kMaxParams = 64;

template <typename T> struct arity : arity<decltype(&T::operator())> {};
template <typename R, typename C, typename... A> struct arity<R (C::*)(A...) const> {
    static constexpr std::size_t value = sizeof...(A);
};
template <typename R, typename C, typename... A> struct arity<R (C::*)(A...)> : arity<R (C::*)(A...) const> {};
template <typename R, typename... A> struct arity<R (*)(A...)> {
    static constexpr std::size_t value = sizeof...(A);
};

// A borrowed argument seen as an object: py::object is exactly one pointer.
inline const py::object& as_object(PyObject* const& p) { return reinterpret_cast<const py::object&>(p); }

// The body's result as a new reference; None for a body returning nothing.
template <typename Call> PyObject* result_of(Call&& call) {
    using R = decltype(call());
    if constexpr (std::is_void_v<R>) {
        call();
        Py_RETURN_NONE;
    } else {
        return py::object(call()).release().ptr();
    }
}

template <typename F, std::size_t... I>
PyObject* spread(F& f, PyObject* const* values, std::index_sequence<I...>) {
    return result_of([&]() -> decltype(auto) { return f(as_object(values[I])...); });
}

// The call path of a body taking one object per parameter, N of them: the
// caller's array goes to the body as it is when every argument is given by
// position; anything else is bound first.
template <typename F, std::size_t N>
PyObject* call_spread(PyObject* self, PyObject* const* args, std::size_t nargsf, PyObject* kwnames) {
    auto* callee = reinterpret_cast<Callee*>(self);
    PyObject* slots[N ? N : 1];
    PyObject* const* values = args;
    if (kwnames || std::size_t(PyVectorcall_NARGS(nargsf)) != N) {
        if (!bind_other(self, args, std::size_t(PyVectorcall_NARGS(nargsf)), kwnames, slots)) return nullptr;
        values = slots;
    }
    const Depth depth = enter_depth();   // a method's frame, as the interpreter counts a Python one
    if (!depth) return nullptr;
    PyObject* result;
    try {
        result = spread(*static_cast<F*>(callee->body), values, std::make_index_sequence<N>{});
    } catch (...) {
        result = fail();
    }
    leave_depth(depth);
    return result;
}

// The call path of a body taking the bound arguments as one Args.
template <typename F>
PyObject* call_args(PyObject* self, PyObject* const* args, std::size_t nargsf, PyObject* kwnames) {
    auto* callee = reinterpret_cast<Callee*>(self);
    const std::size_t n = callee->names->size();
    PyObject* slots[kMaxParams];
    PyObject* const* values = args;
    if (kwnames || std::size_t(PyVectorcall_NARGS(nargsf)) != n) {
        if (!bind_other(self, args, std::size_t(PyVectorcall_NARGS(nargsf)), kwnames, slots)) return nullptr;
        values = slots;
    }
    const Depth depth = enter_depth();
    if (!depth) return nullptr;
    PyObject* result;
    try {
        const Args a(callee->names, values, n);
        result = result_of([&]() -> decltype(auto) { return (*static_cast<F*>(callee->body))(a); });
    } catch (...) {
        result = fail();
    }
    leave_depth(depth);
    return result;
}

// Bodies are written either as f(const Args&) or as f(self, arg1, ...) with
// one object per parameter.
template <typename F>
py::object make(const std::string& qualname, const std::vector<Param>& params, F body, const char* doc,
                const std::string& module) {
    vectorcallfunc entry;
    if constexpr (std::is_invocable_v<F&, const Args&>) {
        entry = &call_args<F>;
    } else {
        constexpr std::size_t n = arity<F>::value;
        if (n != params.size())
            throw std::logic_error("method body takes a different number of arguments than its parameters");
        entry = &call_spread<F, n>;
    }
    return new_function(qualname, params, entry, new F(std::move(body)),
                        [](void* p) { delete static_cast<F*>(p); }, doc, module);
}

}  // namespace detail

// A callable object with the given signature, calling `body` through a call
// path made for its type; `doc` null means no documentation text.
template <typename F>
py::object make_function(const std::string& qualname, const std::vector<Param>& params, F body,
                         const char* doc = nullptr, const std::string& module = "") {
    return detail::make(qualname, params, std::move(body), doc, module);
}

// Builds a class: `ClassBuilder(m, "Screen", QMainWindow).attr(...).method(...).build()`.
class ClassBuilder {
public:
    ClassBuilder(const std::string& module_name, const std::string& name, py::object base);

    ClassBuilder& attr(const char* name, py::object value);

    template <typename F>
    ClassBuilder& method(const char* name, std::initializer_list<Param> params, F body, const char* doc = nullptr) {
        return add_method(name, make_function(name_ + "." + name, params, std::move(body), doc, module_));
    }

    // Makes the class with the base's metaclass, as a class statement does.
    py::object build();

private:
    ClassBuilder& add_method(const char* name, py::object fn);
    std::string name_;
    std::string module_;
    py::object base_;
    py::dict namespace_;
    std::vector<py::object> functions_;
};

// super(cls, self): the next class after `cls` in the object's method order.
py::object super(py::handle cls, py::handle self);

// super() inside a method, as a class statement has it: the class the method
// was built into (its __class__), whatever the module's global of that name is now.
py::object super(py::handle self);

// The class built here that self is an instance of.
py::handle defining_class(py::handle self);

// Whether self.<name> still finds what its class was built
// with (its own method, or the base class's): no subclass or patch of the
// class overrides it and no instance attribute shadows it. Fast paths that
// skip a call by name are taken only then.
bool as_built(py::handle self, Str name);
bool as_built(py::handle self, std::initializer_list<Str> names);

// Whether the object's own namespace (its __dict__) holds the name.
bool on_instance(py::handle self, Str name);

}  // namespace rt
