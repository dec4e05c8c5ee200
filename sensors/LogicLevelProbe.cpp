// A GPIO input pin: its level, and host callables on its edges. The reed
// switch, light barrier, knock, vibration, key and tilt switch modules are
// this same probe under their own names and message tags.
#include "runtime/deliverable.hpp"
#include "sensors/device.hpp"
#include "sensors/digital_input.hpp"

namespace {

constexpr const char* kName = RT_STR(DELIVERABLE_NAME);

void init(py::object self, py::object pin_number, py::object pull_up_down) {
    sensors::or_message_line(sensors::init_message(MESSAGE_TAG), [&] {
        sensors::setup_input(self, pin_number, pull_up_down);
    });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.import("glob");
    sensors::import_gpio(m);

    rt::ClassBuilder cls(m.name(), kName, rt::builtin("object"));
    cls.method("__init__", {"self", "pin_number", "pull_up_down"}, init);
    sensors::add_event_listener(cls, MESSAGE_TAG);
    sensors::add_level_read(cls, "read_raw_input_signal");
    m.set(kName, cls.build());
}

}  // namespace

DELIVERABLE(DELIVERABLE_NAME, body)
