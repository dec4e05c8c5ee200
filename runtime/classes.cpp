#include "runtime/classes.hpp"

#include <structmember.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "runtime/errors.hpp"
#include "runtime/module.hpp"

using namespace pybind11::literals;

namespace rt {
namespace {

struct Function {
    Signature sig;
    std::vector<py::object> defaults;   // values of the trailing optional parameters
    Body body;
    std::string name;
    std::string module;
    std::optional<std::string> doc;
};

// The Python object of a compiled function: called with Python's argument
// rules, bound to an instance like a function defined in a class body.
struct FunctionObject {
    PyObject_HEAD
    vectorcallfunc vectorcall;
    Function* fn;
};

PyObject* call(PyObject* self, PyObject* const* args, std::size_t nargsf, PyObject* kwnames) {
    Function* fn = reinterpret_cast<FunctionObject*>(self)->fn;
    try {
        const std::size_t nargs = PyVectorcall_NARGS(nargsf);
        std::vector<std::string> keywords;
        const std::size_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
        for (std::size_t k = 0; k < nkw; ++k) keywords.push_back(py::str(PyTuple_GET_ITEM(kwnames, k)));

        Binding b = bind_call(fn->sig, nargs, keywords);
        if (!b.ok()) {
            PyErr_SetString(PyExc_TypeError, b.error.c_str());
            return nullptr;
        }
        const std::size_t total = fn->sig.names.size();
        std::vector<py::object> values(total);
        for (std::size_t i = 0; i < total; ++i) {
            int src = b.source[i];
            values[i] = src == Binding::kDefault
                            ? fn->defaults[i - (total - fn->sig.defaults)]
                            : py::reinterpret_borrow<py::object>(args[src]);
        }
        py::object result = fn->body(Args(&fn->sig.names, std::move(values)));
        return result.release().ptr();
    } catch (...) {
        set_python_error();
    }
    return nullptr;
}

Function* of(PyObject* self) { return reinterpret_cast<FunctionObject*>(self)->fn; }

PyObject* get_name(PyObject* self, void*) { return PyUnicode_FromString(of(self)->name.c_str()); }
PyObject* get_qualname(PyObject* self, void*) { return PyUnicode_FromString(of(self)->sig.qualname.c_str()); }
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

PyObject* repr(PyObject* self) { return PyUnicode_FromFormat("<compiled function %s>", of(self)->sig.qualname.c_str()); }

void dealloc(PyObject* self) {
    delete of(self);
    PyTypeObject* type = Py_TYPE(self);
    type->tp_free(self);
    Py_DECREF(type);
}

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
            {"__vectorcalloffset__", T_PYSSIZET, offsetof(FunctionObject, vectorcall), READONLY, nullptr},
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
        static PyType_Spec spec = {"compiled_function", sizeof(FunctionObject), 0,
                                   Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_VECTORCALL | Py_TPFLAGS_METHOD_DESCRIPTOR |
                                       Py_TPFLAGS_DISALLOW_INSTANTIATION,
                                   slots};
        PyObject* t = PyType_FromSpec(&spec);
        if (!t) throw py::error_already_set();
        return reinterpret_cast<PyTypeObject*>(t);   // kept for the process
    }();
    return type;
}

}  // namespace

const py::object& Args::operator[](const char* name) const {
    for (std::size_t i = 0; i < names_->size(); ++i)
        if ((*names_)[i] == name) return values_[i];
    throw std::logic_error(std::string("no parameter named ") + name);
}

py::object make_function(const std::string& qualname, const std::vector<Param>& params, Body body, const char* doc,
                         const std::string& module) {
    auto fn = std::make_unique<Function>();
    fn->sig.qualname = qualname;
    for (const Param& p : params) {
        if (p.has_default) {
            fn->defaults.push_back(p.default_value);
        } else if (!fn->defaults.empty()) {
            throw std::logic_error("a parameter without default follows one with a default");
        }
        fn->sig.names.push_back(p.name);
    }
    fn->sig.defaults = fn->defaults.size();
    fn->body = std::move(body);
    fn->name = qualname.substr(qualname.rfind('.') + 1);
    fn->module = module;
    if (doc) fn->doc = doc;

    PyTypeObject* type = function_type();
    auto* obj = PyObject_New(FunctionObject, type);
    if (!obj) throw py::error_already_set();
    obj->vectorcall = reinterpret_cast<vectorcallfunc>(&call);
    obj->fn = fn.release();
    return py::reinterpret_steal<py::object>(reinterpret_cast<PyObject*>(obj));
}

ClassBuilder::ClassBuilder(const std::string& module_name, const std::string& name, py::object base)
    : name_(name), module_(module_name), base_(std::move(base)) {
    namespace_["__module__"] = module_name;
    namespace_["__qualname__"] = name;
}

ClassBuilder& ClassBuilder::attr(const char* name, py::object value) {
    namespace_[name] = std::move(value);
    return *this;
}

ClassBuilder& ClassBuilder::add_method(const char* name, const std::vector<Param>& params, Body body, const char* doc) {
    py::object fn = make_function(name_ + "." + name, params, std::move(body), doc, module_);
    // An instance-method wrapper binds the function to the instance, like a def in a class body.
    PyObject* method = PyInstanceMethod_New(fn.ptr());
    if (!method) throw py::error_already_set();
    namespace_[name] = py::reinterpret_steal<py::object>(method);
    return *this;
}

py::object ClassBuilder::build() {
    py::object meta = py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(Py_TYPE(base_.ptr())));
    return meta(name_, py::make_tuple(base_), namespace_);
}

py::object super(py::handle cls, py::handle self) {
    return builtin("super")(cls, self);
}

}  // namespace rt
