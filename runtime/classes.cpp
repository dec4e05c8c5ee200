#include "runtime/classes.hpp"

#include <stdexcept>

#include "runtime/errors.hpp"

namespace rt {
namespace {

struct Function {
    Signature sig;
    std::vector<py::object> defaults;   // values of the trailing optional parameters
    Body body;
    PyMethodDef def;
    std::string name;
    std::string doc;
};

constexpr const char* kCapsule = "rt.function";

PyObject* call(PyObject* capsule, PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames) {
    auto* fn = static_cast<Function*>(PyCapsule_GetPointer(capsule, kCapsule));
    if (!fn) return nullptr;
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

}  // namespace

const py::object& Args::operator[](const char* name) const {
    for (std::size_t i = 0; i < names_->size(); ++i)
        if ((*names_)[i] == name) return values_[i];
    throw std::logic_error(std::string("no parameter named ") + name);
}

py::object make_function(const std::string& qualname, const std::vector<Param>& params, Body body, const char* doc) {
    // Kept for the life of the process, like the functions of a loaded module.
    auto* fn = new Function;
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
    if (doc) fn->doc = doc;
    fn->def = {fn->name.c_str(), reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&call)),
               METH_FASTCALL | METH_KEYWORDS, doc ? fn->doc.c_str() : nullptr};
    py::capsule holder(fn, kCapsule, nullptr);
    PyObject* f = PyCFunction_NewEx(&fn->def, holder.ptr(), nullptr);
    if (!f) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(f);
}

ClassBuilder::ClassBuilder(const std::string& module_name, const std::string& name, py::object base)
    : name_(name), base_(std::move(base)) {
    namespace_["__module__"] = module_name;
    namespace_["__qualname__"] = name;
}

ClassBuilder& ClassBuilder::attr(const char* name, py::object value) {
    namespace_[name] = std::move(value);
    return *this;
}

ClassBuilder& ClassBuilder::add_method(const char* name, const std::vector<Param>& params, Body body, const char* doc) {
    py::object fn = make_function(name_ + "." + name, params, std::move(body), doc);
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
    return py::module_::import("builtins").attr("super")(cls, self);
}

}  // namespace rt
