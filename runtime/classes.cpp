#include "runtime/classes.hpp"

#include <structmember.h>

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

#include "runtime/errors.hpp"
#include "runtime/fast.hpp"
#include "runtime/module.hpp"

using namespace pybind11::literals;

namespace rt {

namespace detail {

// What a compiled function keeps beside its call path.
struct Function {
    Signature sig;                        // qualname worded as the running interpreter words errors
    std::vector<py::object> name_objects; // interned parameter names
    std::vector<py::object> defaults;     // values of the trailing optional parameters
    void* body = nullptr;                 // the callable its call path was made for
    void (*destroy)(void*) = nullptr;
    std::string name;
    std::string qualname;
    std::string module;
    std::optional<std::string> doc;
    std::string var_keyword;              // the ** parameter's name, if any
    PyObject* owner = nullptr;            // the class the function was defined in, once built
    PyObject* attr = nullptr;             // its name in that class, interned
    ~Function() {
        if (body) destroy(body);
        Py_XDECREF(owner);
    }
};

}  // namespace detail

namespace {

using detail::Callee;
using detail::Function;
using detail::kMaxParams;

// A class this module built, with the names its namespace gave it (interned).
struct Built {
    PyObject* cls;
    std::vector<PyObject*> names;
};

std::vector<Built>& built_classes() {
    static std::vector<Built> classes;   // kept for the process
    return classes;
}

// The interpreter's TypeError for a call that does not fit. Keyword names are
// carried as UTF-8 with their lone surrogates, so the text shows them as given.
void set_binding_error(const Function* fn, std::size_t nargs, PyObject* kwnames) {
    std::vector<std::string> keywords;
    const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    for (Py_ssize_t k = 0; k < nkw; ++k) keywords.push_back(utf8(PyTuple_GET_ITEM(kwnames, k)));
    Binding b = bind_call(fn->sig, nargs, keywords);
    std::string text = b.ok() ? fn->sig.qualname + "() got an invalid call" : b.error;
    PyObject* message = PyUnicode_DecodeUTF8(text.data(), Py_ssize_t(text.size()), "surrogatepass");
    if (!message) return;
    PyErr_SetObject(PyExc_TypeError, message);
    Py_DECREF(message);
}

// Fits the call to the parameters in `slots`; false when it does not fit.
bool bind(const Function* fn, PyObject* const* args, std::size_t nargs, PyObject* kwnames, PyObject** slots) {
    const std::size_t total = fn->name_objects.size();
    if (nargs > total) return false;
    for (std::size_t i = 0; i < total; ++i) slots[i] = i < nargs ? args[i] : nullptr;
    const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    for (Py_ssize_t k = 0; k < nkw; ++k) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, k);
        std::size_t i = 0;
        while (i < total && fn->name_objects[i].ptr() != key) ++i;
        if (i == total) {   // not interned: compare the texts
            i = 0;
            while (i < total && PyUnicode_Compare(fn->name_objects[i].ptr(), key) != 0) ++i;
            if (PyErr_Occurred()) PyErr_Clear();
        }
        if (i == total || slots[i]) return false;
        slots[i] = args[nargs + std::size_t(k)];
    }
    const std::size_t first_default = total - fn->defaults.size();
    for (std::size_t i = 0; i < total; ++i) {
        if (slots[i]) continue;
        if (i < first_default) return false;
        slots[i] = fn->defaults[i - first_default].ptr();
    }
    return true;
}

Function* of(PyObject* self) { return reinterpret_cast<Callee*>(self)->fn; }

PyObject* get_name(PyObject* self, void*) { return PyUnicode_FromString(of(self)->name.c_str()); }
PyObject* get_qualname(PyObject* self, void*) { return PyUnicode_FromString(of(self)->qualname.c_str()); }
PyObject* get_module(PyObject* self, void*) { return PyUnicode_FromString(of(self)->module.c_str()); }
PyObject* get_doc(PyObject* self, void*) {
    if (!of(self)->doc) Py_RETURN_NONE;
    return PyUnicode_FromString(of(self)->doc->c_str());
}

// inspect.signature() and help() read this.
PyObject* get_signature(PyObject* self, void*) {
    try {
        Function* fn = of(self);
        py::module_ inspect = py::module_::import("inspect");
        py::object Parameter = inspect.attr("Parameter");
        py::list params;
        const std::size_t first_default = fn->sig.names.size() - fn->sig.defaults;
        for (std::size_t i = 0; i < fn->sig.names.size(); ++i) {
            py::object kind = Parameter.attr("POSITIONAL_OR_KEYWORD");
            if (i < first_default)
                params.append(Parameter(fn->sig.names[i], kind));
            else
                params.append(Parameter(fn->sig.names[i], kind, "default"_a = fn->defaults[i - first_default]));
        }
        if (!fn->var_keyword.empty()) params.append(Parameter(fn->var_keyword, Parameter.attr("VAR_KEYWORD")));
        return inspect.attr("Signature")(params).release().ptr();
    } catch (...) {
        set_python_error();
        return nullptr;
    }
}

PyObject* descr_get(PyObject* self, PyObject* obj, PyObject*) {
    if (!obj || obj == Py_None) {
        Py_INCREF(self);
        return self;
    }
    return PyMethod_New(self, obj);
}

PyObject* repr(PyObject* self) { return PyUnicode_FromFormat("<compiled function %s>", of(self)->qualname.c_str()); }

void dealloc(PyObject* self) {
    delete of(self);
    PyTypeObject* type = Py_TYPE(self);
    type->tp_free(self);
    Py_DECREF(type);
}

#ifdef Py_TPFLAGS_IMMUTABLETYPE
constexpr unsigned long kImmutable = Py_TPFLAGS_IMMUTABLETYPE;
#else
constexpr unsigned long kImmutable = 0;   // before 3.10 no cache asks
#endif

PyTypeObject* function_type() {
    static PyTypeObject* type = [] {
        static PyGetSetDef getset[] = {
            {"__name__", get_name, nullptr, nullptr, nullptr},
            {"__qualname__", get_qualname, nullptr, nullptr, nullptr},
            {"__module__", get_module, nullptr, nullptr, nullptr},
            {"__doc__", get_doc, nullptr, nullptr, nullptr},
            {"__signature__", get_signature, nullptr, nullptr, nullptr},
            {nullptr, nullptr, nullptr, nullptr, nullptr},
        };
        static PyMemberDef members[] = {
            {"__vectorcalloffset__", T_PYSSIZET, offsetof(Callee, vectorcall), READONLY, nullptr},
            {nullptr, 0, 0, 0, nullptr},
        };
        static PyType_Slot slots[] = {
            {Py_tp_call, reinterpret_cast<void*>(PyVectorcall_Call)},
            {Py_tp_descr_get, reinterpret_cast<void*>(descr_get)},
            {Py_tp_repr, reinterpret_cast<void*>(repr)},
            {Py_tp_dealloc, reinterpret_cast<void*>(dealloc)},
            {Py_tp_getset, getset},
            {Py_tp_members, members},
            {0, nullptr},
        };
        // Immutable, as the interpreter's own function types are: its caches
        // then take a method of ours as they take a def's.
        static PyType_Spec spec = {"builtins.compiled_function", sizeof(Callee), 0,
                                   Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_VECTORCALL | Py_TPFLAGS_METHOD_DESCRIPTOR |
                                       kImmutable,
                                   slots};
        PyObject* t = PyType_FromSpec(&spec);
        if (!t) throw py::error_already_set();
        auto* type = reinterpret_cast<PyTypeObject*>(t);
        type->tp_new = nullptr;   // made only by the class builder
        // 3.8 takes no vectorcall offset from the type's member table.
        type->tp_vectorcall_offset = offsetof(Callee, vectorcall);
        return type;   // kept for the process
    }();
    return type;
}

}  // namespace

const py::object& Args::operator[](const char* name) const {
    // Shared builders name the parameters they read; most names differ in their first letter.
    for (std::size_t i = 0; i < names_->size(); ++i) {
        const std::string& own = (*names_)[i];
        if (own[0] == name[0] && std::strcmp(own.c_str(), name) == 0) return as_object(values_[i]);
    }
    throw std::logic_error(std::string("no parameter named ") + name);
}

namespace detail {

bool bind_other(PyObject* self, PyObject* const* args, std::size_t nargs, PyObject* kwnames,
                PyObject** slots) noexcept {
    const Function* fn = of(self);
    try {
        if (bind(fn, args, nargs, kwnames, slots)) return true;
        set_binding_error(fn, nargs, kwnames);
    } catch (...) {
        set_python_error();
    }
    return false;
}

PyObject* fail() noexcept {
    set_python_error();
    return nullptr;
}

py::object new_function(const std::string& qualname, const std::vector<Param>& params, vectorcallfunc entry,
                        void* body, void (*destroy)(void*), const char* doc, const std::string& module,
                        const std::string& var_keyword) {
    auto fn = std::make_unique<Function>();
    fn->body = body;
    fn->destroy = destroy;
    if (params.size() > kMaxParams) throw std::logic_error("too many parameters");
    fn->qualname = qualname;
    fn->name = qualname.substr(qualname.rfind('.') + 1);
    fn->attr = intern(fn->name.c_str());
    // Interpreters before 3.10 name the function alone in argument errors.
    fn->sig.qualname = running_python() >= 0x030a ? fn->qualname : fn->name;
    for (const Param& p : params) {
        if (p.has_default) {
            fn->defaults.push_back(p.default_value);
        } else if (!fn->defaults.empty()) {
            throw std::logic_error("a parameter without default follows one with a default");
        }
        fn->sig.names.push_back(p.name);
        fn->name_objects.push_back(py::reinterpret_steal<py::object>(intern(p.name.c_str())));
    }
    fn->sig.defaults = fn->defaults.size();
    fn->module = module;
    if (doc) fn->doc = doc;
    fn->var_keyword = var_keyword;

    PyTypeObject* type = function_type();
    auto* obj = PyObject_New(Callee, type);
    if (!obj) throw py::error_already_set();
    obj->vectorcall = entry;
    obj->body = fn->body;
    obj->names = &fn->sig.names;
    obj->fn = fn.release();
    return py::reinterpret_steal<py::object>(reinterpret_cast<PyObject*>(obj));
}

}  // namespace detail

ClassBuilder::ClassBuilder(const std::string& module_name, const std::string& name, py::object base)
    : name_(name), module_(module_name), base_(std::move(base)) {
    namespace_["__module__"] = module_name;
    namespace_["__qualname__"] = name;
}

ClassBuilder& ClassBuilder::attr(const char* name, py::object value) {
    namespace_[name] = std::move(value);
    return *this;
}

ClassBuilder& ClassBuilder::add_method(const char* name, py::object fn) {
    // The function binds to the instance itself, like a def in a class body;
    // as a method descriptor it is called without a bound-method object.
    namespace_[name] = fn;
    functions_.push_back(fn);
    return *this;
}

py::object ClassBuilder::build() {
    py::object meta = py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(Py_TYPE(base_.ptr())));
    py::object cls = meta(name_, py::make_tuple(base_), namespace_);
    Built built{cls.inc_ref().ptr(), {}};
    for (const auto& item : namespace_) built.names.push_back(intern(py::str(item.first).cast<std::string>().c_str()));
    built_classes().push_back(std::move(built));
    // Each method's __class__: the class itself, kept for the process.
    for (const py::object& fn : functions_) {
        Function* f = of(fn.ptr());
        Py_XDECREF(f->owner);
        f->owner = cls.inc_ref().ptr();
    }
    return cls;
}

py::object super(py::handle cls, py::handle self) { return call(builtin(RT_S("super")), {cls, self}); }

py::handle defining_class(py::handle self) {
    // The first class of the object's method order that this module built: a
    // host subclass comes before it, and a module's classes do not derive
    // from one another.
    PyObject* mro = Py_TYPE(self.ptr())->tp_mro;
    const Py_ssize_t n = mro ? PyTuple_GET_SIZE(mro) : 0;
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* cls = PyTuple_GET_ITEM(mro, i);
        for (const Built& built : built_classes())
            if (built.cls == cls) return cls;
    }
    throw std::logic_error("super() on an object of no class built here");
}

py::object super(py::handle self) { return super(defining_class(self), self); }

bool on_instance(py::handle self, Str name) {
    PyObject** slot = _PyObject_GetDictPtr(self.ptr());
    if (!slot || !*slot || !PyDict_GET_SIZE(*slot)) return false;
    // A key's __eq__ may replace the namespace while it is searched.
    py::object dict = py::reinterpret_borrow<py::object>(*slot);
    return checked_status([&] { return PyDict_Contains(dict.ptr(), name.ptr); }) == 1;
}

bool as_built(py::handle self, std::initializer_list<Str> names) {
    PyObject* own = defining_class(self).ptr();
    const Built* built = nullptr;
    for (const Built& b : built_classes())
        if (b.cls == own) built = &b;
    if (!built) return false;
    PyTypeObject* function = function_type();
    for (Str name : names) {
        // Read again for each name: an earlier name's look-up may have run host code.
        PyObject* found = _PyType_Lookup(Py_TYPE(self.ptr()), name.ptr);
        // The function this class was built with under that name: only one such exists.
        const bool own_function = found && Py_TYPE(found) == function &&
                                  of(found)->owner == own && of(found)->attr == name.ptr;
        if (!own_function) {
            // Otherwise the base class's attribute, where the class built none of that name.
            for (PyObject* built_name : built->names)
                if (built_name == name.ptr) return false;
            if (found != _PyType_Lookup(reinterpret_cast<PyTypeObject*>(own)->tp_base, name.ptr)) return false;
        }
        // An instance attribute of that name would be found first.
        if (on_instance(self, name)) return false;
    }
    return true;
}

bool as_built(py::handle self, Str name) { return as_built(self, {name}); }

}  // namespace rt
