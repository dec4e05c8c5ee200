// A relay module on one GPIO pin, written low right after its set-up; the
// actions write true and false.
#include "runtime/deliverable.hpp"
#include "devices/output.hpp"

namespace {

#define TAG "Ky019Sensor"

void init(py::object self, py::object pin_number) {
    devices::or_line([] { return RT_S("Error while initializing a sensor " TAG); }, [&] {
        // The pin number is stored first and read back from the object for set-up and drive, so
        // both use whatever the attribute holds.
        rt::set(self, RT_S("pin_number"), pin_number);
        rt::set(self, RT_S("state"), Py_False);
        devices::setup_output(rt::get(self, RT_S("pin_number")), false);
        // The pin is written with Python False right after set-up, and the actions below write
        // True and False too, never GPIO.HIGH or GPIO.LOW.
        devices::drive(rt::get(self, RT_S("pin_number")), Py_False);
    });
}

void turn(py::handle self, bool on, rt::Str line) {
    devices::or_line([&] { return line; }, [&] {
        devices::drive(rt::get(self, RT_S("pin_number")), on ? Py_True : Py_False);
        // The state follows a successful drive only, so a drive that throws leaves the old state.
        rt::set(self, RT_S("state"), on ? Py_True : Py_False);
    });
}

void turn_on(py::object self) { turn(self, true, RT_S("Error while turning red on " TAG)); }
void turn_off(py::object self) { turn(self, false, RT_S("Error while turning red off " TAG)); }
// This reports the last state set by the class, with no read of the pin.
py::object is_on(py::object self) { return rt::get(self, RT_S("state")); }

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    devices::import_gpio(m);
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), "RelayDrive", rt::builtin("object"));
    cls.method("__init__", {"self", "pin_number"}, init);
    cls.method("turn_on", {"self"}, turn_on);
    cls.method("turn_off", {"self"}, turn_off);
    cls.method("is_on", {"self"}, is_on);
    m.set("RelayDrive", cls.build());
}

}  // namespace

DELIVERABLE(RelayDrive, body)
