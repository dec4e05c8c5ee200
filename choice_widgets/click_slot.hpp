// The slots a choice widget connects to its clicked(bool). Each takes the
// click's flag (a slot without it would be called with it, fail, and be
// retried without it by the binding, which then reports the argument error in
// place of a real one) and drops it. An ordinary error inside goes to
// sys.excepthook: let out to Qt, it would end the host's process.
#pragma once

#include <pybind11/pybind11.h>

#include "qt/slot_error.hpp"
#include "runtime/classes.hpp"
#include "runtime/fast.hpp"

namespace py = pybind11;

namespace choicew {

// run(), with an ordinary error reported instead of let out to Qt.
template <typename Run> py::object guarded(Run run) {
    try {
        return run();
    } catch (py::error_already_set& error) {
        if (!qtw::to_excepthook(error)) throw;
        return py::none();
    }
}

// A slot function, unbound, running `body(self)`; a widget makes it once and keeps it.
template <typename Body> py::object self_slot(const char* qualname, Body body) {
    return rt::make_function(qualname, {"self", rt::opt("checked")},
                             [body](const rt::Args& a) { return guarded([&] { return body(a[0]); }); });
}

// The slot that runs the widget's method of the given name, looked up at each
// click, so a subclass's override is honoured.
inline py::object click_slot(const char* qualname, rt::Str method) {
    return self_slot(qualname, [method](py::handle self) { return rt::call_method(self, method); });
}

// self.clicked.connect(slot)
inline void connect_slot(py::handle self, py::handle slot) {
    rt::call_method(rt::get(self, RT_S("clicked")), RT_S("connect"), {slot});
}

// The same with a slot function kept for the process, bound to self first:
// the binding holds that self weakly, as it does the self of any bound method.
inline void connect_clicked(py::handle self, py::handle slot) {
    PyObject* bound = PyMethod_New(slot.ptr(), self.ptr());
    if (!bound) throw py::error_already_set();
    connect_slot(self, py::reinterpret_steal<py::object>(bound));
}

// Connects what self.<method> is now, as connecting that bound method would:
// a later instance attribute of that name is not called. The built-in method
// runs through `built`, a slot that skips the look-up. Another function of the
// class bound to self is called with self, held weakly as the binding holds
// the self of a bound method (the binding does not keep a bound method's
// function alive, so the slot holds it). Any other callable is called with no
// argument; what cannot be called is refused by the binding's connect.
inline void connect_bound(py::handle self, rt::Str method, const char* qualname, py::handle built) {
    if (rt::as_built(self, method)) return connect_clicked(self, built);
    py::object found = rt::get(self, method);
    if (!PyCallable_Check(found.ptr())) return connect_slot(self, found);
    py::object target = found, me;
    if (PyMethod_Check(found.ptr()) && PyMethod_GET_SELF(found.ptr()) == self.ptr()) {
        target = py::reinterpret_borrow<py::object>(PyMethod_GET_FUNCTION(found.ptr()));
        me = py::reinterpret_steal<py::object>(PyWeakref_NewRef(self.ptr(), nullptr));
        if (!me) throw py::error_already_set();
    }
    connect_slot(self, rt::make_function(qualname, {rt::opt("checked")}, [target, me](const rt::Args&) {
                     return guarded([&] {
                         if (!me) return rt::call(target);
                         py::object widget = rt::call(me);
                         return widget.is_none() ? widget : rt::call(target, {widget});
                     });
                 }));
}

}  // namespace choicew
