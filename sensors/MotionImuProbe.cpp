// An MPU-6050 accelerometer and gyroscope at I2C address 0x68, through the
// outside driver package. The device object is kept before it is configured,
// so a configuration step that fails leaves it for the reads.
#include "runtime/deliverable.hpp"
#include "devices/device.hpp"
#include "devices/gpio.hpp"
#include "devices/python_ops.hpp"

namespace {

void init(py::object self) {
    devices::or_message_line(devices::init_message("MpuSensor"), [&] {
        rt::set(self, RT_S("mpu"), rt::call_method(rt::global(RT_S("MPU6050")), RT_S("MPU6050"), {DEV_INT(0x68)}));
        rt::call_method(rt::get(self, RT_S("mpu")), RT_S("reset"));
        rt::call_method(rt::get(self, RT_S("mpu")), RT_S("power_manage"));
        rt::call_method(rt::get(self, RT_S("mpu")), RT_S("gyro_config"));
        rt::call_method(rt::get(self, RT_S("mpu")), RT_S("accel_config"));
    });
}

py::object read(py::handle self, rt::Str method) {
    return devices::or_minus_one([&] { return rt::call_method(rt::get(self, RT_S("mpu")), method); });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.from_import("MPU6050", {"MPU6050"});
    devices::import_gpio(m);
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), "MotionImuProbe", rt::builtin("object"));
    cls.method("__init__", {"self"}, init);
    cls.method("read_accelerometer", {"self"}, [](py::object self) { return read(self, RT_S("read_accelerometer")); });
    cls.method("read_gyroscope", {"self"}, [](py::object self) { return read(self, RT_S("read_gyroscope")); });
    cls.method("read_temp_c", {"self"}, [](py::object self) { return read(self, RT_S("get_temperature")); });
    m.set("MotionImuProbe", cls.build());
}

}  // namespace

DELIVERABLE(MotionImuProbe, body)
