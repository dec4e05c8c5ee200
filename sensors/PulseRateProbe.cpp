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

// Three fifths of an interval between beats.
py::object three_fifths(py::handle ibi) { return op::mul(op::div(ibi, DEV_FLOAT(5.0)), DEV_FLOAT(3.0)); }

// One detector step up to its answer; raises on any failure. Attributes are
// written where the step changes them; a value the step has just written or
// read is used from a local (nothing else runs on the object meanwhile: the
// step's calls must not overlap, and its arithmetic runs no host code for
// the numbers it holds).
void step(py::handle self) {
    op::Fields f(self);
    // Sample and clock. A failing conversion changes nothing.
    py::object signal = rt::get(f.get(RT_S("chan0")), RT_S("value"));
    f.set(RT_S("Signal"), signal);
    py::object cur_time = now_ms();
    f.set(RT_S("curTime"), cur_time);
    py::object sample_counter = op::add(f.get(RT_S("sampleCounter")), op::sub(cur_time, f.get(RT_S("lastTime"))));
    f.set(RT_S("sampleCounter"), sample_counter);
    f.set(RT_S("lastTime"), cur_time);
    py::object last_beat = f.get(RT_S("lastBeatTime"));
    py::object n = op::sub(sample_counter, last_beat);
    f.set(RT_S("N"), n);

    py::object thresh = f.get(RT_S("thresh"));
    py::object ibi = f.get(RT_S("IBI"));

    // Trough, after three fifths of an interval, so the dicrotic notch is passed.
    if (op::lt(signal, thresh) && op::gt(n, three_fifths(ibi))) {
        if (op::lt(signal, f.get(RT_S("T")))) f.set(RT_S("T"), signal);
    }
    // Peak.
    if (op::gt(signal, thresh) && op::gt(signal, f.get(RT_S("P")))) f.set(RT_S("P"), signal);

    // Beat: the signal crosses the threshold, no pulse is open, and the
    // interval is long enough (noise of high frequency is skipped).
    py::object pulse = f.get(RT_S("Pulse"));
    if (op::gt(n, DEV_INT(250))) {
        if (op::gt(signal, thresh) && op::eq(pulse, Py_False) && op::gt(n, three_fifths(ibi))) {
            pulse = py::reinterpret_borrow<py::object>(Py_True);
            f.set(RT_S("Pulse"), pulse);
            ibi = op::sub(sample_counter, last_beat);
            f.set(RT_S("IBI"), ibi);
            last_beat = sample_counter;
            f.set(RT_S("lastBeatTime"), last_beat);

            py::object rate = f.get(RT_S("rate"));
            if (rt::truthy(f.get(RT_S("secondBeat")))) {
                f.set(RT_S("secondBeat"), Py_False);
                for (long i = 0; i < 10; ++i) op::set_at(rate, i, ibi);
            }
            if (rt::truthy(f.get(RT_S("firstBeat")))) {
                // One interval is no rate yet: the list holds none of this
                // run's intervals (zeros, or stale ones from before a reset).
                f.set(RT_S("firstBeat"), Py_False);
                f.set(RT_S("secondBeat"), Py_True);
            } else {
                // The mean of the last ten intervals, the newest last.
                py::object total = py::reinterpret_borrow<py::object>(DEV_INT(0));
                for (long i = 0; i < 9; ++i) {
                    py::object next = op::at(rate, i + 1);
                    op::set_at(rate, i, next);
                    total = op::add(total, op::at(rate, i));
                }
                op::set_at(rate, 9, ibi);
                total = op::add(total, op::at(rate, 9));
                total = op::div(total, DEV_INT(10));
                f.set(RT_S("runningTotal"), total);
                f.set(RT_S("BPM"), op::div(DEV_INT(60000), total));
            }
        }
    }

    // Pulse end: the threshold moves to half the amplitude of the pulse.
    if (op::gt(signal, thresh) && op::eq(pulse, Py_True)) {
        f.set(RT_S("Pulse"), Py_False);
        py::object trough = f.get(RT_S("T"));
        py::object amp = op::sub(f.get(RT_S("P")), trough);
        f.set(RT_S("amp"), amp);
        thresh = op::add(op::div(amp, DEV_INT(2)), trough);
        f.set(RT_S("thresh"), thresh);
        f.set(RT_S("P"), thresh);
        f.set(RT_S("T"), thresh);
    }

    // No beat for two and a half seconds: start over.
    if (op::gt(n, DEV_INT(2500))) {
        f.set(RT_S("thresh"), DEV_INT(512));
        f.set(RT_S("P"), DEV_INT(512));
        f.set(RT_S("T"), DEV_INT(512));
        f.set(RT_S("lastBeatTime"), sample_counter);
        f.set(RT_S("firstBeat"), Py_True);
        f.set(RT_S("secondBeat"), Py_False);
    }
}

// The heart rate, or -1: also until the second beat, when there is no rate
// yet (answered without raising, as every step before that beat ends so).
py::object read_heartbeat(py::object self) {
    return devices::or_minus_one([&]() -> py::object {
        step(self);
        PyObject* bpm = rt::guarded([&] { return PyObject_GetAttr(self.ptr(), RT_S("BPM").ptr); });
        if (bpm) return py::reinterpret_steal<py::object>(bpm);
        if (!PyErr_ExceptionMatches(PyExc_Exception)) throw py::error_already_set();
        PyErr_Clear();
        return py::int_(-1);
    });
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
