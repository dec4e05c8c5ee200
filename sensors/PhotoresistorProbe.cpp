// A resistive sensor module (photoresistor, analog Hall sensor): the sensing
// element and a 10 kΩ resistor as a divider on the 3.3 V supply, its output on
// a converter input. Reads the element's resistance, or the plain volts.
#include "runtime/deliverable.hpp"
#include "devices/analog_input.hpp"
#include "devices/device.hpp"

namespace {

constexpr const char* kName = RT_STR(DELIVERABLE_NAME);

void init(py::object self, py::object analog_channel) {
    devices::or_message_line(devices::init_message(MESSAGE_TAG), [&] {
        devices::setup_converter(self, analog_channel);
    });
}

// V1 / (3.3 - V2) * 10000, from two conversions.
py::object read_resistance(py::object self) {
    return devices::or_minus_one([&]() -> py::object {
        py::object first = devices::read_volts(self);
        py::object supply = self.attr("voltageMax");
        py::object second = devices::read_volts(self);
        // At or above the supply the divider has no solution: a failed read,
        // not a zero division or a negative resistance.
        if (second >= supply) return py::int_(-1);
        return first / (supply - second) * py::int_(10000);
    });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    devices::import_converter(m);

    rt::ClassBuilder cls(m.name(), kName, rt::builtin("object"));
    cls.method("__init__", {"self", "analog_channel"}, init);
    cls.method("read_resistance", {"self"}, read_resistance);
    devices::add_volts_read(cls, "read_raw_input_signal");
    m.set(kName, cls.build());
}

}  // namespace

DELIVERABLE(DELIVERABLE_NAME, body)
