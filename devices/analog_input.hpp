// The analog input operations: an ADS1115 converter on the I2C bus opened by
// each device object for itself, and the volts of one of its inputs.
#pragma once

#include <pybind11/pybind11.h>

#include "runtime/classes.hpp"
#include "runtime/fast.hpp"
#include "runtime/module.hpp"

namespace py = pybind11;

namespace devices {

// Supply voltage of the sensor modules' circuits.
constexpr double kVoltageMax = 3.3;

// Module body: import board, busio, adafruit_ads1x15.ads1115 as ADS, and
// AnalogIn from adafruit_ads1x15.analog_in.
void import_converter(rt::Module& m);

// busio.I2C(board.SCL, board.SDA), then ADS.ADS1115(bus), library defaults
// otherwise. Nothing is shared between device objects.
py::object open_converter();

// AnalogIn(converter, channel), the channel handed on unchanged.
py::object open_input(py::handle converter, py::handle channel);

// Constructor steps of the converter set-up: open the converter, set
// self.<voltage_max_attr> = 3.3 (skipped when null), then keep the input object
// in self.<input_attr>. A failing step leaves the attributes set before it.
void setup_converter(py::handle self, py::handle channel, const char* voltage_max_attr = "voltageMax",
                     const char* input_attr = "chan0");

// self.<attr>.voltage: one conversion, in volts; raises on failure.
py::object read_volts(py::handle self, rt::Str attr);
py::object read_volts(py::handle self);   // the attribute "chan0"

// Adds `method()`: the volts of self.<attr>, or -1.
void add_volts_read(rt::ClassBuilder& cls, const char* method, const char* attr = "chan0");

}  // namespace devices
