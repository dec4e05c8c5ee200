// The slot a choice widget connects to its clicked(bool). It takes the click's
// flag (a slot without it would be called with it, fail, and be retried
// without it by the binding, which then reports the argument error in place of
// a real one) and runs the widget's method of the given name, so a subclass's
// override is honoured. An ordinary error inside goes to sys.excepthook: let
// out to Qt, it would end the host's process.
#pragma once

#include <pybind11/pybind11.h>

#include "qt/slot_error.hpp"
#include "runtime/classes.hpp"
#include "runtime/fast.hpp"

namespace py = pybind11;

namespace choicew {

// The slot function, unbound; a widget makes it once and keeps it.
inline py::object click_slot(const char* qualname, rt::Str method) {
    return rt::make_function(qualname, {"self", rt::opt("checked")}, [method](const rt::Args& a) -> py::object {
        try {
            return rt::call_method(a[0], method);
        } catch (py::error_already_set& error) {
            if (!qtw::to_excepthook(error)) throw;
            return py::none();
        }
    });
}

// self.clicked.connect(slot bound to self)
inline void connect_clicked(py::handle self, py::handle slot) {
    PyObject* bound = PyMethod_New(slot.ptr(), self.ptr());
    if (!bound) throw py::error_already_set();
    rt::call_method(rt::get(self, RT_S("clicked")), RT_S("connect"), {py::reinterpret_steal<py::object>(bound)});
}

}  // namespace choicew
