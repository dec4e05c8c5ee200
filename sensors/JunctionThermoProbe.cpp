// A MAX31855 thermocouple converter on the board's default SPI bus with its
// own chip-select pin. The bus and the pin object go to the converter object,
// which is all the probe keeps.
#include "runtime/deliverable.hpp"
#include "devices/device.hpp"

namespace {

void init(py::object self, py::object pin_number) {
    devices::or_message_line(devices::init_message("ThermocoupleSensor"), [&] {
        py::object spi = rt::call_method(rt::global(RT_S("board")), RT_S("SPI"));
        py::object cs = rt::call(rt::global(RT_S("DigitalInOut")), {pin_number});
        rt::set(self, RT_S("sensor"),
                rt::call_method(rt::global(RT_S("adafruit_max31855")), RT_S("MAX31855"), {spi, cs}));
    });
}

py::object read_temp_c(py::object self) {
    return devices::or_minus_one([&] { return rt::get(rt::get(self, RT_S("sensor")), RT_S("temperature")); });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.import("time");
    m.import("board");
    m.from_import("digitalio", {"DigitalInOut"});
    m.import("adafruit_max31855");

    rt::ClassBuilder cls(m.name(), "JunctionThermoProbe", rt::builtin("object"));
    cls.method("__init__", {"self", "pin_number"}, init);
    cls.method("read_temp_c", {"self"}, read_temp_c);
    m.set("JunctionThermoProbe", cls.build());
}

}  // namespace

DELIVERABLE(JunctionThermoProbe, body)
