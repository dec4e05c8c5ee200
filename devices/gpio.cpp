/*
 * Imports RPi.GPIO under the module name GPIO and selects Broadcom numbering on it.
 */
#include "devices/gpio.hpp"

namespace devices {

void import_gpio(rt::Module& m) { m.import("RPi.GPIO", "GPIO"); }

void select_bcm(rt::Module& m) {
    py::object GPIO = m["GPIO"];
    rt::call_method(GPIO, RT_S("setmode"), {rt::get(GPIO, RT_S("BCM"))});
}

}  // namespace devices
