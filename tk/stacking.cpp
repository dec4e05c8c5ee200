#include "tk/stacking.hpp"

#include <algorithm>
#include <vector>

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

// Re-stacks widget among its parent's children; `owner` holds the stacking
// value compared with the siblings' (the widget itself, or the holder object
// that made it).
void stack(py::handle widget, py::handle owner) {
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

    // A holder's widget is never put below itself, whatever value the host gave it.
    const bool held = owner.ptr() != widget.ptr();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const py::object& child = children[*it];
        if (held && child.ptr() == widget.ptr()) continue;
        py::object theirs = attribute_or_null(child, RT_S("zIndex"));
        if (!theirs) continue;
        py::object mine = rt::get(owner, RT_S("zIndex"));
        if (greater(theirs, mine)) rt::call(lower, {child, widget});
    }
}

}  // namespace

void set_zindex(py::handle widget) { stack(widget, widget); }

void set_held_zindex(py::handle widget, py::handle holder) { stack(widget, holder); }

void carry_zindex(py::handle widget, py::handle value) { rt::set(widget, RT_S("zIndex"), value); }

}  // namespace tk
