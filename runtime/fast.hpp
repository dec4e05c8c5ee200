// The fast forms every operation is written in: names interned once per call
// site, calls through vectorcall with the arguments on the stack, texts joined
// without temporary lists. Nothing looked up is cached: attributes, methods
// and globals are read at call time, so host overrides and test substitutes
// take effect and errors are the interpreter's own. A call site remembers only
// where its name was found (hints.hpp).
//
// Evaluation order: the items of a braced list {a, b, c} are evaluated left to
// right, as Python evaluates arguments; separate C++ function arguments are
// not. Read host-visible state into locals, or inside one braced list.
#pragma once

#include <pybind11/pybind11.h>

#include <cxxabi.h>

#include <initializer_list>
#include <string>

#include "runtime/compat.hpp"
#include "runtime/hints.hpp"

namespace py = pybind11;

#if PY_VERSION_HEX >= 0x030B0000
// Exported by the interpreter; declared only in its internal headers.
extern "C" int _Py_CheckRecursiveCall(PyThreadState* tstate, const char* where);
#endif

namespace rt {

// ---- Names ---------------------------------------------------------------

// An interned str kept for the process. Made by RT_S("text") once per call site.
// With it, where the name was last found (see hints.hpp).
struct Str {
    PyObject* ptr;
    Hint* hint = nullptr;
    operator py::handle() const { return ptr; }
};

// A tuple of interned keyword names, made by RT_KW("a", "b") once per call site.
struct Kw {
    PyObject* ptr;
};

PyObject* intern(const char* text);
PyObject* keyword_names(std::initializer_list<const char*> names);

// A name known only at run time (a parameterised attribute name), interned and
// kept for the process, with one hint per name however often it is asked for.
Str name(const char* text);

#define RT_S(text)                                              \
    ([]() -> ::rt::Str {                                        \
        static ::rt::Hint hint;                                 \
        static PyObject* const s = ::rt::intern(text);          \
        return ::rt::Str{s, &hint};                             \
    }())
#define RT_KW(...) \
    (::rt::Kw{[]() -> PyObject* { static PyObject* const k = ::rt::keyword_names({__VA_ARGS__}); return k; }()})

// ---- Digits ------------------------------------------------------------------

// str() of an exact int that fits a C long, written backwards so that it ends
// just before `end` (24 places are enough); the first character, or null for
// any other value.
template <typename Char> Char* long_digits(PyObject* o, Char* end) {
    if (!PyLong_CheckExact(o)) return nullptr;
    int overflow = 0;
    const long v = PyLong_AsLongAndOverflow(o, &overflow);
    if (overflow || (v == -1 && PyErr_Occurred())) {
        PyErr_Clear();
        return nullptr;
    }
    Char* at = end;
    unsigned long u = v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    do {
        *--at = Char('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0) *--at = Char('-');
    return at;
}

// ---- Exit safety -----------------------------------------------------------

// At interpreter exit a daemon thread that asks for the interpreter lock is
// ended by a forced unwind. Unwinding our frames would release references
// without the lock, so the thread stops where it stands instead, as a C
// extension's frames would. The process is exiting; nothing waits for it.
[[noreturn]] void park_thread();

// Runs one C-API step that may run Python code, its answer as it is.
template <typename F> auto guarded(F&& step) -> decltype(step()) {
    try {
        return step();
    } catch (abi::__forced_unwind&) {
        park_thread();
    }
}

// The same for a step answering an object; a null result raises the pending
// Python error.
template <typename F> PyObject* checked(F&& step) {
    PyObject* result = guarded(step);
    if (!result) throw py::error_already_set();
    return result;
}

// The same for a step answering a status; a negative one raises.
template <typename F> int checked_status(F&& step) {
    const int r = guarded(step);
    if (r < 0) throw py::error_already_set();
    return r;
}

// ---- Arguments ---------------------------------------------------------------

// One argument of a call: a borrowed object, or a small value made into one.
class Arg {
public:
    Arg(py::handle h) : ptr_(h.ptr()) {}
    Arg(const py::object& o) : ptr_(o.ptr()) {}
    Arg(Str s) : ptr_(s.ptr) {}
    Arg(bool v) : ptr_(v ? Py_True : Py_False) {}
    Arg(int v) : owned_(py::reinterpret_steal<py::object>(PyLong_FromLong(v))), ptr_(owned_.ptr()) { check(); }
    Arg(long v) : owned_(py::reinterpret_steal<py::object>(PyLong_FromLong(v))), ptr_(owned_.ptr()) { check(); }
    Arg(double v) : owned_(py::reinterpret_steal<py::object>(PyFloat_FromDouble(v))), ptr_(owned_.ptr()) { check(); }
    Arg(const char* text)
        : owned_(py::reinterpret_steal<py::object>(PyUnicode_FromString(text))), ptr_(owned_.ptr()) { check(); }
    Arg(const std::string& text)
        : owned_(py::reinterpret_steal<py::object>(PyUnicode_FromStringAndSize(text.data(), Py_ssize_t(text.size())))),
          ptr_(owned_.ptr()) { check(); }
    PyObject* ptr() const { return ptr_; }

private:
    void check() const { if (!ptr_) throw py::error_already_set(); }
    py::object owned_;
    PyObject* ptr_;
};

using Args_ = std::initializer_list<Arg>;

// ---- Calls -------------------------------------------------------------------

namespace detail {
// Arguments go on the stack with one free slot in front, so the callee may
// borrow it (PY_VECTORCALL_ARGUMENTS_OFFSET).
constexpr std::size_t kStack = 24;
py::object call_other(py::handle f, Args_ args, Kw kw);
py::object call_method_other(py::handle o, Str name, Args_ args, Kw kw);

// ---- Recursion depth ---------------------------------------------------------

// One level of the interpreter's C recursion count, taken for one step that
// nothing else counts: the entry of a compiled method, and the in-place call
// of a built-in C function. Taken inline from the thread state, as the
// interpreter's own inline check takes it; only the refusal calls in. So any
// cycle of compiled methods, built-ins and slots ends in RecursionError.
struct Depth {
    PyThreadState* ts;   // null: refused, RecursionError set
    explicit operator bool() const { return ts != nullptr; }
};
#if PY_VERSION_HEX >= 0x030B0000
RT_HOT Depth enter_depth() {
    PyThreadState* ts = PyThreadState_Get();
#if PY_VERSION_HEX >= 0x030D0000
    if (ts->c_recursion_remaining-- < 0 && _Py_CheckRecursiveCall(ts, " while calling a Python object")) return {nullptr};
#elif PY_VERSION_HEX >= 0x030C0000
    if (ts->c_recursion_remaining-- <= 0 && _Py_CheckRecursiveCall(ts, " while calling a Python object")) return {nullptr};
#else
    if (ts->recursion_remaining-- <= 0 && _Py_CheckRecursiveCall(ts, " while calling a Python object")) return {nullptr};
#endif
    return {ts};
}
RT_HOT void leave_depth(Depth d) {
#if PY_VERSION_HEX >= 0x030C0000
    ++d.ts->c_recursion_remaining;
#else
    ++d.ts->recursion_remaining;
#endif
}
// Whether an error is set, read from the thread state.
RT_HOT bool error_set(PyThreadState* ts) {
#if PY_VERSION_HEX >= 0x030C0000
    return ts->current_exception != nullptr;
#else
    return ts->curexc_type != nullptr;
#endif
}
#elif PY_VERSION_HEX >= 0x03090000
RT_HOT Depth enter_depth() {
    if (Py_EnterRecursiveCall(" while calling a Python object")) return {nullptr};
    return {PyThreadState_Get()};
}
RT_HOT void leave_depth(Depth) { Py_LeaveRecursiveCall(); }
#else
// 3.8's macros call a function whose parameters changed in 3.9, and Debian 11
// loads the 3.8 build into 3.9: the same count, its fields laid out alike in
// both, with the limit asked for by a function both have.
Depth enter_depth_refused(PyThreadState* ts, int limit);
RT_HOT Depth enter_depth() {
    PyThreadState* ts = PyThreadState_Get();
    if (++ts->recursion_depth > Py_GetRecursionLimit()) return enter_depth_refused(ts, Py_GetRecursionLimit());
    return {ts};
}
RT_HOT void leave_depth(Depth d) {
    const int limit = Py_GetRecursionLimit();
    if (--d.ts->recursion_depth < (limit > 200 ? limit - 50 : 3 * (limit >> 2))) d.ts->overflowed = 0;
}
#endif

// The interpreter's check of a C function's result: a result with an error
// set, or null without one, becomes SystemError. Null.
PyObject* unsound_result(PyObject* f, PyObject* result);

// A built-in function taking one object, or an argument array, is called as
// the interpreter's own specialised call of an argument array calls it: its C
// function directly, without a trip through vectorcall, with one level of the
// recursion count and the interpreter's check of its result. False, with
// nothing done, for anything else; every call before 3.11 goes through
// vectorcall (whose built-ins count and check alike).
RT_HOT bool call_builtin(PyObject* f, PyObject* const* args, std::size_t n, PyObject** result) {
#if PY_VERSION_HEX >= 0x030B0000
    if (!PyCFunction_CheckExact(f)) return false;
    const int flags = PyCFunction_GET_FLAGS(f) & ~METH_COEXIST;   // that flag only places a type's method
    const bool one = flags == METH_O && n == 1;
    if (!one && flags != METH_FASTCALL) return false;
    const Depth depth = enter_depth();
    if (!depth) {
        *result = nullptr;
        return true;
    }
    if (one) {
        *result = PyCFunction_GET_FUNCTION(f)(PyCFunction_GET_SELF(f), args[0]);
    } else {
        auto fast = reinterpret_cast<_PyCFunctionFast>(reinterpret_cast<void (*)(void)>(PyCFunction_GET_FUNCTION(f)));
        *result = fast(PyCFunction_GET_SELF(f), args, Py_ssize_t(n));
    }
    leave_depth(depth);
    if (!*result != error_set(depth.ts)) *result = unsound_result(f, *result);
    return true;
#else
    (void)f, (void)args, (void)n, (void)result;
    return false;
#endif
}

// At module load: what an error path uses, set up before any error (see module.cpp).
void set_up_error_paths();

// f(*args) for args[0..n) with a free slot before them; the new reference, or
// null with the error set.
RT_HOT PyObject* vectorcall(PyObject* f, PyObject* const* args, std::size_t n) {
    PyObject* result;
    if (call_builtin(f, args, n, &result)) return result;
    return PyObject_Vectorcall(f, args, n | PY_VECTORCALL_ARGUMENTS_OFFSET, nullptr);
}
}  // namespace detail

// f(*args); with `kw`, the last len(kw) arguments are passed by those names.
inline py::object call(py::handle f, Args_ args = {}, Kw kw = {nullptr}) {
    if (kw.ptr || args.size() > detail::kStack) return detail::call_other(f, args, kw);
    PyObject* stack[detail::kStack + 1];
    std::size_t i = 1;
    for (const Arg& a : args) stack[i++] = a.ptr();
    return py::reinterpret_steal<py::object>(checked([&] { return detail::vectorcall(f.ptr(), stack + 1, args.size()); }));
}

// f(arg): the one-argument call of the hottest reads, made in place.
RT_HOT py::object call_one(py::handle f, py::handle arg) {
    PyObject* stack[2] = {nullptr, arg.ptr()};
    return py::reinterpret_steal<py::object>(checked([&] { return detail::vectorcall(f.ptr(), stack + 1, 1); }));
}

// o.name(*args) without a bound-method object; the method is looked up at the call.
inline py::object call_method(py::handle o, Str name, Args_ args = {}, Kw kw = {nullptr}) {
    if (kw.ptr || args.size() > detail::kStack) return detail::call_method_other(o, name, args, kw);
    PyObject* stack[detail::kStack + 2];
    stack[1] = o.ptr();
    std::size_t i = 2;
    for (const Arg& a : args) stack[i++] = a.ptr();
    return py::reinterpret_steal<py::object>(checked([&] {
        return PyObject_VectorcallMethod(name.ptr, stack + 1, (args.size() + 1) | PY_VECTORCALL_ARGUMENTS_OFFSET,
                                         nullptr);
    }));
}

// ---- Attributes, items, globals ----------------------------------------------------

// A plain module answers from its namespace directly when the module type
// itself has nothing of that name (it then could not answer otherwise). The
// module type's own names all start with an underscore, and a built-in type
// takes no new ones.
RT_HOT bool on_module_type(Str name) {
    if (name.hint && name.hint->module_type >= 0) return name.hint->module_type;
    const bool on = (PyUnicode_GET_LENGTH(name.ptr) == 0 || PyUnicode_READ_CHAR(name.ptr, 0) == '_') &&
                    _PyType_Lookup(&PyModule_Type, name.ptr);
    if (name.hint) name.hint->module_type = on;
    return on;
}

RT_HOT PyObject* module_attribute(PyObject* o, Str name) {
    if (Py_TYPE(o) != &PyModule_Type || on_module_type(name)) return nullptr;
    PyObject* value = hints::dict_get(hints::module_dict(o), name.ptr, name.hint);
    if (!value && PyErr_Occurred()) throw py::error_already_set();
    return value;
}

namespace detail {
py::object get_other(py::handle o, Str name);
}

RT_HOT py::object get(py::handle o, Str name) {
    if (PyObject* value = module_attribute(o.ptr(), name)) return py::reinterpret_borrow<py::object>(value);
    if (PyObject* value = hints::instance_attribute(o.ptr(), name.ptr, name.hint))
        return py::reinterpret_borrow<py::object>(value);
    return detail::get_other(o, name);
}
namespace detail {
void set_other(py::handle o, Str name, py::handle value);
}
RT_HOT void set(py::handle o, Str name, py::handle value) {
    if (PyObject* old = hints::replace_instance_attribute(o.ptr(), name.ptr, value.ptr(), name.hint)) {
        guarded([&] { Py_DECREF(old); });   // its release may run Python code
        return;
    }
    if (PyObject* dict = value ? hints::own_dict_for_set(o.ptr(), name.hint) : nullptr) {
        // The old value's release may run Python code, even code that replaces this dict.
        py::object held = py::reinterpret_borrow<py::object>(dict);
        checked_status([&] { return PyDict_SetItem(dict, name.ptr, value.ptr()); });
        return;
    }
    detail::set_other(o, name, value);
}

// o[key]; a plain dict answers directly, anything else through its own __getitem__.
py::object item(py::handle o, py::handle key);
py::object item(py::handle o, Str key);
void set_item(py::handle o, py::handle key, py::handle value);

// A global of this deliverable's module, or a builtin, looked up now; NameError when absent.
namespace detail {
extern PyObject* globals;   // the module's namespace, from its creation on
py::object global_other(Str name);
}  // namespace detail
RT_HOT py::object global(Str name) {
    if (detail::globals)
        if (PyObject* value = hints::dict_get(detail::globals, name.ptr, name.hint))
            return py::reinterpret_borrow<py::object>(value);
    return detail::global_other(name);
}
py::object builtin(Str name);

// ---- Texts -----------------------------------------------------------------------

// "".join(str(p) for p in pieces), without a list.
py::str cat(Args_ pieces);

// A text with "{}" holes, split once: kRule({a, b}) puts each value in as its
// text form, str(value), as cat() does. A text the host's own str.format would
// fill is made with Fill::formatted (format(value, ""), which differs where a
// value's __format__ differs from its __str__, and for an IntEnum before 3.11).
class Format {
public:
    enum class Fill { text, formatted };
    explicit Format(const char* pattern, Fill fill = Fill::text);
    py::str operator()(Args_ values) const;

private:
    std::vector<PyObject*> literals_;   // one more than the holes; interned, kept for the process
    bool formatted_;
};

// str(o) as UTF-8 for C++ logic; lone surrogates are kept as their bytes so no
// host text makes this fail.
std::string utf8(py::handle o);

// `a == b` with the interpreter's semantics (an exact str compared with an
// interned name is a pointer or memory compare).
bool equals(py::handle a, Str b);

}  // namespace rt
