/*
 * Implements the property protocol shared by Tk widget components, plus two call helpers. Settings
 * live in the instance's `properties` dictionary. A name containing "/" is split at every slash
 * and walked through nested dictionaries; the first piece goes to process_set_property as the name
 * and the last piece as the sub-property. Other names are stored whole. process_set_property then
 * writes the value to the "__" attribute of that name, or into that attribute's dictionary for a
 * sub-property. kwargs_method builds a vectorcall function that binds named parameters, gathers
 * the remaining keywords into a dict and fills defaults. move_item calls the Tcl coords command
 * directly only while toolkit_method confirms tkinter's own coords is in effect.
 */
#include "tk/tk_widget.hpp"

#include <memory>
#include <string>

#include "runtime/classes.hpp"
#include "runtime/compat.hpp"
#include "runtime/errors.hpp"
#include "runtime/fast.hpp"
#include "runtime/pyops.hpp"
#include "runtime/signature.hpp"

namespace tk {
namespace {

py::object properties(py::handle self) { return rt::get(self, RT_S("properties")); }

bool is_path(py::handle name) {
    if (PyUnicode_Check(name.ptr())) {
        // For a str, PyUnicode_FindChar returns -1 when there is no slash and -2 on error.
        Py_ssize_t at = PyUnicode_FindChar(name.ptr(), '/', 0, PyUnicode_GET_LENGTH(name.ptr()), 1);
        if (at == -2) throw py::error_already_set();
        return at >= 0;
    }
    // `"/" in name` with the interpreter's own error for a name that holds no text.
    int r = PySequence_Contains(name.ptr(), py::str("/").ptr());
    if (r < 0) throw py::error_already_set();
    return r == 1;
}

py::list split(py::handle name) {
    // A maxsplit of -1 splits at every slash, so "a/b/c" gives ["a", "b", "c"].
    return py::reinterpret_steal<py::list>(rt::checked([&] { return PyUnicode_Split(name.ptr(), RT_S("/").ptr, -1); }));
}

// The dictionary that holds the last piece: properties[first][p1]...[p(n-2)].
py::object walk(py::handle self, const py::list& pieces) {
    py::object entry = rt::item(properties(self), pieces[0]);
    // With ["a", "b", "c"] this yields properties["a"]["b"], the holder of "c"; with two pieces
    // the loop does not run and the holder is properties["a"].
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) entry = rt::item(entry, pieces[i]);
    return entry;
}

void raise_exception(py::handle text) {
    PyErr_SetObject(PyExc_Exception, text.ptr());
    throw py::error_already_set();
}

void process_step(py::handle self, py::handle name, py::handle value, py::handle sub_property) {
    rt::call_method(self, RT_S("process_set_property"), {name, value, sub_property});
}

}  // namespace

bool set_id_or_path(py::handle self, py::handle name, py::handle value) {
    // "id" is accepted and dropped: nothing is stored and no process step runs.
    if (rt::equals(name, RT_S("id"))) return true;
    if (!is_path(name)) return false;
    py::list pieces = split(name);
    py::object holder = walk(self, pieces);
    py::object last = pieces[pieces.size() - 1];
    rt::set_item(holder, last, value);
    // Middle pieces are not passed on: "a/b/c" reaches process_set_property as ("a", value, "c").
    process_step(self, pieces[0], value, last);
    return true;
}

void set_generic(py::handle self, py::handle name, py::handle value) {
    rt::set_item(properties(self), name, value);
    // A None sub_property sends process_set_property down its plain-attribute branch.
    process_step(self, name, value, py::none());
}

bool get_path(py::handle self, py::handle name, py::object& out) {
    if (!is_path(name)) return false;
    py::list pieces = split(name);
    out = rt::item(walk(self, pieces), pieces[pieces.size() - 1]);
    return true;
}

py::object get_generic(py::handle self, py::handle name) { return rt::item(properties(self), name); }

void widget_set_property(py::object self, py::object name, py::object value) {
    if (!set_id_or_path(self, name, value)) set_generic(self, name, value);
}

py::object widget_get_property(py::object self, py::object name) {
    py::object out;
    if (get_path(self, name, out)) return out;
    return get_generic(self, name);
}

void process_set_property(py::object self, py::object name, py::object value, py::object sub_property) {
    static const rt::Format kAttribute("__{}");
    py::str attribute = kAttribute({name});
    // Only a truthy sub_property takes the dictionary branch; a falsy one is handled like a plain
    // name.
    if (rt::truthy(sub_property)) {
        PyObject* held = PyObject_GetAttr(self.ptr(), attribute.ptr());
        // A missing "__" attribute and one that holds no dict both end in the sub-property error;
        // lookup errors other than AttributeError propagate.
        if (!held) {
            if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw py::error_already_set();
            PyErr_Clear();
        } else {
            py::object group = py::reinterpret_steal<py::object>(held);
            if (PyDict_Check(group.ptr())) {
                rt::set_item(group, sub_property, value);
                return;
            }
        }
        static const rt::Format kNoSub("Sub-property {} is not supported for property {}");
        raise_exception(kNoSub({sub_property, name}));
    }
    // PyObject_HasAttr suppresses errors, so an attribute whose lookup raises counts as
    // unsupported here.
    int has = PyObject_HasAttr(self.ptr(), attribute.ptr());
    if (has) {
        rt::setattr(self, attribute, value);
        return;
    }
    static const rt::Format kNo("Property {} is not supported");
    raise_exception(kNo({name}));
}

// ---- Methods with **options ------------------------------------------------------

namespace {

struct KwMethod {
    // The sig, names and defaults fields follow the params order; defaults holds only the values
    // of parameters that have one.
    rt::Signature sig;               // qualname worded as the running interpreter words errors
    std::vector<py::object> names;   // interned parameter names
    std::vector<py::object> defaults;
    KwBody body;
};

void set_type_error(const std::string& text) {
    // If decoding fails, the decode error stays set in place of the TypeError, and the caller
    // still returns null.
    PyObject* message = PyUnicode_DecodeUTF8(text.data(), Py_ssize_t(text.size()), "surrogatepass");
    if (!message) return;
    PyErr_SetObject(PyExc_TypeError, message);
    Py_DECREF(message);
}

PyObject* call_kw_method(PyObject* self, PyObject* const* args, std::size_t nargsf, PyObject* kwnames) {
    auto* m = static_cast<KwMethod*>(reinterpret_cast<rt::detail::Callee*>(self)->body);
    try {
        const std::size_t total = m->names.size();
        const std::size_t nargs = std::size_t(PyVectorcall_NARGS(nargsf));
        std::vector<py::object> bound(total);
        // Positionals beyond the named parameters are not stored here; the count goes to bind_call
        // along with the matched keyword names.
        for (std::size_t i = 0; i < nargs && i < total; ++i) bound[i] = py::reinterpret_borrow<py::object>(args[i]);
        py::dict options;
        std::vector<std::string> matched;
        const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
        for (Py_ssize_t k = 0; k < nkw; ++k) {
            PyObject* key = PyTuple_GET_ITEM(kwnames, k);
            PyObject* value = args[nargs + std::size_t(k)];
            std::size_t i = 0;
            while (i < total && PyUnicode_Compare(m->names[i].ptr(), key) != 0) ++i;
            // PyUnicode_Compare reports an error by returning -1 with an exception set, and this
            // is checked once after the scan.
            if (PyErr_Occurred()) throw py::error_already_set();
            if (i == total) {
                rt::set_item(options, key, value);
                continue;
            }
            matched.push_back(rt::utf8(key));
            // When a keyword repeats a positional, the positional value stays in `bound`, and the
            // clash is left to bind_call.
            if (!bound[i]) bound[i] = py::reinterpret_borrow<py::object>(value);
        }
        rt::Binding b = rt::bind_call(m->sig, nargs, matched);
        if (!b.ok()) {
            set_type_error(b.error);
            return nullptr;
        }
        // Defaults are taken to belong to the trailing parameters: with 4 names and 1 default,
        // first_default is 3, and an unfilled bound[3] gets defaults[0].
        const std::size_t first_default = total - m->defaults.size();
        for (std::size_t i = first_default; i < total; ++i)
            if (!bound[i]) bound[i] = m->defaults[i - first_default];
        // release hands the body's new reference to the vectorcall caller.
        return m->body(bound, options).release().ptr();
    } catch (abi::__forced_unwind&) {
        rt::park_thread();
    } catch (...) {
        rt::set_python_error();
    }
    return nullptr;
}

}  // namespace

py::object kwargs_method(const std::string& module, const std::string& qualname, std::vector<rt::Param> params,
                         const char* options, KwBody body, const char* doc) {
    auto m = std::make_unique<KwMethod>();
    // Interpreters before 3.10 word argument errors with the bare name, so "Widget.configure"
    // becomes "configure".
    m->sig.qualname = rt::running_python() >= 0x030a ? qualname : qualname.substr(qualname.rfind('.') + 1);
    for (const rt::Param& p : params) {
        m->sig.names.push_back(p.name);
        m->names.push_back(py::reinterpret_steal<py::object>(rt::intern(p.name.c_str())));
        if (p.has_default) m->defaults.push_back(p.default_value);
    }
    m->sig.defaults = m->defaults.size();
    m->body = std::move(body);
    // Ownership of the KwMethod moves to the function object, and the deleter frees it when that
    // object is destroyed.
    return rt::detail::new_function(qualname, params, &call_kw_method, m.release(),
                                    [](void* p) { delete static_cast<KwMethod*>(p); }, doc, module, options);
}

}  // namespace tk

// ---- Direct paths while nothing is overridden ---------------------------------------

namespace tk {

bool toolkit_method(py::handle self, rt::Str name) {
    // _PyType_Lookup searches the type's MRO only, without the instance dict, and returns a
    // borrowed reference.
    PyObject* found = _PyType_Lookup(Py_TYPE(self.ptr()), name.ptr);
    if (!found || !PyFunction_Check(found)) return false;
    PyObject* module = PyFunction_GET_MODULE(found);
    static PyObject* const tkinter = rt::intern("tkinter");
    // The module is compared first by identity with the interned "tkinter", then by string
    // equality.
    if (module != tkinter && !(module && PyUnicode_Check(module) && PyUnicode_Compare(module, tkinter) == 0))
        return false;
    // An attribute of that name set on the instance shadows the class function, which rules out
    // the direct path.
    return !rt::on_instance(self, name);
}

void move_item(py::handle canvas, py::handle item, double x0, double y0, double x1, double y1) {
    if (toolkit_method(canvas, RT_S("coords"))) {
        py::object tk = rt::get(canvas, RT_S("tk"));
        // This bypasses the Python method and sends the widget's path name with the coords command
        // to the Tcl interpreter.
        rt::call_method(tk, RT_S("call"), {rt::get(canvas, RT_S("_w")), RT_S("coords"), item, x0, y0, x1, y1});
    } else {
        rt::call_method(canvas, RT_S("coords"), {item, x0, y0, x1, y1});
    }
}

}  // namespace tk
