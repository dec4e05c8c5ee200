// A soil moisture sensor module: an analog output on the converter, read as
// volts under two names, and a digital limit output on a GPIO pin.
#include "runtime/deliverable.hpp"
#include "devices/analog_input.hpp"
#include "devices/device.hpp"
#include "devices/digital_input.hpp"
#include "devices/gpio.hpp"

namespace {

constexpr const char* kName = RT_STR(DELIVERABLE_NAME);

// The limit pin first: a pin the library refuses ends the set-up before any
// bus or converter is opened.
void init(py::object self, py::object pin_number, py::object pull_up_down, py::object analog_channel) {
    devices::or_message_line(devices::init_message(MESSAGE_TAG), [&] {
        devices::setup_input(self, pin_number, pull_up_down);
        devices::setup_converter(self, analog_channel, /*voltage_max_attr=*/nullptr);
    });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    devices::import_converter(m);
    devices::import_gpio(m);
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), kName, rt::builtin("object"));
    cls.method("__init__", {"self", "pin_number", "pull_up_down", "analog_channel"}, init);
    devices::add_volts_read(cls, "read_input");
    devices::add_volts_read(cls, "read_voltage");
    devices::add_level_read(cls, "is_limit_reached");
    devices::add_event_listener(cls, MESSAGE_TAG);
    m.set(kName, cls.build());
}

}  // namespace

DELIVERABLE(DELIVERABLE_NAME, body)
