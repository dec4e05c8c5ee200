#include "tk/stacking.hpp"

#include <algorithm>
#include <vector>

#include "runtime/classes.hpp"
#include "runtime/fast.hpp"

namespace tk {
namespace {

// tkinter.Misc.lower, looked up now so a substitute is honoured.
py::object window_lower() {
    py::object tkinter = py::reinterpret_steal<py::object>(rt::checked([] {
        static PyObject* const name = rt::intern("tkinter");
        return PyImport_Import(name);
    }));
    return rt::get(rt::get(tkinter, RT_S("Misc")), RT_S("lower"));
}

// getattr(o, name) or null when the object has no such attribute (as hasattr
// decides it); other errors pass.
py::object attribute_or_null(py::handle o, rt::Str name) {
    PyObject* v = PyObject_GetAttr(o.ptr(), name.ptr);
    if (!v) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw py::error_already_set();
        PyErr_Clear();
        return py::object();
    }
    return py::reinterpret_steal<py::object>(v);
}

bool greater(py::handle a, py::handle b) {
    int r = PyObject_RichCompareBool(a.ptr(), b.ptr(), Py_GT);
    if (r < 0) throw py::error_already_set();
    return r == 1;
}

}  // namespace

void set_zindex(py::handle widget) {
    py::object parent_name = rt::call_method(widget, RT_S("winfo_parent"));
    py::object parent = rt::call_method(rt::get(widget, RT_S("master")), RT_S("nametowidget"), {parent_name});
    py::object listed = rt::call_method(parent, RT_S("winfo_children"));

    // Positions are read once, in the parent's order; a stable sort keeps that
    // order for children at the same height.
    std::vector<py::object> children;
    std::vector<py::object> ys;
    for (py::handle child : listed) {
        children.push_back(py::reinterpret_borrow<py::object>(child));
        ys.push_back(rt::call_method(child, RT_S("winfo_y")));
    }
    std::vector<std::size_t> order(children.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        int r = PyObject_RichCompareBool(ys[a].ptr(), ys[b].ptr(), Py_LT);
        if (r < 0) throw py::error_already_set();
        return r == 1;
    });

    py::object lower = window_lower();
    for (std::size_t i : order) rt::call(lower, {children[i]});

    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const py::object& child = children[*it];
        py::object theirs = attribute_or_null(child, RT_S("zIndex"));
        if (!theirs) continue;
        py::object mine = rt::get(widget, RT_S("zIndex"));
        if (greater(theirs, mine)) rt::call(lower, {child, widget});
    }
}

void carry_zindex(py::handle widget, py::handle value) { rt::set(widget, RT_S("zIndex"), value); }

py::object held_zindex(const std::string& module, const std::string& holder_class, const char* made,
                       HeldWidget widget) {
    auto own = [](py::handle holder) { return rt::get(holder, RT_S("__dict__")); };
    py::str made_name(made);
    // The holder's widget, or null while the constructor has not made it yet.
    auto held = [own, made_name, widget](py::handle holder) {
        int r = PyDict_Contains(own(holder).ptr(), made_name.ptr());
        if (r < 0) throw py::error_already_set();
        return r ? widget(holder) : py::object();
    };
    auto missing = [](py::handle holder) {
        PyErr_Format(PyExc_AttributeError, "'%.100s' object has no attribute 'zIndex'", Py_TYPE(holder.ptr())->tp_name);
        throw py::error_already_set();
    };
    const std::string name = holder_class + ".zIndex";
    py::object get = rt::make_function(name, {"self"}, [own, missing](const rt::Args& a) -> py::object {
        PyObject* v = PyDict_GetItemWithError(own(a[0]).ptr(), RT_S("zIndex").ptr);
        if (!v) {
            if (PyErr_Occurred()) throw py::error_already_set();
            missing(a[0]);
        }
        return py::reinterpret_borrow<py::object>(v);
    }, nullptr, module);
    py::object set = rt::make_function(name, {"self", "value"}, [own, held](const rt::Args& a) -> py::object {
        rt::set_item(own(a[0]), RT_S("zIndex"), a[1]);
        py::object w = held(a[0]);
        if (w) carry_zindex(w, a[1]);
        return py::none();
    }, nullptr, module);
    py::object del = rt::make_function(name, {"self"}, [own, missing, held](const rt::Args& a) -> py::object {
        py::object d = own(a[0]);
        int r = PyDict_Contains(d.ptr(), RT_S("zIndex").ptr);
        if (r < 0) throw py::error_already_set();
        if (r == 0) missing(a[0]);
        if (PyDict_DelItem(d.ptr(), RT_S("zIndex").ptr) < 0) throw py::error_already_set();
        py::object w = held(a[0]);
        if (w && attribute_or_null(w, RT_S("zIndex")) && PyObject_DelAttr(w.ptr(), RT_S("zIndex").ptr) < 0)
            throw py::error_already_set();
        return py::none();
    }, nullptr, module);
    return rt::call(rt::builtin(RT_S("property")), {get, set, del, "The stacking value, carried by the widget that stands for this holder."});
}

}  // namespace tk
