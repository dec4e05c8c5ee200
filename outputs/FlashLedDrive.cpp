// A flashing LED module on one GPIO pin, low from its set-up on.
#include "runtime/deliverable.hpp"
#include "devices/output.hpp"

namespace {

#define TAG "Ky034Sensor"

void init(py::object self, py::object pin_number) {
    // The state attribute is written before the pin is set up, so it exists even if set-up then
    // fails.
    devices::or_line([] { return RT_S("Error while initializing a sensor " TAG); }, [&] {
        rt::set(self, RT_S("state"), Py_False);
        devices::setup_output(pin_number, true);
        rt::set(self, RT_S("pin_number"), pin_number);
    });
}

void turn(py::handle self, bool on, rt::Str line) {
    devices::or_line([&] { return line; }, [&] {
        py::object pin = rt::get(self, RT_S("pin_number"));
        // GPIO.HIGH or GPIO.LOW is read from the GPIO module at each call, not stored.
        devices::drive(pin, rt::get(devices::gpio(), on ? RT_S("HIGH") : RT_S("LOW")));
        // The state is set only after the drive returns, so a drive that throws leaves the
        // previous state in place.
        rt::set(self, RT_S("state"), on ? Py_True : Py_False);
    });
}

// Unlike the buzzer, these actions take no sleep time and return as soon as the pin is written.
void turn_on(py::object self) { turn(self, true, RT_S("Error while turning on " TAG)); }
void turn_off(py::object self) { turn(self, false, RT_S("Error while turning off " TAG)); }
// This returns the stored flag and does not read the pin.
py::object is_on(py::object self) { return rt::get(self, RT_S("state")); }

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.import("glob");
    devices::import_gpio(m);
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), "FlashLedDrive", rt::builtin("object"));
    cls.method("__init__", {"self", "pin_number"}, init);
    cls.method("turn_on", {"self"}, turn_on);
    cls.method("turn_off", {"self"}, turn_off);
    cls.method("is_on", {"self"}, is_on);
    m.set("FlashLedDrive", cls.build());
}

}  // namespace

DELIVERABLE(FlashLedDrive, body)
