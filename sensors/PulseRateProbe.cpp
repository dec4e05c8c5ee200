// A heartbeat sensor module on one converter input, with a peak-and-trough
// beat detector: every read takes one raw sample, advances the detector by the
// wall-clock time since the previous read and answers the heart rate in beats
// per minute. The arithmetic is the interpreter's, on the attributes as they
// stand, so the host sees the same numbers (ints, or floats once a pulse has
// closed) it would see from the detector written in Python.
#include "runtime/deliverable.hpp"
#include "devices/analog_input.hpp"
#include "devices/device.hpp"
#include "devices/python_ops.hpp"

namespace {

namespace op = devices::op;

// Wall-clock time in whole milliseconds.
py::object now_ms() {
    py::object seconds = rt::call_method(rt::global(RT_S("time")), RT_S("time"));
    return op::to_int(op::mul(seconds, DEV_INT(1000)));
}

void init(py::object self, py::object analog_channel) {
    devices::or_message_line(devices::init_message("Ky039Sensor"), [&] {
        devices::setup_converter(self, analog_channel);
        rt::set(self, RT_S("GAIN"), DEV_FLOAT(2.0 / 3.0));
        rt::set(self, RT_S("curState"), DEV_INT(0));
        rt::set(self, RT_S("thresh"), DEV_INT(525));
        rt::set(self, RT_S("P"), DEV_INT(512));
        rt::set(self, RT_S("T"), DEV_INT(512));
        rt::set(self, RT_S("stateChanged"), DEV_INT(0));
        rt::set(self, RT_S("sampleCounter"), DEV_INT(0));
        rt::set(self, RT_S("lastBeatTime"), DEV_INT(0));
        rt::set(self, RT_S("firstBeat"), Py_True);
        rt::set(self, RT_S("secondBeat"), Py_False);
        rt::set(self, RT_S("Pulse"), Py_False);
        rt::set(self, RT_S("IBI"), DEV_INT(600));
        py::object rate = py::reinterpret_steal<py::object>(PyList_New(10));
        if (!rate) throw py::error_already_set();
        for (Py_ssize_t i = 0; i < 10; ++i) {
            Py_INCREF(DEV_INT(0).ptr());
            PyList_SET_ITEM(rate.ptr(), i, DEV_INT(0).ptr());
        }
        rt::set(self, RT_S("rate"), rate);
        rt::set(self, RT_S("amp"), DEV_INT(100));
        // The clock starts now: the first read measures a real interval.
        rt::set(self, RT_S("lastTime"), now_ms());
    });
}

// Three fifths of the latest interval between beats.
py::object three_fifths_ibi(py::handle self) {
    return op::mul(op::div(rt::get(self, RT_S("IBI")), DEV_FLOAT(5.0)), DEV_FLOAT(3.0));
}

// One detector step; raises on any failure.
py::object step(py::handle self) {
    // Sample and clock. A failing conversion changes nothing.
    rt::set(self, RT_S("Signal"), rt::get(rt::get(self, RT_S("chan0")), RT_S("value")));
    rt::set(self, RT_S("curTime"), now_ms());
    rt::set(self, RT_S("sampleCounter"),
            op::add(rt::get(self, RT_S("sampleCounter")),
                    op::sub(rt::get(self, RT_S("curTime")), rt::get(self, RT_S("lastTime")))));
    rt::set(self, RT_S("lastTime"), rt::get(self, RT_S("curTime")));
    rt::set(self, RT_S("N"), op::sub(rt::get(self, RT_S("sampleCounter")), rt::get(self, RT_S("lastBeatTime"))));

    // Trough, after three fifths of an interval, so the dicrotic notch is passed.
    if (op::lt(rt::get(self, RT_S("Signal")), rt::get(self, RT_S("thresh"))) &&
        op::gt(rt::get(self, RT_S("N")), three_fifths_ibi(self))) {
        if (op::lt(rt::get(self, RT_S("Signal")), rt::get(self, RT_S("T"))))
            rt::set(self, RT_S("T"), rt::get(self, RT_S("Signal")));
    }
    // Peak.
    if (op::gt(rt::get(self, RT_S("Signal")), rt::get(self, RT_S("thresh"))) &&
        op::gt(rt::get(self, RT_S("Signal")), rt::get(self, RT_S("P"))))
        rt::set(self, RT_S("P"), rt::get(self, RT_S("Signal")));

    // Beat: the signal crosses the threshold, no pulse is open, and the
    // interval is long enough (noise of high frequency is skipped).
    if (op::gt(rt::get(self, RT_S("N")), DEV_INT(250))) {
        if (op::gt(rt::get(self, RT_S("Signal")), rt::get(self, RT_S("thresh"))) &&
            op::eq(rt::get(self, RT_S("Pulse")), Py_False) &&
            op::gt(rt::get(self, RT_S("N")), three_fifths_ibi(self))) {
            rt::set(self, RT_S("Pulse"), Py_True);
            rt::set(self, RT_S("IBI"),
                    op::sub(rt::get(self, RT_S("sampleCounter")), rt::get(self, RT_S("lastBeatTime"))));
            rt::set(self, RT_S("lastBeatTime"), rt::get(self, RT_S("sampleCounter")));

            if (op::truth(rt::get(self, RT_S("secondBeat")))) {
                rt::set(self, RT_S("secondBeat"), Py_False);
                for (long i = 0; i < 10; ++i) op::set_at(rt::get(self, RT_S("rate")), i, rt::get(self, RT_S("IBI")));
            }
            if (op::truth(rt::get(self, RT_S("firstBeat")))) {
                rt::set(self, RT_S("firstBeat"), Py_False);
                rt::set(self, RT_S("secondBeat"), Py_True);
            }

            // The mean of the last ten intervals, the newest last.
            rt::set(self, RT_S("runningTotal"), DEV_INT(0));
            for (long i = 0; i < 9; ++i) {
                py::object rate = rt::get(self, RT_S("rate"));
                op::set_at(rate, i, op::at(rate, i + 1));
                rt::set(self, RT_S("runningTotal"),
                        op::add(rt::get(self, RT_S("runningTotal")), op::at(rt::get(self, RT_S("rate")), i)));
            }
            op::set_at(rt::get(self, RT_S("rate")), 9, rt::get(self, RT_S("IBI")));
            rt::set(self, RT_S("runningTotal"),
                    op::add(rt::get(self, RT_S("runningTotal")), op::at(rt::get(self, RT_S("rate")), 9)));
            rt::set(self, RT_S("runningTotal"), op::div(rt::get(self, RT_S("runningTotal")), DEV_INT(10)));
            rt::set(self, RT_S("BPM"), op::div(DEV_INT(60000), rt::get(self, RT_S("runningTotal"))));
        }
    }

    // Pulse end: the threshold moves to half the amplitude of the pulse.
    if (op::gt(rt::get(self, RT_S("Signal")), rt::get(self, RT_S("thresh"))) &&
        op::eq(rt::get(self, RT_S("Pulse")), Py_True)) {
        rt::set(self, RT_S("Pulse"), Py_False);
        rt::set(self, RT_S("amp"), op::sub(rt::get(self, RT_S("P")), rt::get(self, RT_S("T"))));
        rt::set(self, RT_S("thresh"),
                op::add(op::div(rt::get(self, RT_S("amp")), DEV_INT(2)), rt::get(self, RT_S("T"))));
        rt::set(self, RT_S("P"), rt::get(self, RT_S("thresh")));
        rt::set(self, RT_S("T"), rt::get(self, RT_S("thresh")));
    }

    // No beat for two and a half seconds: start over.
    if (op::gt(rt::get(self, RT_S("N")), DEV_INT(2500))) {
        rt::set(self, RT_S("thresh"), DEV_INT(512));
        rt::set(self, RT_S("P"), DEV_INT(512));
        rt::set(self, RT_S("T"), DEV_INT(512));
        rt::set(self, RT_S("lastBeatTime"), rt::get(self, RT_S("sampleCounter")));
        rt::set(self, RT_S("firstBeat"), Py_True);
        rt::set(self, RT_S("secondBeat"), Py_False);
    }
    return rt::get(self, RT_S("BPM"));
}

py::object read_heartbeat(py::object self) {
    return devices::or_minus_one([&] { return step(self); });
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    devices::import_converter(m);
    m.import("time");

    rt::ClassBuilder cls(m.name(), "PulseRateProbe", rt::builtin("object"));
    cls.method("__init__", {"self", "analog_channel"}, init);
    cls.method("read_heartbeat", {"self"}, read_heartbeat);
    devices::add_volts_read(cls, "read_raw_input_signal");
    m.set("PulseRateProbe", cls.build());
}

}  // namespace

DELIVERABLE(PulseRateProbe, body)
