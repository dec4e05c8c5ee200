// A general analog input: the volts of one input of the ADS1115 converter.
#include "runtime/deliverable.hpp"
#include "devices/analog_input.hpp"
#include "devices/device.hpp"

namespace {

// The class name is the build's DELIVERABLE_NAME as text; the same name registers the class in the
// module below.
constexpr const char* kName = RT_STR(DELIVERABLE_NAME);

void init(py::object self, py::object analog_channel) {
    devices::or_message_line(devices::init_message(MESSAGE_TAG), [&] {
        devices::setup_converter(self, analog_channel);
    });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    devices::import_converter(m);

    rt::ClassBuilder cls(m.name(), kName, rt::builtin("object"));
    cls.method("__init__", {"self", "analog_channel"}, init);
    // The only reading is the plain volts, added by the shared helper under the name
    // read_raw_input_signal.
    devices::add_volts_read(cls, "read_raw_input_signal");
    m.set(kName, cls.build());
}

}  // namespace

DELIVERABLE(DELIVERABLE_NAME, body)
