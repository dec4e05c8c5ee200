// The stacking operation every Tk component carries: re-stack the children of
// the widget's parent by vertical position, then put directly below the widget
// every sibling whose zIndex is greater than the widget's own.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace py = pybind11;

namespace tk {

// set_zindex() on a Tk widget (for a holder object: on the widget it holds).
// Windows are lowered with the window-level lower (tkinter.Misc.lower), since a
// canvas's own `lower` moves canvas items instead.
void set_zindex(py::handle widget);

// A holder object is no widget: the widget it makes in the host's container
// stands for it among the siblings. Once the holder is constructed, that widget
// carries the holder's stacking value and takes each new one, so a sibling's
// stacking ranks it and the holder's own set_zindex stacks it as it is. (A
// widget left behind by a failed construction stands for nothing and carries none.)
void carry_zindex(py::handle widget, py::handle value);

// The class attribute `zIndex` of a holder that keeps its stacking value as a
// plain attribute: the value stays in the holder's namespace, and each write or
// deletion reaches the holder's widget too once the holder has the attribute
// `made` (the one its constructor sets when the widget exists).
using HeldWidget = py::object (*)(py::handle holder);
py::object held_zindex(const std::string& module, const std::string& holder_class, const char* made,
                       HeldWidget widget);

}  // namespace tk
