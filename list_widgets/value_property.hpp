// set_property of the numeric field and the progress bar: the shared core, with
// the value path undone in the tree when the widget refuses the value.
#pragma once

#include "list_widgets/compare.hpp"
#include "qt/qt_forms.hpp"
#include "qt/qt_widget.hpp"
#include "runtime/fast.hpp"
#include "runtime/pyops.hpp"

namespace valuew {

// minimum() <= value <= maximum() of the widget, as Python chains it.
inline bool in_range(py::handle self, py::handle value) {
    if (!listw::compare(rt::call_method(self, RT_S("minimum")), value, Py_LE)) return false;
    return listw::compare(value, rt::call_method(self, RT_S("maximum")), Py_LE);
}

[[noreturn]] inline void out_of_range() {
    PyErr_SetString(PyExc_ValueError, "Value out of range!");
    throw py::error_already_set();
}

// "maximum" and "minimum" take the other bound from the tree.
inline void step_maximum(py::handle self, py::handle value) {
    py::object low = rt::item(rt::get(self, RT_S("properties")), RT_S("minimum"));
    rt::call_method(self, RT_S("set_range"), {low, value});
}
inline void step_minimum(py::handle self, py::handle value) {
    py::object high = rt::item(rt::get(self, RT_S("properties")), RT_S("maximum"));
    rt::call_method(self, RT_S("set_range"), {value, high});
}

// A value the widget does not take is not left in the tree: the entry goes
// back to what it held, so the tree keeps the value the widget shows.
inline void set_property(py::handle self, py::handle property_name, py::handle value, const qtw::StepTable& table,
                         const qtf::Sheet& sheet) {
    if (!rt::equals(property_name, RT_S("value"))) {
        qtf::set_property(self, property_name, value, table, sheet);
        return;
    }
    py::object properties = rt::get(self, RT_S("properties"));
    const bool had = rt::contains(properties, RT_S("value"));
    py::object previous = had ? rt::item(properties, RT_S("value")) : py::object();
    try {
        qtf::set_property(self, property_name, value, table, sheet);
    } catch (py::error_already_set&) {
        try {
            if (had)
                rt::set_item(properties, RT_S("value"), previous);
            else if (rt::contains(properties, RT_S("value")) &&
                     PyObject_DelItem(properties.ptr(), RT_S("value").ptr) < 0)
                throw py::error_already_set();
        } catch (py::error_already_set&) {
            // The widget's own error is the one the host must see.
        }
        throw;
    }
}

}  // namespace valuew
