// The GPIO library as every device module reaches it: imported under the name
// `GPIO`, Broadcom numbering selected once after the module's last import,
// and looked up at each call, so a host or a test that replaces it is honoured.
#pragma once

#include <pybind11/pybind11.h>

#include "runtime/fast.hpp"
#include "runtime/module.hpp"

namespace py = pybind11;

namespace devices {

// Module body: import RPi.GPIO as GPIO.
void import_gpio(rt::Module& m);

// Module body, after the last import: GPIO.setmode(GPIO.BCM).
void select_bcm(rt::Module& m);

// The module's GPIO library, looked up now.
RT_HOT py::object gpio() { return rt::global(RT_S("GPIO")); }

}  // namespace devices
