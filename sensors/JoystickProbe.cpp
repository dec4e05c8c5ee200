// A joystick module: its two axes on two inputs of one converter, its push
// button on a GPIO pin with edges.
#include "runtime/deliverable.hpp"
#include "devices/analog_input.hpp"
#include "devices/device.hpp"
#include "devices/digital_input.hpp"
#include "devices/gpio.hpp"

namespace {

constexpr const char* kTag = "Ky023Sensor";

// The button pin first, then the converter shared by both axes; a failing
// step leaves what came before it.
void init(py::object self, py::object pin_number, py::object pull_up_down, py::object x_analog_channel,
          py::object y_analog_channel) {
    devices::or_message_line(devices::init_message(kTag), [&] {
        devices::setup_input(self, pin_number, pull_up_down);
        py::object converter = devices::open_converter();
        rt::set(self, RT_S("chan0"), devices::open_input(converter, x_analog_channel));
        rt::set(self, RT_S("chan1"), devices::open_input(converter, y_analog_channel));
    });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    devices::import_converter(m);
    devices::import_gpio(m);
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), "JoystickProbe", rt::builtin("object"));
    cls.method("__init__", {"self", "pin_number", "pull_up_down", "x_analog_channel", "y_analog_channel"}, init);
    devices::add_volts_read(cls, "read_x_axis", "chan0");
    devices::add_volts_read(cls, "read_y_axis", "chan1");
    devices::add_level_read(cls, "read_button");
    devices::add_event_listener(cls, kTag);
    m.set("JoystickProbe", cls.build());
}

}  // namespace

DELIVERABLE(JoystickProbe, body)
