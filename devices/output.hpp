// The output operations: pins set up as outputs, levels driven, the device
// message line built from Python texts, and the switched channels that the
// one-, two- and three-channel drivers share.
#pragma once

#include <pybind11/pybind11.h>

#include "devices/device.hpp"
#include "devices/gpio.hpp"
#include "runtime/classes.hpp"
#include "runtime/fast.hpp"
#include "runtime/module.hpp"

namespace py = pybind11;

namespace devices {

// The message text as a Python str, made once by its caller.
py::str text(const std::string& message);

// GPIO.setup(pin, GPIO.OUT), with initial=GPIO.LOW when `initial_low`.
void setup_output(py::handle pin, bool initial_low);

// GPIO.output(pin, level).
void drive(py::handle pin, py::handle level);

// Switched channels, channel one (red) first.
struct SwitchNames {
    const char* tag;
    int channels;     // 1, 2 or 3
    bool led;         // turn_red_led / is_red_on in place of turn_output_one / is_output_one_on
};

// Adds __init__(red_pin_number[, green_pin_number[, blue_pin_number]]), the
// switches in channel order, then the getters in channel order.
void add_switch_operations(rt::ClassBuilder& cls, const SwitchNames& names);

}  // namespace devices
