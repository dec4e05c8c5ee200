/*
 * Opens an ADS1115 converter on the I2C bus for one device object and reads volts from one of its
 * inputs. A constructor calls setup_converter, which keeps the input object on self. Methods added
 * by add_volts_read later read that attribute's voltage and give -1 on an ordinary error.
 */
#include "devices/analog_input.hpp"

#include <string>

#include "devices/device.hpp"

namespace devices {

void import_converter(rt::Module& m) {
    m.import("board");
    m.import("busio");
    m.import("adafruit_ads1x15.ads1115", "ADS");
    m.from_import("adafruit_ads1x15.analog_in", {"AnalogIn"});
}

py::object open_converter() {
    py::object i2c = rt::get(rt::global(RT_S("busio")), RT_S("I2C"));
    py::object board = rt::global(RT_S("board"));
    py::object bus = rt::call(i2c, {rt::get(board, RT_S("SCL")), rt::get(board, RT_S("SDA"))});
    py::object ads1115 = rt::get(rt::global(RT_S("ADS")), RT_S("ADS1115"));
    return rt::call(ads1115, {bus});
}

py::object open_input(py::handle converter, py::handle channel) {
    return rt::call(rt::global(RT_S("AnalogIn")), {converter, channel});
}

// The converter is opened first, so when opening fails, neither attribute is set on self.
void setup_converter(py::handle self, py::handle channel, const char* voltage_max_attr, const char* input_attr) {
    py::object converter = open_converter();
    if (voltage_max_attr) rt::set(self, rt::name(voltage_max_attr), py::float_(kVoltageMax));
    rt::set(self, rt::name(input_attr), open_input(converter, channel));
}

py::object read_volts(py::handle self, rt::Str attr) { return rt::get(rt::get(self, attr), RT_S("voltage")); }

py::object read_volts(py::handle self) { return read_volts(self, RT_S("chan0")); }

void add_volts_read(rt::ClassBuilder& cls, const char* method, const char* attr) {
    // The attribute name is made once, when the method is added, not at each read.
    rt::Str input_attr = rt::name(attr);
    cls.method(method, {"self"}, [input_attr](py::object self) {
        return or_minus_one([&] { return read_volts(self, input_attr); });
    });
}

}  // namespace devices
