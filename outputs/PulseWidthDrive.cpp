// A software PWM signal on one GPIO pin, duty cycle 50, at the host's
// frequency. The passive buzzer module is this same driver under its own name
// and message tag.
#include "runtime/deliverable.hpp"
#include "devices/output.hpp"

namespace {

constexpr const char* kName = RT_STR(DELIVERABLE_NAME);

void init(py::object self, py::object pin_number, py::object frequency) {
    devices::or_line([] { return RT_S("Error while initializing a sensor " MESSAGE_TAG); }, [&] {
        devices::setup_output(pin_number, false);
        rt::set(self, RT_S("frequency"), frequency);
        py::object pwm = rt::call_method(devices::gpio(), RT_S("PWM"),
                                         {pin_number, rt::get(self, RT_S("frequency"))});
        rt::set(self, RT_S("pwm"), pwm);
        rt::call_method(rt::get(self, RT_S("pwm")), RT_S("start"), {50});
    });
}

// The attribute follows the signal once the library has taken the frequency.
void set_frequency(py::object self, py::object frequency) {
    devices::or_line([] { return RT_S("Error while changing the frequency " MESSAGE_TAG); }, [&] {
        rt::call_method(rt::get(self, RT_S("pwm")), RT_S("ChangeFrequency"), {frequency});
        rt::set(self, RT_S("frequency"), frequency);
    });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.import("glob");
    devices::import_gpio(m);
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), kName, rt::builtin("object"));
    cls.method("__init__", {"self", "pin_number", rt::Param("frequency", py::int_(500))}, init);
    cls.method("set_frequency", {"self", "frequency"}, set_frequency);
    m.set(kName, cls.build());
}

}  // namespace

DELIVERABLE(DELIVERABLE_NAME, body)
