// Click handling of the clickable Qt widgets (label, picture box): a left press
// takes keyboard focus and no press reaches the base class; a release inside
// the widget emits `clicked` when it is the left button and the widget still
// has focus, then goes to the base class; a release outside is dropped.
#pragma once

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace qtw {

// mousePressEvent(event)
void press_focus(py::handle self, py::handle event);

// mouseReleaseEvent(event). Call it from the widget's own compiled method: the
// base class's handler is found from the class that method was built into.
void release_click(py::handle self, py::handle event);

}  // namespace qtw
