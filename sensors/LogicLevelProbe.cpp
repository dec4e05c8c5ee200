// A GPIO input pin: its level, and host callables on its edges. The reed
// switch, light barrier, knock, vibration, key and tilt switch modules are
// this same probe under their own names and message tags.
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

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.import("glob");
    devices::import_gpio(m);
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), kName, rt::builtin("object"));
    cls.method("__init__", {"self", "pin_number", "pull_up_down"}, init);
    devices::add_event_listener(cls, MESSAGE_TAG);
    devices::add_level_read(cls, "read_raw_input_signal");
    m.set(kName, cls.build());
}

}  // namespace

DELIVERABLE(DELIVERABLE_NAME, body)
