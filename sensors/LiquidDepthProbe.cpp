// A water level sensor module: the volts of its converter input. The GPIO pin
// it is given is only kept; the module's loading still selects Broadcom
// numbering like every module that imports the GPIO library.
#include "runtime/deliverable.hpp"
#include "devices/analog_input.hpp"
#include "devices/device.hpp"
#include "devices/digital_input.hpp"
#include "devices/gpio.hpp"

namespace {

constexpr const char* kName = RT_STR(DELIVERABLE_NAME);

void init(py::object self, py::object pin_number, py::object analog_channel) {
    devices::or_message_line(devices::init_message(MESSAGE_TAG), [&] {
        self.attr("pin_number") = pin_number;
        devices::setup_converter(self, analog_channel, /*voltage_max_attr=*/nullptr);
    });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    devices::import_converter(m);
    devices::import_gpio(m);
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), kName, rt::builtin("object"));
    cls.method("__init__", {"self", "pin_number", "analog_channel"}, init);
    devices::add_volts_read(cls, "read_input");
    m.set(kName, cls.build());
}

}  // namespace

DELIVERABLE(DELIVERABLE_NAME, body)
