// A digital sensor module whose output goes high on what it looks for (an
// obstacle, a line): the GPIO input probe plus that level as a flag. The line
// tracking module is this same probe under its own name and message tag.
#include "runtime/deliverable.hpp"
#include "devices/device.hpp"
#include "devices/digital_input.hpp"
#include "devices/gpio.hpp"

namespace {

constexpr const char* kName = RT_STR(DELIVERABLE_NAME);

void init(py::object self, py::object pin_number, py::object pull_up_down) {
    devices::or_message_line(devices::init_message(MESSAGE_TAG), [&] {
        devices::setup_input(self, pin_number, pull_up_down);
    });
}

// level == True; a failed read stays -1, not False, so it is told apart.
py::object is_obstacle_found(py::object self) {
    return devices::or_minus_one([&] { return py::bool_(rt::eq(devices::read_level(self), py::bool_(true))); });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.import("glob");
    devices::import_gpio(m);
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), kName, rt::builtin("object"));
    cls.method("__init__", {"self", "pin_number", "pull_up_down"}, init);
    devices::add_event_listener(cls, MESSAGE_TAG);
    devices::add_level_read(cls, "read_raw_input_signal");
    cls.method("is_obstacle_found", {"self"}, is_obstacle_found);
    m.set(kName, cls.build());
}

}  // namespace

DELIVERABLE(DELIVERABLE_NAME, body)
