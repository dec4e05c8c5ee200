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
    py::object board = rt::global("board");
    py::object bus = rt::global("busio").attr("I2C")(board.attr("SCL"), board.attr("SDA"));
    return rt::global("ADS").attr("ADS1115")(bus);
}

py::object open_input(py::handle converter, py::handle channel) { return rt::global("AnalogIn")(converter, channel); }

void setup_converter(py::handle self, py::handle channel, const char* voltage_max_attr, const char* input_attr) {
    py::object converter = open_converter();
    if (voltage_max_attr) self.attr(voltage_max_attr) = py::float_(kVoltageMax);
    self.attr(input_attr) = open_input(converter, channel);
}

py::object read_volts(py::handle self, const char* attr) { return self.attr(attr).attr("voltage"); }

void add_volts_read(rt::ClassBuilder& cls, const char* method, const char* attr) {
    std::string input_attr = attr;
    cls.method(method, {"self"}, [input_attr](py::object self) {
        return or_minus_one([&] { return read_volts(self, input_attr.c_str()); });
    });
}

}  // namespace devices
