/*
 * Sets up a GPIO pin as an input and adds methods that read its level or register edge callbacks.
 * setup_input runs in a constructor and stores the pin on self. The added methods look that
 * attribute up at each call. A level read gives -1 on an ordinary error, and a failed listener
 * prints its message line.
 */
#include "devices/digital_input.hpp"

#include <string>

#include "devices/device.hpp"
#include "devices/gpio.hpp"

namespace devices {

void setup_input(py::handle self, py::handle pin, py::handle pull, const char* attr) {
    py::object GPIO = gpio();
    py::object setup = rt::get(GPIO, RT_S("setup"));
    // The pull setting is passed by keyword as pull_up_down. A pin the library refuses raises
    // here, before self keeps it.
    rt::call(setup, {pin, rt::get(GPIO, RT_S("IN")), pull}, RT_KW("pull_up_down"));
    rt::set(self, rt::name(attr), pin);
}

py::object read_level(py::handle self) { return read_level(self, RT_S("pin_number")); }

void add_event_listener(rt::ClassBuilder& cls, const char* tag, const char* attr, const char* method) {
    // The message text is built once, when the method is added, and copied into the method.
    std::string message = listener_message(tag);
    rt::Str pin_attr = rt::name(attr);
    cls.method(method, {"self", "edge", "bounce_time", "callback"},
               [message, pin_attr](py::object self, py::object edge, py::object bounce_time, py::object callback) {
                   or_message_line(message, [&] {
                       py::object pin = rt::get(self, pin_attr);
                       py::object detect = rt::get(gpio(), RT_S("add_event_detect"));
                       rt::call(detect, {pin, edge, callback, bounce_time}, RT_KW("callback", "bouncetime"));
                   });
               });
}

void add_level_read(rt::ClassBuilder& cls, const char* method, const char* attr) {
    rt::Str pin_attr = rt::name(attr);
    cls.method(method, {"self"}, [pin_attr](py::handle self) {
        return or_minus_one([&] { return read_level(self, pin_attr); });
    });
}

}  // namespace devices
