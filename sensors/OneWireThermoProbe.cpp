// A 1-Wire temperature probe of the DS18B20 family, read through the kernel's
// 1-Wire drivers: the probe's folder under the bus folder holds the readout
// file "w1_slave", read anew at every call. `glob` and `open` are the module's
// names looked up at each call, so a host (or a test) may point them elsewhere.
#include "runtime/deliverable.hpp"
#include "devices/device.hpp"
#include "devices/gpio.hpp"
#include "devices/python_ops.hpp"

namespace {

namespace op = devices::op;

// A readout whose first line does not end with "YES" is read again at once;
// a probe that never confirms its readout gives up after this many re-reads.
constexpr int kMaxRereads = 10;

void init(py::object self, py::object pin_number) {
    devices::or_message_line(devices::init_message("Ky001Sensor"), [&] {
        // Every probe of the family on the bus matches; the first one listed is taken.
        py::object base_dir = py::reinterpret_borrow<py::object>(RT_S("/sys/bus/w1/devices/"));
        py::object glob = rt::global(RT_S("glob"));
        py::object folders = rt::call_method(glob, RT_S("glob"), {op::add(base_dir, RT_S("28*"))});
        py::object device_folder = op::at(folders, 0);
        rt::set(self, RT_S("device_file"), op::add(device_folder, RT_S("/w1_slave")));
        py::object GPIO = rt::global(RT_S("GPIO"));
        rt::call_method(GPIO, RT_S("setup"), {pin_number, rt::get(GPIO, RT_S("IN"))});
    });
}

// The lines of the readout file, each with its line end; the file is closed
// also when reading it fails.
py::object read_temp_raw(py::object self) {
    return devices::or_minus_one([&] {
        py::object open = rt::global(RT_S("open"));
        py::object file = rt::call(open, {rt::get(self, RT_S("device_file")), RT_S("r")});
        py::object lines;
        try {
            lines = rt::call_method(file, RT_S("readlines"));
        } catch (py::error_already_set&) {
            rt::call_method(file, RT_S("close"));
            throw;
        }
        rt::call_method(file, RT_S("close"));
        return lines;
    });
}

// Steps shared by both temperature reads: the readout once its first line
// ends with "YES", then the degrees Celsius after "t=" in its second line.
// Null for -1 (no confirmed readout), None when the line holds no "t=".
py::object celsius(py::handle self) {
    static py::handle minus_three = DEV_INT(-3);
    py::object lines = rt::call_method(self, RT_S("read_temp_raw"));
    for (int rereads = 0;; ++rereads) {
        py::object first = rt::call_method(op::at(lines, 0), RT_S("strip"));
        if (!op::ne(op::from(first, minus_three), RT_S("YES"))) break;
        if (rereads == kMaxRereads) return py::object();
        lines = rt::call_method(self, RT_S("read_temp_raw"));
    }
    py::object second = op::at(lines, 1);
    py::object equals_pos = rt::call_method(second, RT_S("find"), {RT_S("t=")});
    if (!op::ne(equals_pos, DEV_INT(-1))) return py::none();
    py::object temp_string = op::from(second, op::add(equals_pos, DEV_INT(2)));
    return op::div(op::to_float(temp_string), DEV_FLOAT(1000.0));
}

py::object read_temp_c(py::object self) {
    return devices::or_minus_one([&]() -> py::object {
        py::object temp_c = celsius(self);
        if (!temp_c) return py::int_(-1);
        return temp_c;
    });
}

py::object read_temp_f(py::object self) {
    return devices::or_minus_one([&]() -> py::object {
        py::object temp_c = celsius(self);
        if (!temp_c) return py::int_(-1);
        if (temp_c.is_none()) return temp_c;
        return op::add(op::div(op::mul(temp_c, DEV_FLOAT(9.0)), DEV_FLOAT(5.0)), DEV_FLOAT(32.0));
    });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.import("glob");
    devices::import_gpio(m);
    m.import("os");
    // Ask the kernel for the bus master and the temperature driver; a command
    // that fails leaves the load going.
    rt::call_method(m["os"], RT_S("system"), {RT_S("sudo modprobe w1-gpio")});
    rt::call_method(m["os"], RT_S("system"), {RT_S("sudo modprobe w1-therm")});
    devices::select_bcm(m);

    rt::ClassBuilder cls(m.name(), "OneWireThermoProbe", rt::builtin("object"));
    cls.method("__init__", {"self", "pin_number"}, init);
    cls.method("read_temp_raw", {"self"}, read_temp_raw);
    cls.method("read_temp_c", {"self"}, read_temp_c);
    cls.method("read_temp_f", {"self"}, read_temp_f);
    m.set("OneWireThermoProbe", cls.build());
}

}  // namespace

DELIVERABLE(OneWireThermoProbe, body)
