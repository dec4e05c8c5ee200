// The stacking operation every Tk component carries: re-stack the children of
// the widget's parent by vertical position, then put directly below the widget
// every sibling whose zIndex is greater than the widget's own.
#pragma once

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace tk {

// set_zindex() on a Tk widget. Windows are lowered with the window-level lower
// (tkinter.Misc.lower), since a canvas's own `lower` moves canvas items instead.
void set_zindex(py::handle widget);

// set_zindex() of a holder object, which is no widget: the widget it made in
// the host's container is re-stacked among its siblings, compared by the
// holder's own `zIndex`. The widget carries no value of its own for it.
void set_held_zindex(py::handle widget, py::handle holder);

// The spinner's loader canvas stands for its holder among the siblings: it
// carries the holder's stacking value and takes each new one.
void carry_zindex(py::handle widget, py::handle value);

}  // namespace tk
