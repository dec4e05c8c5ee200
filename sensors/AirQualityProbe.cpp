// A gas sensor module: its analog output on a converter input, its limit
// output on a GPIO pin with edges. The pin is released and its edge detection
// removed when an object takes it, so a second object on the pin starts clean.
#include <string>

#include "runtime/deliverable.hpp"
#include "devices/analog_input.hpp"
#include "devices/device.hpp"
#include "devices/digital_input.hpp"
#include "devices/gpio.hpp"
#include "devices/python_ops.hpp"

namespace {

constexpr const char* kName = "AirQualityProbe";
constexpr const char* kTag = "GasSensor";

// Both attributes are private to the class.
const std::string kChan0 = devices::private_name(kName, "chan0");
const std::string kLimitPin = devices::private_name(kName, "limit_pin_number");

void init(py::object self, py::object limit_pin_number, py::object pull_up_down, py::object analog_channel) {
    devices::or_message_line(devices::init_message(kTag), [&] {
        // The library reads cleanup(None) as "every pin": a missing pin must not
        // release the other devices' pins and the numbering mode; the set-up
        // below refuses it.
        if (!limit_pin_number.is_none())
            rt::call_method(rt::global(RT_S("GPIO")), RT_S("cleanup"), {limit_pin_number});
        // The converter comes before the pin: without a converter the pin stays as released.
        py::object converter = devices::open_converter();
        rt::setattr(self, py::str(kChan0), devices::open_input(converter, analog_channel));

        py::object GPIO = rt::global(RT_S("GPIO"));
        py::object pull = rt::truthy(pull_up_down) ? py::object(pull_up_down) : rt::get(GPIO, RT_S("PUD_OFF"));
        rt::call_method(GPIO, RT_S("setup"), {limit_pin_number, rt::get(GPIO, RT_S("IN")), pull},
                        RT_KW("pull_up_down"));
        rt::call_method(rt::global(RT_S("GPIO")), RT_S("remove_event_detect"), {limit_pin_number});
        rt::setattr(self, py::str(kLimitPin), limit_pin_number);
    });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    devices::import_converter(m);
    devices::import_gpio(m);
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), kName, rt::builtin("object"));
    cls.method("__init__", {"self", "limit_pin_number", "pull_up_down", "analog_channel"}, init);
    devices::add_level_read(cls, "is_limit_reached", kLimitPin.c_str());
    devices::add_volts_read(cls, "read_voltage", kChan0.c_str());
    devices::add_event_listener(cls, kTag, kLimitPin.c_str());
    m.set(kName, cls.build());
}

}  // namespace

DELIVERABLE(AirQualityProbe, body)
