// A module for testing the runtime itself: a Qt widget class with a Qt
// override, made the way every component class is made.
#include "runtime/deliverable.hpp"

namespace {

void resize_event(py::object self, py::object event) {
    self.attr("resized") = py::make_tuple(event.attr("size")().attr("width")(), event.attr("size")().attr("height")());
    rt::super(self).attr("resizeEvent")(event);
}

void body(rt::Module& m) {
    m.from_import("PyQt5.QtWidgets", {"QWidget"});
    m.set("Probe", rt::ClassBuilder(m.name(), "Probe", m["QWidget"])
                       .method("resizeEvent", {"self", "event"}, resize_event, "Records the new size.")
                       .build());
    // A plain class with methods that do the least, for timing the call itself.
    m.set("Plain", rt::ClassBuilder(m.name(), "Plain", rt::builtin("object"))
                       .method("noop", {"self"}, [](py::object) {})
                       .method("echo", {"self", "value"}, [](py::object, py::object value) { return value; })
                       .method("field", {"self"}, [](py::object self) { return rt::get(self, RT_S("x")); })
                       .build());
}

}  // namespace

DELIVERABLE(RtProbe, body)
