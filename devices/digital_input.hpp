// The digital input operations: a GPIO pin set up as an input with the host's
// pull setting, its level read, and host callables on its edges. Each device
// names the pin attribute, the operation names and its message tag.
#pragma once

#include <pybind11/pybind11.h>

#include "runtime/classes.hpp"
#include "runtime/fast.hpp"
#include "runtime/module.hpp"
#include "devices/gpio.hpp"

namespace py = pybind11;

namespace devices {

// Constructor steps: GPIO.setup(pin, GPIO.IN, pull_up_down=pull), then
// self.<attr> = pin — kept only once the library has accepted the pin.
void setup_input(py::handle self, py::handle pin, py::handle pull, const char* attr = "pin_number");

// GPIO.input(self.<attr>); raises what the library or the attribute look-up raises.
RT_HOT py::object read_level(py::handle self, rt::Str attr) {
    py::object input = rt::get(gpio(), RT_S("input"));
    return rt::call_one(input, rt::get(self, attr));
}
py::object read_level(py::handle self);   // the attribute "pin_number"

// Adds `method(edge, bounce_time, callback)`: GPIO.add_event_detect(self.<attr>,
// edge, callback=callback, bouncetime=bounce_time); an ordinary error prints
// "Error while adding event detection <tag>" and the error.
void add_event_listener(rt::ClassBuilder& cls, const char* tag, const char* attr = "pin_number",
                        const char* method = "add_event_listener");

// Adds `method()`: the pin's level as the library reports it, or -1.
void add_level_read(rt::ClassBuilder& cls, const char* method, const char* attr = "pin_number");

}  // namespace devices
