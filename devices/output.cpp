#include "devices/output.hpp"

#include "devices/python_ops.hpp"

#include <memory>
#include <string>
#include <vector>

namespace devices {

py::str text(const std::string& message) {
    PyObject* s = PyUnicode_FromStringAndSize(message.data(), Py_ssize_t(message.size()));
    if (!s) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(s);
}

void setup_output(py::handle pin, bool initial_low) {
    py::object GPIO = gpio();
    if (initial_low) {
        py::object out = rt::get(GPIO, RT_S("OUT")), low = rt::get(GPIO, RT_S("LOW"));
        rt::call_method(GPIO, RT_S("setup"), {pin, out, low}, RT_KW("initial"));
    } else {
        rt::call_method(GPIO, RT_S("setup"), {pin, rt::get(GPIO, RT_S("OUT"))});
    }
}

void drive(py::handle pin, py::handle level) {
    // The library's function read as an attribute (a module's through its hint), then called.
    rt::call(rt::get(gpio(), RT_S("output")), {pin, level});
}

namespace {

rt::Str pin_attr(int channel) {
    switch (channel) {
        case 0: return RT_S("red_pin_number");
        case 1: return RT_S("green_pin_number");
        default: return RT_S("blue_pin_number");
    }
}

rt::Str state_attr(int channel) {
    switch (channel) {
        case 0: return RT_S("red_state");
        case 1: return RT_S("green_state");
        default: return RT_S("blue_state");
    }
}

const char* const kColour[] = {"red", "green", "blue"};
const char* const kGenericSwitch[] = {"turn_output_one", "turn_output_two", "turn_output_three"};
const char* const kGenericGetter[] = {"is_output_one_on", "is_output_two_on", "is_output_three_on"};
const char* const kLedSwitch[] = {"turn_red_led", "turn_green_led", "turn_blue_led"};
const char* const kLedGetter[] = {"is_red_on", "is_green_on", "is_blue_on"};
const char* const kPinParam[] = {"red_pin_number", "green_pin_number", "blue_pin_number"};

// The level a switch drives for `state`: HIGH when state == GPIO.HIGH, else LOW.
py::object level_for(py::handle GPIO, py::handle state) {
    py::object high = rt::get(GPIO, RT_S("HIGH"));
    if (op::eq(state, high)) return high;
    return rt::get(GPIO, RT_S("LOW"));
}

}  // namespace

void add_switch_operations(rt::ClassBuilder& cls, const SwitchNames& names) {
    const int channels = names.channels;
    auto init_line = std::make_shared<py::object>(text(init_message(names.tag)));

    std::vector<rt::Param> params{"self"};
    for (int c = 0; c < channels; ++c) params.emplace_back(kPinParam[c]);
    // Pins and states are stored before any library call, so a failed set-up
    // still leaves every attribute; channels after a refused pin stay untouched.
    auto init = [channels, init_line](const rt::Args& a) {
        py::handle self = a[0];
        or_line([&] { return *init_line; }, [&] {
            for (int c = 0; c < channels; ++c) rt::set(self, pin_attr(c), a[c + 1]);
            for (int c = 0; c < channels; ++c) rt::set(self, state_attr(c), Py_False);
            for (int c = 0; c < channels; ++c) setup_output(a[c + 1], true);
        });
    };
    switch (channels) {
        case 1: cls.method("__init__", {"self", kPinParam[0]}, init); break;
        case 2: cls.method("__init__", {"self", kPinParam[0], kPinParam[1]}, init); break;
        default: cls.method("__init__", {"self", kPinParam[0], kPinParam[1], kPinParam[2]}, init); break;
    }

    for (int c = 0; c < channels; ++c) {
        // The message with the host's value in its text form, str(state), between
        // its two parts (not format(state, ""), which an IntEnum answers with its number).
        auto head = std::make_shared<py::object>(text(std::string("Error while turning ") + kColour[c] + " led "));
        auto tail = std::make_shared<py::object>(text(std::string(" ") + names.tag));
        cls.method(names.led ? kLedSwitch[c] : kGenericSwitch[c], {"self", "state"},
                   [c, head, tail](py::object self, py::object state) {
                       or_line([&] { return rt::cat({*head, state, *tail}); }, [&] {
                           py::object pin = rt::get(self, pin_attr(c));
                           py::object level = level_for(gpio(), state);
                           drive(pin, level);
                           rt::set(self, state_attr(c), state);
                       });
                   });
    }
    for (int c = 0; c < channels; ++c) {
        // On only when the last switch drove the pin high: the state compared as
        // the switch compared it.
        cls.method(names.led ? kLedGetter[c] : kGenericGetter[c], {"self"}, [c](py::object self) {
            py::object state = rt::get(self, state_attr(c));
            return py::bool_(op::eq(state, rt::get(gpio(), RT_S("HIGH"))));
        });
    }
}

}  // namespace devices
