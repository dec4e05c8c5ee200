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

using Body = std::function<py::object(const Args&)>;

// A callable object with the given signature; `doc` null means no documentation text.
py::object make_function(const std::string& qualname, const std::vector<Param>& params, Body body,
                         const char* doc = nullptr, const std::string& module = "");

namespace detail {
template <typename T> struct arity : arity<decltype(&T::operator())> {};
template <typename R, typename C, typename... A> struct arity<R (C::*)(A...) const> {
    static constexpr std::size_t value = sizeof...(A);
    using result = R;
};
template <typename R, typename C, typename... A> struct arity<R (C::*)(A...)> : arity<R (C::*)(A...) const> {};
template <typename R, typename... A> struct arity<R (*)(A...)> {
    static constexpr std::size_t value = sizeof...(A);
    using result = R;
};

template <typename F, std::size_t... I>
py::object call_spread(F& f, const Args& a, std::index_sequence<I...>) {
    using R = typename arity<F>::result;
    if constexpr (std::is_void_v<R>) {
        f(a[I]...);
        return py::none();
    } else {
        return py::object(f(a[I]...));
    }
}

// Bodies are written either as f(const Args&) or as f(self, arg1, ...) with
// one py::object per parameter.
template <typename F> Body wrap(F f, std::size_t nparams) {
    if constexpr (std::is_invocable_v<F, const Args&>) {
        using R = std::invoke_result_t<F, const Args&>;
        if constexpr (std::is_void_v<R>)
            return [f](const Args& a) mutable { f(a); return py::object(py::none()); };
        else
            return [f](const Args& a) mutable { return py::object(f(a)); };
    } else {
        constexpr std::size_t n = arity<F>::value;
        if (n != nparams) throw std::logic_error("method body takes a different number of arguments than its parameters");
        return [f](const Args& a) mutable { return call_spread(f, a, std::make_index_sequence<n>{}); };
    }
}
}  // namespace detail

// Builds a class: `ClassBuilder(m, "Screen", QMainWindow).attr(...).method(...).build()`.
class ClassBuilder {
public:
    ClassBuilder(const std::string& module_name, const std::string& name, py::object base);

    ClassBuilder& attr(const char* name, py::object value);

    template <typename F>
    ClassBuilder& method(const char* name, std::initializer_list<Param> params, F body, const char* doc = nullptr) {
        std::vector<Param> list(params);
        return add_method(name, list, detail::wrap(std::move(body), list.size()), doc);
    }

    // Makes the class with the base's metaclass, as a class statement does.
    py::object build();

private:
    ClassBuilder& add_method(const char* name, const std::vector<Param>& params, Body body, const char* doc);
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

}  // namespace rt
