// A one-channel GPIO output module: the pin starts low, each switch drives it.
#include "runtime/deliverable.hpp"
#include "devices/output.hpp"

namespace {

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.import("glob");
    devices::import_gpio(m);
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), "SingleSwitchDrive", rt::builtin("object"));
    devices::add_switch_operations(cls, {MESSAGE_TAG, 1, false});
    m.set("SingleSwitchDrive", cls.build());
}

}  // namespace

DELIVERABLE(SingleSwitchDrive, body)
