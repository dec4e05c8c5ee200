// A timer that calls a host callable on a worker thread of its own: over and
// over with `interval_sec` between calls (loop mode), or once when the
// interval has passed (one-shot mode).
//
// Waits block on a monotonic deadline in a condition wait of the threading
// module, with the interpreter lock free; stop() wakes them, so a worker ends
// promptly after stop() and never polls.
#include <chrono>
#include <cmath>

#include "runtime/deliverable.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// One condition for every timer of the process: stop() wakes all waits, and
// each wait looks at its own timer's stop flag.
PyObject* g_wake = nullptr;

// bool(o), safe on a thread the interpreter ends at exit.
bool truthy(py::handle o) {
    int r;
    try {
        r = PyObject_IsTrue(o.ptr());
    } catch (abi::__forced_unwind&) {
        rt::park_thread();
    }
    if (r < 0) throw py::error_already_set();
    return r == 1;
}

bool stop_requested(py::handle self) { return truthy(rt::get(self, RT_S("is_stop"))); }

// Seconds of the wait, read once per wait.
double seconds_of(py::handle value) {
    double s;
    try {
        s = PyFloat_AsDouble(value.ptr());
    } catch (abi::__forced_unwind&) {
        rt::park_thread();
    }
    if (s == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    return s;
}

// Waits `interval_sec` from now. True when the timer's stop flag was found
// set (before or during the wait), false when the interval ran out.
bool wait_interval(py::handle self) {
    const double seconds = seconds_of(rt::get(self, RT_S("interval_sec")));
    if (!(seconds > 0)) return stop_requested(self);   // zero, negative or NaN: no wait
    const bool forever = std::isinf(seconds) || seconds > 1e9;
    const Clock::time_point deadline =
        forever ? Clock::time_point::max()
                : Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));

    py::handle wake(g_wake);
    rt::call_method(wake, RT_S("acquire"));
    bool stopped;
    try {
        for (;;) {
            // Read with the condition held: a stop() after this read notifies
            // only once this thread waits.
            if ((stopped = stop_requested(self))) break;
            double left = 1e6;   // longer waits are taken in slices the lock can time
            if (!forever) {
                const Clock::time_point now = Clock::now();
                if (now >= deadline) break;
                left = std::min(left, std::chrono::duration<double>(deadline - now).count());
            }
            rt::call_method(wake, RT_S("wait"), {left});
        }
    } catch (py::error_already_set&) {
        // An interrupt raised in the wait (a direct run() on the main thread).
        rt::call_method(wake, RT_S("release"));
        throw;
    }
    rt::call_method(wake, RT_S("release"));
    return stopped;
}

// Whether this thread is the worker the latest start() made.
bool on_worker(py::handle self) {
    py::object timer = rt::get(self, RT_S("timer"));
    if (timer.is_none()) return false;
    py::object ident = rt::get(timer, RT_S("ident"));
    if (ident.is_none()) return false;
    const unsigned long id = PyLong_AsUnsignedLong(ident.ptr());
    if (id == (unsigned long)-1 && PyErr_Occurred()) {
        PyErr_Clear();
        return false;
    }
    return id == PyThread_get_thread_ident();
}

void call_back(py::handle self) { rt::call(rt::get(self, RT_S("callback"))); }

void init(py::object self, py::object interval_ms, py::object is_on_loop, py::object callback) {
    rt::set(self, RT_S("timer"), Py_None);
    py::object seconds = py::reinterpret_steal<py::object>(
        rt::checked([&] { return PyNumber_TrueDivide(interval_ms.ptr(), rt::Arg(1000).ptr()); }));
    rt::set(self, RT_S("interval_sec"), seconds);
    rt::set(self, RT_S("is_enabled"), Py_True);
    rt::set(self, RT_S("is_stop"), Py_True);
    rt::set(self, RT_S("is_first"), Py_True);
    rt::set(self, RT_S("is_on_loop"), is_on_loop);
    rt::set(self, RT_S("callback"), callback);
}

void run(py::object self) {
    if (truthy(rt::get(self, RT_S("is_on_loop")))) {
        while (!stop_requested(self)) {
            call_back(self);
            wait_interval(self);
        }
        rt::call(rt::builtin(RT_S("print")));
        return;
    }
    // One-shot: a stop() after start() cancels the call. A run() called
    // directly on a stopped timer calls at once, as it always did.
    if (stop_requested(self)) {
        if (!on_worker(self)) call_back(self);
        return;
    }
    if (!wait_interval(self)) call_back(self);
}

py::object get_is_loop(py::object self) { return rt::get(self, RT_S("is_on_loop")); }
void set_is_loop(py::object self, py::object is_on_loop) { rt::set(self, RT_S("is_on_loop"), is_on_loop); }
py::object get_is_enabled(py::object self) { return rt::get(self, RT_S("is_enabled")); }
void set_is_enabled(py::object self, py::object enabled) { rt::set(self, RT_S("is_enabled"), enabled); }

void start(py::object self) {
    py::object timer = rt::get(self, RT_S("timer"));
    if (!timer.is_none() && truthy(rt::call_method(timer, RT_S("is_alive")))) {
        rt::call(rt::builtin(RT_S("print")), {RT_S("You can't start a thread that is already running")});
        return;
    }
    if (!truthy(rt::get(self, RT_S("is_enabled")))) return;
    rt::set(self, RT_S("is_stop"), Py_False);
    py::object worker = rt::call(rt::global(RT_S("Thread")), {rt::get(self, RT_S("run"))}, RT_KW("target"));
    rt::set(self, RT_S("timer"), worker);
    rt::call_method(worker, RT_S("start"));
}

void stop(py::object self) {
    rt::set(self, RT_S("is_stop"), Py_True);
    py::handle wake(g_wake);
    rt::call_method(wake, RT_S("acquire"));
    try {
        rt::call_method(wake, RT_S("notify_all"));
    } catch (py::error_already_set&) {
        rt::call_method(wake, RT_S("release"));
        throw;
    }
    rt::call_method(wake, RT_S("release"));
}

void body(rt::Module& m) {
    m.from_import("time", {"sleep", "time"});
    m.from_import("threading", {"Thread"});
    if (!g_wake) {
        py::object threading = py::module_::import("threading");
        g_wake = rt::call_method(threading, RT_S("Condition")).release().ptr();   // kept for the process
    }

    rt::ClassBuilder cls(m.name(), "IntervalTicker", rt::builtin("object"));
    cls.method("__init__", {"self", "interval_ms", "is_on_loop", "callback"}, init);
    cls.method("run", {"self"}, run);
    cls.method("get_is_loop", {"self"}, get_is_loop);
    cls.method("set_is_loop", {"self", "is_on_loop"}, set_is_loop);
    cls.method("get_is_enabled", {"self"}, get_is_enabled);
    cls.method("set_is_enabled", {"self", "enabled"}, set_is_enabled);
    cls.method("start", {"self"}, start);
    cls.method("stop", {"self"}, stop);
    m.set("IntervalTicker", cls.build());
}

}  // namespace

DELIVERABLE(IntervalTicker, body)
