// A stepper motor driver on a pulse pin, a direction pin and an optional
// enable pin: each step is one high-then-low pulse, each half a sleep of
// `delay` seconds.
#include <climits>

#include "runtime/deliverable.hpp"
#include "devices/output.hpp"
#include "devices/python_ops.hpp"

namespace {

void init(py::object self, py::object pulse_pin, py::object dir_pin, py::object enable_pin) {
    devices::or_line([] { return RT_S("Error while initializing a StepperMotor"); }, [&] {
        rt::set(self, RT_S("pulse_pin"), pulse_pin);
        rt::set(self, RT_S("dir_pin"), dir_pin);
        rt::set(self, RT_S("enable_pin"), enable_pin);
        rt::set(self, RT_S("delay"), py::float_(0.0000001));
        devices::setup_output(pulse_pin, false);
        devices::setup_output(dir_pin, false);
        // Pin 0 is a pin: only None means there is no enable pin.
        if (!enable_pin.is_none()) devices::setup_output(enable_pin, false);
    });
}

// One sleep of the interpreter's `sleep` (from time), looked up now; the
// interpreter lock is free while it sleeps.
void wait(py::handle self) {
    py::object sleep = rt::global(RT_S("sleep"));
    rt::call(sleep, {rt::get(self, RT_S("delay"))});
}

void pulse_edge(py::handle self, rt::Str level) {
    py::object GPIO = devices::gpio();
    py::object pin = rt::get(self, RT_S("pulse_pin"));
    rt::call_method(GPIO, RT_S("output"), {pin, rt::get(GPIO, level)});
}

void run(py::object self) {
    pulse_edge(self, RT_S("HIGH"));
    wait(self);
    pulse_edge(self, RT_S("LOW"));
    wait(self);
}

// range(nb_pulses) as a count: a whole number, or the interpreter's error.
long long pulse_count(py::handle nb_pulses) {
    py::object index = py::reinterpret_steal<py::object>(rt::checked([&] { return PyNumber_Index(nb_pulses.ptr()); }));
    int overflow = 0;
    long long n = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (n == -1 && PyErr_Occurred()) throw py::error_already_set();
    if (overflow) return overflow > 0 ? LLONG_MAX : 0;
    return n;
}

void rotate_motor(py::object self, py::object nb_pulses, py::object direction) {
    devices::or_line([] { return RT_S("Error while rotating StepperMotor"); }, [&] {
        py::object clockwise = rt::get(rt::defining_class(self), RT_S("CLOCKWISE"));
        const bool cw = devices::op::eq(direction, clockwise);
        py::object pin = rt::get(self, RT_S("dir_pin"));
        devices::drive(pin, rt::get(devices::gpio(), cw ? RT_S("LOW") : RT_S("HIGH")));
        const long long n = pulse_count(nb_pulses);
        // The object's own run, called by name only when something replaced it.
        const bool own_run = rt::as_built(self, RT_S("run"));
        for (long long i = 0; i < n; ++i) {
            if (own_run)
                run(self);
            else
                rt::call_method(self, RT_S("run"));
        }
    });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    devices::import_gpio(m);
    m.from_import("time", {"sleep"});
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), "StepDrive", rt::builtin("object"));
    cls.attr("CLOCKWISE", py::int_(1));
    cls.attr("COUNTER_CLOCKLWISE", py::int_(2));
    cls.method("__init__", {"self", "pulse_pin", "dir_pin", rt::opt("enable_pin")}, init);
    cls.method("rotate_motor", {"self", "nb_pulses", "direction"}, rotate_motor);
    cls.method("run", {"self"}, run);
    m.set("StepDrive", cls.build());
}

}  // namespace

DELIVERABLE(StepDrive, body)
