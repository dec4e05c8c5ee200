#include "devices/digital_input.hpp"

#include <string>

#include "devices/device.hpp"

using namespace pybind11::literals;

namespace devices {

namespace {
// Looked up at each call: the host (or a test) may have replaced the library.
py::object gpio() { return rt::global("GPIO"); }
}  // namespace

void import_gpio(rt::Module& m) {
    m.import("RPi.GPIO", "GPIO");
    m["GPIO"].attr("setmode")(m["GPIO"].attr("BCM"));
}

void setup_input(py::handle self, py::handle pin, py::handle pull, const char* attr) {
    py::object GPIO = gpio();
    GPIO.attr("setup")(pin, GPIO.attr("IN"), "pull_up_down"_a = pull);
    self.attr(attr) = pin;
}

py::object read_level(py::handle self, const char* attr) { return gpio().attr("input")(self.attr(attr)); }

void add_event_listener(rt::ClassBuilder& cls, const char* tag, const char* attr, const char* method) {
    std::string message = listener_message(tag), pin_attr = attr;
    cls.method(method, {"self", "edge", "bounce_time", "callback"},
               [message, pin_attr](py::object self, py::object edge, py::object bounce_time, py::object callback) {
                   or_message_line(message, [&] {
                       py::object pin = self.attr(pin_attr.c_str());
                       gpio().attr("add_event_detect")(pin, edge, "callback"_a = callback,
                                                       "bouncetime"_a = bounce_time);
                   });
               });
}

void add_level_read(rt::ClassBuilder& cls, const char* method, const char* attr) {
    std::string pin_attr = attr;
    cls.method(method, {"self"}, [pin_attr](py::object self) {
        return or_minus_one([&] { return read_level(self, pin_attr.c_str()); });
    });
}

}  // namespace devices
