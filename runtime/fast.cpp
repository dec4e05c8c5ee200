#include "runtime/fast.hpp"
#include "runtime/output.hpp"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <unordered_map>

#include <vector>

namespace rt {

PyObject* intern(const char* text) {
    PyObject* s = PyUnicode_InternFromString(text);
    if (!s) throw py::error_already_set();
    return s;   // kept for the process
}

Str name(const char* text) {
    static auto* hints = new std::unordered_map<PyObject*, Hint>();   // kept for the process
    PyObject* s = intern(text);
    return Str{s, &(*hints)[s]};
}

PyObject* keyword_names(std::initializer_list<const char*> names) {
    PyObject* t = PyTuple_New(Py_ssize_t(names.size()));
    if (!t) throw py::error_already_set();
    Py_ssize_t i = 0;
    for (const char* n : names) PyTuple_SET_ITEM(t, i++, intern(n));
    return t;   // kept for the process
}

void park_thread() {
    for (;;) pause();
}

namespace detail {

PyObject* unsound_result(PyObject* f, PyObject* result) {
#if PY_VERSION_HEX < 0x030A0000
#define RT_ERROR_WORD "error"
#else
#define RT_ERROR_WORD "exception"
#endif
    if (!result) {
        PyErr_Format(PyExc_SystemError, "%R returned NULL without setting an " RT_ERROR_WORD, f);
        return nullptr;
    }
    // As the interpreter words it: the error set is the new error's cause.
    guarded([&] { Py_DECREF(result); });
    PyObject *type, *value, *trace;
    PyErr_Fetch(&type, &value, &trace);
    PyErr_NormalizeException(&type, &value, &trace);
    if (trace && value) PyException_SetTraceback(value, trace);
    PyErr_Format(PyExc_SystemError, "%R returned a result with an " RT_ERROR_WORD " set", f);
#undef RT_ERROR_WORD
    PyObject *new_type, *new_value, *new_trace;
    PyErr_Fetch(&new_type, &new_value, &new_trace);
    PyErr_NormalizeException(&new_type, &new_value, &new_trace);
    if (new_value && value) {
        Py_INCREF(value);
        PyException_SetCause(new_value, value);   // steals
        Py_INCREF(value);
        PyException_SetContext(new_value, value);   // steals
    }
    PyErr_Restore(new_type, new_value, new_trace);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(trace);
    return nullptr;
}

#if PY_VERSION_HEX < 0x03090000
Depth enter_depth_refused(PyThreadState* ts, int limit) {
    if (ts->recursion_critical || (ts->overflowed && ts->recursion_depth <= limit + 50)) return {ts};
    // Past the 50 extra levels the interpreter gives up the process; this refuses once more.
    --ts->recursion_depth;
    ts->overflowed = 1;
    PyErr_SetString(PyExc_RecursionError, "maximum recursion depth exceeded while calling a Python object");
    return {nullptr};
}
#endif

namespace {

template <typename F> py::object with_stack(py::handle first, Args_ args, F&& call) {
    PyObject* stack[kStack + 2];
    std::unique_ptr<PyObject*[]> heap;   // only for a long argument list
    PyObject** slots = stack;
    if (args.size() + 2 > kStack) {
        heap.reset(new PyObject*[args.size() + 2]);
        slots = heap.get();
    }
    slots[1] = first.ptr();
    std::size_t i = 2;
    for (const Arg& a : args) slots[i++] = a.ptr();
    return py::reinterpret_steal<py::object>(checked([&] { return call(slots); }));
}

Py_ssize_t keyword_count(Kw kw) { return kw.ptr ? PyTuple_GET_SIZE(kw.ptr) : 0; }

}  // namespace

py::object call_other(py::handle f, Args_ args, Kw kw) {
    const std::size_t positional = args.size() - std::size_t(keyword_count(kw));
    return with_stack(f, args, [&](PyObject** slots) {
        return PyObject_Vectorcall(f.ptr(), slots + 2, positional | PY_VECTORCALL_ARGUMENTS_OFFSET, kw.ptr);
    });
}

py::object call_method_other(py::handle o, Str name, Args_ args, Kw kw) {
    const std::size_t positional = args.size() - std::size_t(keyword_count(kw));
    return with_stack(o, args, [&](PyObject** slots) {
        return PyObject_VectorcallMethod(name.ptr, slots + 1, (positional + 1) | PY_VECTORCALL_ARGUMENTS_OFFSET,
                                         kw.ptr);
    });
}

void set_other(py::handle o, Str name, py::handle value) {
    checked_status([&] { return PyObject_SetAttr(o.ptr(), name.ptr, value.ptr()); });
    if (name.hint) hints::after_instance_set(o.ptr(), name.ptr, name.hint);
}

py::object get_other(py::handle o, Str name) {
    return py::reinterpret_steal<py::object>(checked([&] { return PyObject_GetAttr(o.ptr(), name.ptr); }));
}

}  // namespace detail

namespace {

py::object item(py::handle o, py::handle key, Hint* hint) {
    if (PyDict_CheckExact(o.ptr())) {
        PyObject* v = hints::dict_get(o.ptr(), key.ptr(), hint);
        if (v) return py::reinterpret_borrow<py::object>(v);
        if (PyErr_Occurred()) throw py::error_already_set();
        // As dict.__getitem__ raises it: a tuple key goes in wrapped.
        PyObject* arg = PyTuple_Pack(1, key.ptr());
        if (!arg) throw py::error_already_set();
        PyErr_SetObject(PyExc_KeyError, arg);
        Py_DECREF(arg);
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::object>(checked([&] { return PyObject_GetItem(o.ptr(), key.ptr()); }));
}

}  // namespace

py::object item(py::handle o, py::handle key) { return item(o, key, nullptr); }
py::object item(py::handle o, Str key) { return item(o, py::handle(key.ptr), key.hint); }

void set_item(py::handle o, py::handle key, py::handle value) {
    checked_status([&] { return PyObject_SetItem(o.ptr(), key.ptr(), value.ptr()); });
}

namespace {

// Joins exact strs (owned references) into one new str.
py::str join(PyObject* const* parts, std::size_t n) {
    Py_ssize_t length = 0;
    Py_UCS4 max_char = 0;
    for (std::size_t i = 0; i < n; ++i) {
        length += PyUnicode_GET_LENGTH(parts[i]);
        Py_UCS4 m = PyUnicode_MAX_CHAR_VALUE(parts[i]);
        if (m > max_char) max_char = m;
    }
    PyObject* out = PyUnicode_New(length, max_char);
    if (!out) throw py::error_already_set();
    Py_ssize_t at = 0;
    const int kind = PyUnicode_KIND(out);
    char* data = static_cast<char*>(PyUnicode_DATA(out));
    for (std::size_t i = 0; i < n; ++i) {
        const Py_ssize_t len = PyUnicode_GET_LENGTH(parts[i]);
        if (PyUnicode_KIND(parts[i]) == kind) {   // the common case: same width, a plain copy
            std::memcpy(data + at * kind, PyUnicode_DATA(parts[i]), std::size_t(len) * std::size_t(kind));
        } else if (len && PyUnicode_CopyCharacters(out, at, parts[i], 0, len) < 0) {
            Py_DECREF(out);
            throw py::error_already_set();
        }
        at += len;
    }
    return py::reinterpret_steal<py::str>(out);
}

// str() of an exact int that fits a long, written directly (the general
// conversion is built for any size); null for anything else.
PyObject* small_int_text(PyObject* o) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* at = long_digits(o, end);
    if (!at) return nullptr;
    PyObject* text = PyUnicode_New(end - at, 127);
    if (!text) throw py::error_already_set();
    std::memcpy(PyUnicode_DATA(text), at, std::size_t(end - at));
    return text;
}

// Holds the text of each piece for one join.
class Parts {
public:
    explicit Parts(std::size_t n) { if (n > detail::kStack) heap_.resize(n); }
    ~Parts() { for (std::size_t i = 0; i < n_; ++i) Py_DECREF(data()[i]); }
    // The text form, str(o): every text the components make of a value.
    void add_str_of(PyObject* o) {
        PyObject* s;
        if (PyUnicode_CheckExact(o)) {
            Py_INCREF(o);
            s = o;
        } else if (!(s = small_int_text(o))) {
            s = checked([&] { return PyObject_Str(o); });
        }
        data()[n_++] = s;
    }
    // format(o, ""), as an f-string fills a hole.
    void add_format_of(PyObject* o) {
        PyObject* s;
        if (PyUnicode_CheckExact(o)) {
            Py_INCREF(o);
            s = o;
        } else if (!(s = small_int_text(o))) {
            s = checked([&] { return PyObject_Format(o, RT_S("").ptr); });
        }
        data()[n_++] = s;
    }
    py::str joined() const { return join(data(), n_); }

private:
    PyObject** data() { return heap_.empty() ? stack_ : heap_.data(); }
    PyObject* const* data() const { return heap_.empty() ? stack_ : heap_.data(); }
    PyObject* stack_[detail::kStack];
    std::vector<PyObject*> heap_;
    std::size_t n_ = 0;
};

}  // namespace

py::str cat(Args_ pieces) {
    Parts parts(pieces.size());
    for (const Arg& p : pieces) parts.add_str_of(p.ptr());
    return parts.joined();
}

namespace {

// The interpreter's own print, known by its C function, never by the object:
// the host may have put another callable in the builtins under that name.
PyCFunction own_print() {
    static const PyCFunction found = [] {
        PyCFunction f = nullptr;
        PyObject* builtins = PyImport_GetModule(RT_S("builtins").ptr);
        if (PyModuleDef* def = builtins ? PyModule_GetDef(builtins) : nullptr)
            for (PyMethodDef* m = def->m_methods; m && m->ml_name; ++m)
                if (std::strcmp(m->ml_name, "print") == 0) f = m->ml_meth;
        Py_XDECREF(builtins);
        PyErr_Clear();
        return f;
    }();
    return found;
}

}  // namespace

void detail::set_up_error_paths() { own_print(); }

namespace {

bool is_own_print(PyObject* f) {
    const PyCFunction own = own_print();
    return own && PyCFunction_Check(f) && PyCFunction_GET_FUNCTION(f) == own;
}

// sys.stdout, borrowed, found as print finds it: by a name made once, where
// the interpreter offers that.
PyObject* standard_output() {
#if PY_VERSION_HEX < 0x030B0000
    _Py_IDENTIFIER(stdout);
    return _PySys_GetObjectId(&PyId_stdout);
#elif PY_VERSION_HEX < 0x030D0000
    return _PySys_GetAttr(PyThreadState_Get(), RT_S("stdout").ptr);
#else
    return PySys_GetObject("stdout");
#endif
}

}  // namespace

void print(Args_ items) {
    py::object f = builtin(RT_S("print"));
    if (!is_own_print(f.ptr()) || items.size() > detail::kStack) {
        call(f, items);
        return;
    }
    // What print does with its defaults: sys.stdout, or nothing when it is
    // None; each item's str() made once, as print makes it. The line then goes
    // out in one write, so lines from several threads never interleave.
    PyObject* out = standard_output();
    if (!out) {
        if (PyErr_Occurred()) throw py::error_already_set();
        PyErr_SetString(PyExc_RuntimeError, "lost sys.stdout");
        throw py::error_already_set();
    }
    if (out == Py_None) return;
    py::object file = py::reinterpret_borrow<py::object>(out);   // str() or the write may replace sys.stdout
    // The texts str() made, released when the line is out (a plain-text line makes none).
    struct Made {
        PyObject* texts[detail::kStack];
        std::size_t n = 0;
        ~Made() { for (std::size_t i = 0; i < n; ++i) Py_DECREF(texts[i]); }
    } made;
    PyObject* parts[2 * detail::kStack + 1];
    std::size_t n = 0;
    for (const Arg& a : items) {
        if (n) parts[n++] = RT_S(" ").ptr;
        PyObject* text = a.ptr();
        if (!PyUnicode_CheckExact(text)) {
            text = guarded([&] { return PyObject_Str(a.ptr()); });
            if (!text) {
                // print has written what came before, the separator included, when str() fails.
                if (n) {
                    py::error_already_set failed;
                    call_method(file, RT_S("write"), {join(parts, n)});
                    throw failed;
                }
                throw py::error_already_set();
            }
            made.texts[made.n++] = text;
        }
        parts[n++] = text;
    }
    parts[n++] = RT_S("\n").ptr;
    call_method(file, RT_S("write"), {join(parts, n)});
}

Format::Format(const char* pattern, Fill fill) : formatted_(fill == Fill::formatted) {
    std::string text(pattern);
    std::size_t from = 0;
    for (std::size_t hole = text.find("{}"); hole != std::string::npos; hole = text.find("{}", from)) {
        literals_.push_back(intern(text.substr(from, hole - from).c_str()));
        from = hole + 2;
    }
    literals_.push_back(intern(text.substr(from).c_str()));
}

py::str Format::operator()(Args_ values) const {
    if (values.size() + 1 != literals_.size()) throw std::logic_error("format takes another number of values");
    Parts parts(literals_.size() + values.size());
    auto value = values.begin();
    for (std::size_t i = 0; i < literals_.size(); ++i) {
        if (i) {
            if (formatted_)
                parts.add_format_of((value++)->ptr());
            else
                parts.add_str_of((value++)->ptr());
        }
        parts.add_str_of(literals_[i]);
    }
    return parts.joined();
}

std::string utf8(py::handle o) {
    py::object s = py::reinterpret_steal<py::object>(checked([&] { return PyObject_Str(o.ptr()); }));
    py::object bytes = py::reinterpret_steal<py::object>(
        checked([&] { return PyUnicode_AsEncodedString(s.ptr(), "utf-8", "surrogatepass"); }));
    return std::string(PyBytes_AS_STRING(bytes.ptr()), std::size_t(PyBytes_GET_SIZE(bytes.ptr())));
}

bool equals(py::handle a, Str b) {
    if (a.ptr() == b.ptr) return true;
    if (PyUnicode_CheckExact(a.ptr())) {
        // Equal texts have equal length and width (a str is stored at the width of its widest character).
        const Py_ssize_t n = PyUnicode_GET_LENGTH(a.ptr());
        if (n != PyUnicode_GET_LENGTH(b.ptr) || PyUnicode_KIND(a.ptr()) != PyUnicode_KIND(b.ptr)) return false;
        return std::memcmp(PyUnicode_DATA(a.ptr()), PyUnicode_DATA(b.ptr), std::size_t(n) * PyUnicode_KIND(a.ptr())) == 0;
    }
    return checked_status([&] { return PyObject_RichCompareBool(a.ptr(), b.ptr, Py_EQ); }) == 1;
}

}  // namespace rt
