// A rotary encoder module: quadrature outputs CLK and DT and a push switch,
// each on a GPIO pin. Unlike the other digital inputs, the encoder puts its
// own handlers between the library and the host's callables: they count steps,
// keep the last direction and print a report for every counted step.
//
// The handlers run on the GPIO library's event thread, so every step that may
// run Python code goes through the runtime's fast forms (rt::checked): a
// thread ended at interpreter exit stops where it stands.
#include "runtime/deliverable.hpp"
#include "devices/device.hpp"
#include "devices/digital_input.hpp"
#include "devices/gpio.hpp"
#include "devices/python_ops.hpp"

namespace {

namespace op = devices::op;
using devices::gpio;

void init(py::object self, py::object clk_pin, py::object dt_pin, py::object button_pin, py::object pull_up_down) {
    devices::or_line([] { return RT_S("Error while initializing a sensor Ky040Sensor"); }, [&] {
        // Every attribute before the first library call: a refused pin still
        // leaves a complete object.
        rt::set(self, RT_S("clk_pin"), clk_pin);
        rt::set(self, RT_S("dt_pin"), dt_pin);
        rt::set(self, RT_S("button_pin"), button_pin);
        rt::set(self, RT_S("counter"), DEV_INT(0));
        rt::set(self, RT_S("direction"), Py_True);
        rt::set(self, RT_S("PIN_CLK_LAST"), DEV_INT(0));
        rt::set(self, RT_S("PIN_CLK_CURRENT"), DEV_INT(0));
        rt::set(self, RT_S("delayTime"), DEV_FLOAT(0.01));

        // The two quadrature pins always get the pull-up; the switch the host's pull.
        for (py::handle pin : {clk_pin, dt_pin}) {
            py::object GPIO = gpio();
            rt::call_method(GPIO, RT_S("setup"), {pin, rt::get(GPIO, RT_S("IN")), rt::get(GPIO, RT_S("PUD_UP"))},
                            RT_KW("pull_up_down"));
        }
        py::object GPIO = gpio();
        rt::call_method(GPIO, RT_S("setup"), {button_pin, rt::get(GPIO, RT_S("IN")), pull_up_down},
                        RT_KW("pull_up_down"));
    });
}

// The host's callable is stored first, so it stays even when the library
// refuses the detection: the handler registered earlier then calls it.
void add_listener(rt::Str message, py::handle self, rt::Str callback_attr, rt::Str pin_attr, rt::Str handler,
                  py::handle edge, py::handle bounce_time, py::handle callback) {
    devices::or_line([&] { return message; }, [&] {
        rt::set(self, callback_attr, callback);
        py::object GPIO = gpio();
        rt::call_method(GPIO, RT_S("add_event_detect"),
                        {rt::get(self, pin_attr), edge, rt::get(self, handler), bounce_time},
                        RT_KW("callback", "bouncetime"));
    });
}

void add_event_listener_direction(py::object self, py::object edge, py::object bounce_time, py::object callback) {
    add_listener(RT_S("Error while adding direction event detection Ky040Sensor"), self, RT_S("direction_callback"),
                 RT_S("clk_pin"), RT_S("event_direction"), edge, bounce_time, callback);
}

void add_event_listener_button(py::object self, py::object edge, py::object bounce_time, py::object callback) {
    add_listener(RT_S("Error while adding button event detection Ky040Sensor"), self, RT_S("button_callback"),
                 RT_S("button_pin"), RT_S("event_button"), edge, bounce_time, callback);
}

// A step counts when CLK reads anything but the reference level, which stays
// 0: DT then tells the direction. The host's callable is called in every case.
void event_direction(py::object self, py::object event) {
    devices::or_line([] { return RT_S("Error while reading direction Ky040Sensor"); }, [&] {
        op::Fields f(self);
        f.set(RT_S("PIN_CLK_CURRENT"), devices::read_level(self, RT_S("clk_pin")));
        if (op::ne(f.get(RT_S("PIN_CLK_CURRENT")), f.get(RT_S("PIN_CLK_LAST")))) {
            py::object dt = devices::read_level(self, RT_S("dt_pin"));
            if (op::ne(dt, f.get(RT_S("PIN_CLK_CURRENT")))) {
                f.set(RT_S("counter"), op::add(f.get(RT_S("counter")), DEV_INT(1)));
                f.set(RT_S("direction"), Py_True);
            } else {
                f.set(RT_S("direction"), Py_False);
                f.set(RT_S("counter"), op::sub(f.get(RT_S("counter")), DEV_INT(1)));
            }
            rt::print({RT_S("Rotation detected: ")});
            if (rt::truthy(f.get(RT_S("direction"))))
                rt::print({RT_S("direction of rotation: Clockwise")});
            else
                rt::print({RT_S("direction of rotation: counterclockwise")});
        }
        f.call(RT_S("direction_callback"), {event});
    });
}

// The switch resets the count; the direction stays.
void event_button(py::object self, py::object event) {
    devices::or_line([] { return RT_S("Error while calling button callback Ky040Sensor"); }, [&] {
        op::Fields f(self);
        f.set(RT_S("counter"), DEV_INT(0));
        f.call(RT_S("button_callback"), {event});
    });
}

py::object read_direction(py::object self) {
    return devices::or_minus_one([&] { return rt::get(self, RT_S("direction")); });
}

py::object read_counter(py::object self) {
    return devices::or_minus_one([&] { return rt::get(self, RT_S("counter")); });
}

py::object read_pin(py::handle self, rt::Str pin_attr) {
    return devices::or_minus_one([&] { return devices::read_level(self, pin_attr); });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    devices::import_gpio(m);
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), "RotaryEncoderProbe", rt::builtin("object"));
    cls.method("__init__", {"self", "clk_pin", "dt_pin", "button_pin", "pull_up_down"}, init);
    cls.method("add_event_listener_direction", {"self", "edge", "bounce_time", "callback"},
               add_event_listener_direction);
    cls.method("add_event_listener_button", {"self", "edge", "bounce_time", "callback"}, add_event_listener_button);
    cls.method("event_direction", {"self", "event"}, event_direction);
    cls.method("event_button", {"self", "event"}, event_button);
    cls.method("read_direction", {"self"}, read_direction);
    cls.method("read_counter", {"self"}, read_counter);
    cls.method("read_raw_dt_input_signal", {"self"}, [](py::object self) { return read_pin(self, RT_S("dt_pin")); });
    cls.method("read_raw_clk_input_signal", {"self"}, [](py::object self) { return read_pin(self, RT_S("clk_pin")); });
    cls.method("read_raw_button_input_signal", {"self"},
               [](py::object self) { return read_pin(self, RT_S("button_pin")); });
    m.set("RotaryEncoderProbe", cls.build());
}

}  // namespace

DELIVERABLE(RotaryEncoderProbe, body)
