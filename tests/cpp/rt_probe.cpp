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
}

}  // namespace

DELIVERABLE(RtProbe, body)
