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

void init(py::object self, py::object analog_channel) {
    devices::or_message_line(devices::init_message(MESSAGE_TAG), [&] {
        devices::setup_converter(self, analog_channel, kVoltageMax.c_str(), kChan0.c_str());
    });
}

// The arithmetic goes through the interpreter's operators and math.log, so a
// reading with no solution (division by zero, logarithm of zero or of a
// negative resistance) raises and the read fails instead of answering inf or nan.
py::object read_temp_c(py::object self) {
    return devices::or_minus_one([&] {
        py::int_ fixed_ohms(10000), nominal_ohms(10000), one(1);
        py::float_ inverse_beta(1.0 / 3950), inverse_reference_kelvin(1.0 / 298.15), kelvin_offset(273.15);

        // Two conversions: the first gives the numerator, the second the denominator.
        py::object product = devices::read_volts(self, kChan0.c_str()) / self.attr(kVoltageMax.c_str()) * fixed_ohms;
        py::object difference = one - devices::read_volts(self, kChan0.c_str()) / self.attr(kVoltageMax.c_str());
        py::object resistance = product / difference;

        py::object ln = rt::global("math").attr("log")(resistance / nominal_ohms);
        py::object kelvin = one / (ln * inverse_beta + inverse_reference_kelvin);
        return kelvin - kelvin_offset;
    });
}

// Whether the input stands above 0 V.
py::object read_raw_input_signal(py::object self) {
    return devices::or_minus_one([&] { return py::bool_(devices::read_volts(self, kChan0.c_str()) > py::int_(0)); });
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
