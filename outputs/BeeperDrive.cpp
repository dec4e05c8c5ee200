// An active buzzer on one GPIO pin: each action switches the pin, then holds
// the caller for `sleep_time` seconds.
#include "runtime/deliverable.hpp"
#include "devices/output.hpp"

namespace {

#define TAG "Ky012Sensor"

void init(py::object self, py::object pin_number) {
    devices::or_line([] { return RT_S("Error while initializing a sensor " TAG); }, [&] {
        rt::set(self, RT_S("state"), Py_False);
        devices::setup_output(pin_number, false);
        rt::set(self, RT_S("pin_number"), pin_number);
    });
}

// The state follows the pin at once: a wait that fails or is interrupted
// cannot leave the object saying off while the buzzer sounds.
void turn(py::handle self, py::handle sleep_time, bool on, rt::Str line) {
    devices::or_line([&] { return line; }, [&] {
        py::object pin = rt::get(self, RT_S("pin_number"));
        py::object GPIO = devices::gpio();
        devices::drive(pin, rt::get(GPIO, on ? RT_S("HIGH") : RT_S("LOW")));
        rt::set(self, RT_S("state"), on ? Py_True : Py_False);
        rt::call_method(rt::global(RT_S("time")), RT_S("sleep"), {sleep_time});
    });
}

void turn_on(py::object self, py::object sleep_time) {
    turn(self, sleep_time, true, RT_S("Error while turning red on " TAG));
}

void turn_off(py::object self, py::object sleep_time) {
    turn(self, sleep_time, false, RT_S("Error while turning red off " TAG));
}

py::object is_on(py::object self) { return rt::get(self, RT_S("state")); }

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    devices::import_gpio(m);
    m.import("time");
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), "BeeperDrive", rt::builtin("object"));
    cls.method("__init__", {"self", "pin_number"}, init);
    cls.method("turn_on", {"self", rt::Param("sleep_time", py::int_(2))}, turn_on);
    cls.method("turn_off", {"self", rt::Param("sleep_time", py::int_(2))}, turn_off);
    cls.method("is_on", {"self"}, is_on);
    m.set("BeeperDrive", cls.build());
}

}  // namespace

DELIVERABLE(BeeperDrive, body)
