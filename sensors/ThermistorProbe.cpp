// An analog temperature sensor module: a thermistor and a 10 kΩ resistor as a
// divider on the 3.3 V supply, its output on a converter input. The temperature
// comes from the thermistor's resistance by the beta model.
#include <string>

#include "runtime/deliverable.hpp"
#include "devices/analog_input.hpp"
#include "devices/device.hpp"

namespace {

constexpr const char* kName = RT_STR(DELIVERABLE_NAME);

// Both attributes are private to the class: the host does not reach them
// under their plain names.
const std::string kVoltageMax = devices::private_name(kName, "voltageMax");
const std::string kChan0 = devices::private_name(kName, "chan0");

rt::Str voltage_max_name() {
    static const rt::Str name = rt::name(kVoltageMax.c_str());
    return name;
}
rt::Str chan0_name() {
    static const rt::Str name = rt::name(kChan0.c_str());
    return name;
}

// Constants of the formula, made once.
struct Constants {
    py::object fixed_ohms = py::int_(10000), one = py::int_(1);
    py::object inverse_beta = py::float_(1.0 / 3950), inverse_reference_kelvin = py::float_(1.0 / 298.15);
    py::object kelvin_offset = py::float_(273.15);
};
const Constants& constants() {
    static const Constants* c = new Constants();   // kept for the process
    return *c;
}

void init(py::object self, py::object analog_channel) {
    devices::or_message_line(devices::init_message(MESSAGE_TAG), [&] {
        devices::setup_converter(self, analog_channel, kVoltageMax.c_str(), kChan0.c_str());
    });
}

// The arithmetic is Python's (rt::add and friends), and math.log is called,
// so a reading with no solution (division by zero, logarithm of zero or of a
// negative resistance) raises and the read fails instead of answering inf or nan.
py::object read_temp_c(py::object self) {
    return devices::or_minus_one([&] {
        const Constants& k = constants();
        // Two conversions: the first gives the numerator, the second the denominator.
        py::object v1 = devices::read_volts(self, chan0_name());
        py::object max1 = rt::get(self, voltage_max_name());
        py::object product = rt::mul(rt::div(v1, max1), k.fixed_ohms);
        py::object v2 = devices::read_volts(self, chan0_name());
        py::object max2 = rt::get(self, voltage_max_name());
        py::object difference = rt::sub(k.one, rt::div(v2, max2));
        py::object resistance = rt::div(product, difference);

        py::object log = rt::get(rt::global(RT_S("math")), RT_S("log"));
        py::object ln = rt::call(log, {rt::div(resistance, k.fixed_ohms)});
        py::object kelvin = rt::div(k.one, rt::add(rt::mul(ln, k.inverse_beta), k.inverse_reference_kelvin));
        return rt::sub(kelvin, k.kelvin_offset);
    });
}

// Whether the input stands above 0 V.
py::object read_raw_input_signal(py::object self) {
    return devices::or_minus_one([&] {
        py::object volts = devices::read_volts(self, chan0_name());
        return py::bool_(volts > py::int_(0));
    });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    devices::import_converter(m);
    m.import("math");

    rt::ClassBuilder cls(m.name(), kName, rt::builtin("object"));
    cls.method("__init__", {"self", "analog_channel"}, init);
    cls.method("read_temp_c", {"self"}, read_temp_c);
    cls.method("read_raw_input_signal", {"self"}, read_raw_input_signal);
    m.set(kName, cls.build());
}

}  // namespace

DELIVERABLE(DELIVERABLE_NAME, body)
