/*
 * Widget helpers that work through Python objects. set_zindex restacks a widget's siblings, first
 * by their y position and then by their zIndex attributes. get_path reads a slash-separated path
 * through the object's `properties` mapping, and get_generic and set_generic read and store plain
 * keys there. After storing, set_generic hands the pair to the object's process_set_property,
 * which writes the value to an attribute named "__" plus the property name, or into a dict held in
 * that attribute when a sub-property is given, and raises Exception otherwise.
 */
#include "media_widgets/tk_shared_stub.hpp"

#include <algorithm>
#include <vector>

#include "runtime/fast.hpp"
#include "runtime/pyops.hpp"

namespace tk {

void set_zindex(py::handle widget) {
    py::object parent_name = rt::call_method(widget, RT_S("winfo_parent"));
    py::object parent = rt::call_method(rt::get(widget, RT_S("master")), RT_S("nametowidget"), {parent_name});
    std::vector<py::object> children;
    std::vector<long> ys;
    for (py::handle c : rt::call_method(parent, RT_S("winfo_children"))) {
        children.push_back(py::reinterpret_borrow<py::object>(c));
        ys.push_back(rt::call_method(c, RT_S("winfo_y")).cast<long>());
    }
    std::vector<std::size_t> order(children.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The stable sort keeps siblings with equal y in their winfo_children order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ys[a] < ys[b]; });
    py::object lower = py::module_::import("tkinter").attr("Misc").attr("lower");
    // Each lowered widget goes beneath the ones lowered before it, so with y values 10 and 30 the
    // widget at 30 ends up under the one at 10.
    for (std::size_t i : order) rt::call(lower, {children[i]});
    // This walks from the largest y to the smallest. The widget is one of its parent's children,
    // and its own zIndex is never greater than itself.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        py::object c = children[*it];
        if (!py::hasattr(c, "zIndex")) continue;
        py::object theirs = rt::get(c, RT_S("zIndex"));
        py::object mine = rt::get(widget, RT_S("zIndex"));
        // The call gives -1 on a failed comparison, which is not 1, so the check below turns that
        // failure into an exception.
        if (PyObject_RichCompareBool(theirs.ptr(), mine.ptr(), Py_GT) == 1) rt::call(lower, {c, widget});
        if (PyErr_Occurred()) throw py::error_already_set();
    }
}

bool get_path(py::handle self, py::handle name, py::object& out) {
    // Without a slash, the name is left to the caller and `out` is not touched.
    if (!rt::contains(name, "/")) return false;
    py::list keys = rt::call_method(name, RT_S("split"), {"/"});
    py::object current = rt::item(rt::get(self, RT_S("properties")), keys[0]);
    // For "a/b/c" the loop walks only the middle keys: it takes properties["a"], then ["b"], and
    // the line below reads ["c"].
    for (std::size_t i = 1; i + 1 < keys.size(); ++i) current = rt::item(current, keys[i]);
    out = rt::item(current, keys[keys.size() - 1]);
    return true;
}

void set_generic(py::handle self, py::handle name, py::handle value) {
    rt::set_item(rt::get(self, RT_S("properties")), name, value);
    rt::call_method(self, RT_S("process_set_property"), {name, value});
}

py::object get_generic(py::handle self, py::handle name) { return rt::item(rt::get(self, RT_S("properties")), name); }

void process_set_property(py::object self, py::object name, py::object value, py::object sub_property) {
    // For the name "text", this gives the attribute "__text".
    py::str attribute = rt::cat({"__", name});
    if (rt::truthy(sub_property)) {
        py::object holder = py::getattr(self, attribute, py::none());
        // Only a dict held in the attribute takes sub-properties. A missing attribute reads as
        // None, fails this check and raises.
        if (PyDict_Check(holder.ptr())) {
            rt::set_item(holder, sub_property, value);
            return;
        }
        PyErr_SetObject(PyExc_Exception,
                        rt::cat({"Sub-property ", sub_property, " is not supported for property ", name}).ptr());
        throw py::error_already_set();
    }
    if (py::hasattr(self, attribute)) {
        rt::setattr(self, attribute, value);
        return;
    }
    PyErr_SetObject(PyExc_Exception, rt::cat({"Property ", name, " is not supported"}).ptr());
    throw py::error_already_set();
}

}  // namespace tk
