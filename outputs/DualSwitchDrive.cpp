// A two-channel GPIO output module. The two-colour LED module is this same
// driver under LED-named operations (LED_OPERATIONS), and loads without glob.
#include "runtime/deliverable.hpp"
#include "devices/output.hpp"

namespace {

constexpr const char* kName = RT_STR(DELIVERABLE_NAME);

#ifdef LED_OPERATIONS
constexpr bool kLed = true;
#else
constexpr bool kLed = false;
#endif

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    if (!kLed) m.import("glob");
    devices::import_gpio(m);
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), kName, rt::builtin("object"));
    devices::add_switch_operations(cls, {MESSAGE_TAG, 2, kLed});
    m.set(kName, cls.build());
}

}  // namespace

DELIVERABLE(DELIVERABLE_NAME, body)
