// A water level sensor module: the volts of its converter input. The GPIO pin
// it is given is only kept; the module's loading still selects Broadcom
// numbering like every module that imports the GPIO library.
#include "runtime/deliverable.hpp"
#include "sensors/analog_input.hpp"
#include "sensors/device.hpp"
#include "sensors/digital_input.hpp"

namespace {

constexpr const char* kName = RT_STR(DELIVERABLE_NAME);

void init(py::object self, py::object pin_number, py::object analog_channel) {
    sensors::or_message_line(sensors::init_message(MESSAGE_TAG), [&] {
        self.attr("pin_number") = pin_number;
        sensors::setup_converter(self, analog_channel, /*voltage_max_attr=*/nullptr);
    });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    sensors::import_converter(m);
    sensors::import_gpio(m);

    rt::ClassBuilder cls(m.name(), kName, rt::builtin("object"));
    cls.method("__init__", {"self", "pin_number", "analog_channel"}, init);
    sensors::add_volts_read(cls, "read_input");
    m.set(kName, cls.build());
}

}  // namespace

DELIVERABLE(DELIVERABLE_NAME, body)
