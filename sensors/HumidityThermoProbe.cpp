// A DHT11 temperature and humidity sensor on one data pin, through the
// sensor library. Each read asks the library's object once.
#include "runtime/deliverable.hpp"
#include "devices/device.hpp"
#include "devices/python_ops.hpp"

namespace {

namespace op = devices::op;

void init(py::object self, py::object pin_number) {
    devices::or_message_line(devices::init_message("Ky015Sensor"), [&] {
        // The library's DHT11 object, built from the pin, is kept as dhtDevice; every read goes
        // through it.
        rt::set(self, RT_S("dhtDevice"), rt::call_method(rt::global(RT_S("adafruit_dht")), RT_S("DHT11"), {pin_number}));
    });
}

// Both lookups happen at call time, so a failure in either raises into the caller's or_minus_one.
py::object reading(py::handle self, rt::Str property) { return rt::get(rt::get(self, RT_S("dhtDevice")), property); }

py::object read_temp_c(py::object self) {
    return devices::or_minus_one([&] { return reading(self, RT_S("temperature")); });
}

py::object read_temp_f(py::object self) {
    return devices::or_minus_one([&] {
        // For example, 25 degrees Celsius gives 25 * 1.8 + 32 = 77.0.
        return op::add(op::mul(reading(self, RT_S("temperature")), DEV_FLOAT(1.8)), DEV_INT(32));
    });
}

py::object read_humidity(py::object self) {
    return devices::or_minus_one([&] { return reading(self, RT_S("humidity")); });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    // The module is bound as a global here, and init looks it up again by name on each call.
    m.import("adafruit_dht");

    rt::ClassBuilder cls(m.name(), "HumidityThermoProbe", rt::builtin("object"));
    cls.method("__init__", {"self", "pin_number"}, init);
    cls.method("read_temp_c", {"self"}, read_temp_c);
    cls.method("read_temp_f", {"self"}, read_temp_f);
    cls.method("read_humidity", {"self"}, read_humidity);
    // The raw-signal read is bound to the Celsius read, so it returns the temperature.
    cls.method("read_raw_input_signal", {"self"}, read_temp_c);
    m.set("HumidityThermoProbe", cls.build());
}

}  // namespace

DELIVERABLE(HumidityThermoProbe, body)
