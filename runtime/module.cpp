/*
 * Gives each deliverable one Python module object through multi-phase initialisation.
 * deliverable_def fills a module definition whose create slot makes the module, or hands back the
 * same one, while the exec slot runs the module body once. All of them share the process-wide g_
 * state and detail::globals, which exec points at the module's namespace before the body runs. A
 * failed exec adds an "init" traceback entry and clears the module, so a later import starts
 * afresh. The Module members, global and builtin bind or read names in that namespace and the
 * builtins, raising NameError or ImportError the way the interpreter does.
 */
#include "runtime/module.hpp"

#include <frameobject.h>

#include <string>

#include "runtime/errors.hpp"
#include "runtime/fast.hpp"
#include "runtime/version.hpp"

namespace rt {
namespace {

// One module object per process: the static library is linked into each
// deliverable separately, so these belong to exactly one deliverable.
PyObject* g_module = nullptr;      // strong reference, kept for the process
// Set only once the body has succeeded; a repeated exec of that same module object then returns 0
// without running the body again.
bool g_executed = false;
// Stays -1 until the first create records its interpreter's id, and is never reset, not even when
// exec fails, so the module stays tied to that interpreter.
int64_t g_interpreter = -1;
std::string g_name;
std::string g_file;
std::string g_compiled_python;
ModuleBody g_body = nullptr;
// The definition and its slots live for the process because PyModuleDef_Init returns the
// definition itself and the import machinery reads it later.
PyModuleDef g_def;
// Three slots: create, exec and the zeroed entry that ends the list.
PyModuleDef_Slot g_slots[3];

// Null before create or exec has set g_module, and again after a failed exec has cleared it.
PyObject* module_dict() { return g_module ? PyModule_GetDict(g_module) : nullptr; }

// A traceback entry naming the failed load, like a frame of the module body.
void add_init_traceback() {
    // The pending error is stashed so that building the code object and frame runs with no error
    // set, then restored before PyTraceBack_Here, which appends to the current exception's
    // traceback.
    PyObject *type, *value, *tb;
    PyErr_Fetch(&type, &value, &tb);
    std::string func = "init " + g_name;
    PyCodeObject* code = PyCode_NewEmpty(g_file.c_str(), func.c_str(), 1);
    PyObject* globals = module_dict();
    PyObject* owned_globals = nullptr;
    // With no module namespace to use, a fresh empty dict serves as the frame's globals and is
    // released at the end.
    if (!globals) globals = owned_globals = PyDict_New();
    PyFrameObject* frame = code && globals ? PyFrame_New(PyThreadState_Get(), code, globals, nullptr) : nullptr;
    PyErr_Restore(type, value, tb);
    if (frame) PyTraceBack_Here(frame);
    Py_XDECREF(frame);
    Py_XDECREF(code);
    Py_XDECREF(owned_globals);
}

PyObject* create(PyObject* spec, PyModuleDef*) {
    int64_t current = PyInterpreterState_GetID(PyInterpreterState_Get());
    if (g_interpreter == -1) {
        g_interpreter = current;
    } else if (g_interpreter != current) {
        PyErr_SetString(PyExc_ImportError,
                        "Interpreter change detected - this module can only be loaded into one interpreter per process.");
        return nullptr;
    }
    // A second import in the same interpreter gets the same object back with a new reference,
    // while g_module keeps its own.
    if (g_module) {
        Py_INCREF(g_module);
        return g_module;
    }
    PyObject* name = PyObject_GetAttrString(spec, "name");
    if (!name) return nullptr;
    PyObject* module = PyModule_NewObject(name);
    Py_DECREF(name);
    if (!module) return nullptr;
    g_module = module;
    Py_INCREF(g_module);
    return module;
}

int exec(PyObject* module) {
    // Fails when the body has already run or another module object arrives; only the same, already
    // executed object is let through, as a no-op.
    if (g_executed || (g_module && g_module != module)) {
        if (g_executed && module == g_module) return 0;
        std::string text = "Module '" + g_name + "' has already been imported. Re-initialisation is not supported.";
        PyErr_SetString(PyExc_RuntimeError, text.c_str());
        return -1;
    }
    if (!g_module) {
        g_module = module;
        Py_INCREF(g_module);
    }
    // Set before the body runs, so global reads during the body go to this namespace.
    detail::globals = PyModule_GetDict(g_module);
    if (auto warning = version_mismatch(g_compiled_python, Py_GetVersion(), g_name)) {
        // A warning turned into an error, for example by a warnings filter, fails the import.
        if (PyErr_WarnEx(nullptr, warning->c_str(), 1) < 0) {
            add_init_traceback();
            Py_CLEAR(g_module);
            detail::globals = nullptr;
            return -1;
        }
    }
    try {
        // What the error paths use is set up here, never first while an error
        // is handled (a limit reached then could not be reported): the
        // binding library's internals, which each error object's release
        // asks for, and the interpreter's print.
        py::detail::get_internals();
        detail::set_up_error_paths();
        Module m;
        g_body(m);
    } catch (...) {
        set_python_error();
    }
    if (PyErr_Occurred()) {
        add_init_traceback();
        Py_CLEAR(g_module);   // a later import starts afresh
        detail::globals = nullptr;
        return -1;
    }
    g_executed = true;
    return 0;
}

// Python's `from X import a` fallback: a submodule that the package did not bind.
py::object import_from(py::handle module, const char* name) {
    // The attribute is tried first; any error other than AttributeError propagates unchanged.
    if (PyObject* found = PyObject_GetAttrString(module.ptr(), name)) return py::reinterpret_steal<py::object>(found);
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw py::error_already_set();
    PyErr_Clear();
    py::object package = py::getattr(module, "__name__", py::none());
    if (!package.is_none()) {
        py::object full = py::str("{}.{}").format(package, name);
        py::dict modules = py::module_::import("sys").attr("modules");
        // For example, module "pkg" and name "sub" find sys.modules["pkg.sub"].
        if (modules.contains(full)) return modules[full];
    }
    py::object path = py::getattr(module, "__file__", py::str("unknown location"));
    std::string text = "cannot import name '" + std::string(name) + "' from " +
                       py::repr(package).cast<std::string>() + " (" + py::str(path).cast<std::string>() + ")";
    PyErr_SetString(PyExc_ImportError, text.c_str());
    throw py::error_already_set();
}

py::object dunder_import(const char* name, py::tuple fromlist) {
    py::object globals = py::reinterpret_borrow<py::object>(module_dict());
    // The module's own globals let __import__ read its __name__ and __package__; level 0 asks for
    // an absolute import.
    return builtin("__import__")(name, globals, py::none(), fromlist, 0);
}

}  // namespace

void Module::import(const char* name, const char* alias) {
    py::object top = dunder_import(name, py::tuple());
    if (!alias) {
        std::string first(name);
        // For "a.b.c", __import__ with an empty fromlist returns package a, which is bound under
        // the name "a".
        first = first.substr(0, first.find('.'));
        set(first.c_str(), top);
        return;
    }
    // `import a.b as c` binds the leaf module
    py::object leaf = top;
    std::string rest(name);
    // Trace of "a.b.c": rest becomes "b.c" and leaf becomes top.b; then rest becomes "c" and leaf
    // becomes that .c; then no dot is left.
    for (std::size_t dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
        rest = rest.substr(dot + 1);
        leaf = leaf.attr(py::str(rest.substr(0, rest.find('.'))));
    }
    set(alias, leaf);
}

void Module::from_import(const char* module, std::initializer_list<Name> names) {
    py::list fromlist;
    for (const Name& n : names) fromlist.append(n.name);
    py::object mod = dunder_import(module, py::tuple(fromlist));
    for (const Name& n : names) set(n.alias, import_from(mod, n.name));
}

void Module::star_import(const char* module) {
    py::object mod = dunder_import(module, py::make_tuple("*"));
    py::object all = py::getattr(mod, "__all__", py::none());
    if (!all.is_none()) {
        // Each name listed in __all__ goes through import_from, so a listed submodule that the
        // package never bound is still found in sys.modules.
        for (py::handle n : all) set(py::str(n).cast<std::string>().c_str(), import_from(mod, py::str(n).cast<std::string>().c_str()));
        return;
    }
    // Without __all__, every key of the module's namespace that does not start with an underscore
    // is bound; an empty key is skipped by the same check.
    for (auto item : py::reinterpret_borrow<py::dict>(mod.attr("__dict__"))) {
        std::string key = py::str(item.first);
        if (!key.empty() && key[0] != '_') set(key.c_str(), item.second);
    }
}

void Module::set(const char* name, py::handle value) {
    if (PyDict_SetItemString(module_dict(), name, value.ptr()) < 0) throw py::error_already_set();
}

py::object Module::operator[](const char* name) const { return global(name); }

const std::string& Module::name() const { return g_name; }

PyObject* deliverable_def(const char* name, ModuleBody body, const char* source_file, const char* compiled_python) {
    // Only the first call fills the definition; later calls return the same one whatever arguments
    // they pass, and m_name keeps pointing into g_name.
    if (!g_body) {
        g_name = name;
        g_compiled_python = compiled_python;
        g_file = source_file;
        g_body = body;
        g_slots[0] = {Py_mod_create, reinterpret_cast<void*>(&create)};
        g_slots[1] = {Py_mod_exec, reinterpret_cast<void*>(&exec)};
        g_slots[2] = {0, nullptr};
        g_def = PyModuleDef{};
        g_def.m_base = PyModuleDef_HEAD_INIT;
        g_def.m_name = g_name.c_str();
        g_def.m_size = 0;
        g_def.m_slots = g_slots;
    }
    return PyModuleDef_Init(&g_def);
}

py::object global(const char* name) {
    PyObject* dict = module_dict();
    // PyDict_GetItemString hides lookup errors, so any failure here reads as a missing name.
    PyObject* value = dict ? PyDict_GetItemString(dict, name) : nullptr;
    if (!value) {
        if (PyObject* b = PyDict_GetItemString(PyEval_GetBuiltins(), name)) return py::reinterpret_borrow<py::object>(b);
        PyErr_Format(PyExc_NameError, "name '%s' is not defined", name);
        throw py::error_already_set();
    }
    return py::reinterpret_borrow<py::object>(value);
}

py::object builtin(const char* name) {
    PyObject* value = PyDict_GetItemString(PyEval_GetBuiltins(), name);
    if (!value) {
        PyErr_Format(PyExc_NameError, "name '%s' is not defined", name);
        throw py::error_already_set();
    }
    return py::reinterpret_borrow<py::object>(value);
}

}  // namespace rt

namespace rt {

namespace detail {

PyObject* globals = nullptr;

// The global not found in the module's namespace (or not yet, during its creation).
py::object global_other(Str name) {
    PyObject* value = nullptr;
    if (!globals) {
        PyObject* dict = module_dict();
        value = dict ? PyDict_GetItemWithError(dict, name.ptr) : nullptr;
    }
    if (!value && !PyErr_Occurred()) value = PyDict_GetItemWithError(PyEval_GetBuiltins(), name.ptr);
    if (!value) {
        // A lookup error that is already set, such as one from a key's __eq__, is raised as it is
        // instead of becoming a NameError.
        if (!PyErr_Occurred()) PyErr_Format(PyExc_NameError, "name '%U' is not defined", name.ptr);
        throw py::error_already_set();
    }
    return py::reinterpret_borrow<py::object>(value);
}

}  // namespace detail

py::object builtin(Str name) {
    // The builtins hold far more than 64 names and rarely change, so the size limit is raised to
    // 512 so that their hints are kept.
    PyObject* value = hints::dict_get(PyEval_GetBuiltins(), name.ptr, name.hint, 512);
    if (!value) {
        if (!PyErr_Occurred()) PyErr_Format(PyExc_NameError, "name '%U' is not defined", name.ptr);
        throw py::error_already_set();
    }
    return py::reinterpret_borrow<py::object>(value);
}

}  // namespace rt
