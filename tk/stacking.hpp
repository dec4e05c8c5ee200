// The stacking operation every Tk component carries: re-stack the children of
// the widget's parent by vertical position, then put directly below the widget
// every sibling whose zIndex is greater than the widget's own.
#pragma once

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace tk {

// set_zindex() on a Tk widget (for a holder object: on the widget it holds).
// Windows are lowered with the window-level lower (tkinter.Misc.lower), since a
// canvas's own `lower` moves canvas items instead.
void set_zindex(py::handle widget);

}  // namespace tk
