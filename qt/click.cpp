/*
 * Mouse handlers for clickable Qt widgets that call Python methods on the widget. A left press
 * asks for focus, and a left release inside the widget's rect while it holds focus emits `clicked`
 * before the event goes on to the base class.
 */
#include "qt/click.hpp"

#include "runtime/classes.hpp"
#include "runtime/fast.hpp"
#include "runtime/pyops.hpp"

namespace qtw {

namespace {

bool left_button(py::handle event) {
    py::object button = rt::call_method(event, RT_S("button"));
    // Qt.LeftButton is read from the module-global Qt at each call.
    return rt::eq(button, rt::get(rt::global(RT_S("Qt")), RT_S("LeftButton")));
}

}  // namespace

void press_focus(py::handle self, py::handle event) {
    if (left_button(event)) rt::call_method(self, RT_S("setFocus"));
}

void release_click(py::handle self, py::handle event) {
    py::object area = rt::call_method(self, RT_S("rect"));
    if (!rt::truthy(rt::call_method(area, RT_S("contains"), {rt::call_method(event, RT_S("pos"))}))) return;
    // Focus is asked only for a left-button release.
    if (left_button(event) && rt::truthy(rt::call_method(self, RT_S("hasFocus"))))
        rt::call_method(rt::get(self, RT_S("clicked")), RT_S("emit"));
    rt::call_method(rt::super(self), RT_S("mouseReleaseEvent"), {event});
}

}  // namespace qtw
