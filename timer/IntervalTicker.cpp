// A timer that calls a host callable on a worker thread of its own: over and
// over with `interval_sec` between calls (loop mode), or once when the
// interval has passed (one-shot mode).
//
// Each timer keeps a record of its own beside the attributes the host may
// rewrite: a condition that its stop() notifies and whose lock makes start()
// atomic, and the worker its latest start() started. Waits block on that
// condition with the interpreter lock free, in short slices, so a stop() ends
// them at once and a host that changes `interval_sec` or `is_stop` during a
// wait is seen within a few milliseconds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "runtime/deliverable.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at the stop flag and the interval again.
constexpr double kCheckSeconds = 0.005;
// The loop's pause when `interval_sec` holds no positive number: calls never
// come back to back.
constexpr double kLoopPause = 0.2;

struct Record {
    py::object wake;     // this timer's own condition (its lock is reentrant)
    py::object worker;   // the thread the latest start() started
    py::object watch;    // weak reference to the timer: the record goes with it
};

// Records by timer, read and written with the interpreter lock held.
std::unordered_map<PyObject*, Record>& records() {
    static auto* all = new std::unordered_map<PyObject*, Record>();   // kept for the process
    return *all;
}

Record* find_record(py::handle self) {
    auto found = records().find(self.ptr());
    return found == records().end() ? nullptr : &found->second;
}

Record& record_of(py::handle self) {
    if (Record* r = find_record(self)) return *r;
    py::object threading = py::reinterpret_steal<py::object>(rt::checked([] { return PyImport_ImportModule("threading"); }));
    py::object wake = rt::call_method(threading, RT_S("Condition"));
    PyObject* key = self.ptr();
    py::cpp_function forget([key](py::object) {
        // Taken out first: releasing its objects may run code that touches the table.
        auto node = records().extract(key);
    });
    py::object watch = py::reinterpret_steal<py::object>(PyWeakref_NewRef(key, forget.ptr()));
    if (!watch) throw py::error_already_set();
    // Another thread may have made the record while Python code ran above.
    if (Record* r = find_record(self)) return *r;
    Record& r = records()[key];
    r.wake = std::move(wake);
    r.watch = std::move(watch);
    return r;
}

bool stop_requested(py::handle self) { return rt::truthy(rt::get(self, RT_S("is_stop"))); }

// The seconds `interval_sec` holds now; 0 when it holds no positive number
// (zero, a negative, NaN, or no number at all).
double interval_of(py::handle self) {
    py::object value = rt::get(self, RT_S("interval_sec"));
    const double s = rt::guarded([&] { return PyFloat_AsDouble(value.ptr()); });
    if (s == -1.0 && PyErr_Occurred()) {
        if (!PyErr_ExceptionMatches(PyExc_Exception)) throw py::error_already_set();
        const bool overflow = PyErr_ExceptionMatches(PyExc_OverflowError);
        PyErr_Clear();
        if (!overflow || !PyLong_Check(value.ptr())) return 0.0;
        // An int too large for a float is still a length: forever when positive.
        py::object positive = py::reinterpret_steal<py::object>(
            rt::checked([&] { return PyObject_RichCompare(value.ptr(), rt::Arg(0).ptr(), Py_GT); }));
        return positive.ptr() == Py_True ? HUGE_VAL : 0.0;
    }
    return s > 0 ? s : 0.0;
}

// Runs `steps` holding the condition `wake`.
template <typename F> auto holding(py::handle wake, F&& steps) {
    rt::call_method(wake, RT_S("acquire"));
    try {
        auto result = steps();
        rt::call_method(wake, RT_S("release"));
        return result;
    } catch (...) {
        // An error of the steps, or an interrupt raised in a wait (a direct run() on the main thread).
        rt::call_method(wake, RT_S("release"));
        throw;
    }
}

// Waits the interval from now. True when the stop flag was found set (before
// or during the wait), false when the interval ran out. A one-shot without a
// positive interval does not wait; a loop then pauses kLoopPause.
bool wait_interval(py::handle self, py::handle wake, bool loop) {
    const Clock::time_point start = Clock::now();
    return holding(wake, [&] {
        for (;;) {
            // Read with the condition held: a stop() after this read notifies
            // only once this thread waits.
            if (stop_requested(self)) return true;
            double seconds = interval_of(self);
            if (seconds == 0) {
                if (!loop) return false;
                seconds = kLoopPause;
            }
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            if (elapsed >= seconds) return false;
            rt::call_method(wake, RT_S("wait"), {std::min(seconds - elapsed, kCheckSeconds)});
        }
    });
}

// Whether this thread is the worker the timer's latest start() started.
bool on_own_worker(const Record& record) {
    py::object worker = record.worker;
    if (!worker) return false;
    py::object ident = rt::get(worker, RT_S("ident"));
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
    Record& record = record_of(self);
    py::object wake = record.wake;
    if (rt::truthy(rt::get(self, RT_S("is_on_loop")))) {
        while (!stop_requested(self)) {
            call_back(self);
            wait_interval(self, wake, true);
        }
        rt::call(rt::builtin(RT_S("print")));
        return;
    }
    // One-shot: a stop() after start() cancels the call. A run() called
    // directly on a stopped timer calls at once, as it always did.
    if (stop_requested(self)) {
        if (!on_own_worker(record)) call_back(self);
        return;
    }
    if (!wait_interval(self, wake, false)) call_back(self);
}

py::object get_is_loop(py::object self) { return rt::get(self, RT_S("is_on_loop")); }
void set_is_loop(py::object self, py::object is_on_loop) { rt::set(self, RT_S("is_on_loop"), is_on_loop); }
py::object get_is_enabled(py::object self) { return rt::get(self, RT_S("is_enabled")); }
void set_is_enabled(py::object self, py::object enabled) { rt::set(self, RT_S("is_enabled"), enabled); }

// One worker at a time: the check and the start are one step under the
// timer's lock, so of concurrent starts one starts and the others refuse.
void start(py::object self) {
    Record& record = record_of(self);
    py::object wake = record.wake;
    const bool refused = holding(wake, [&] {
        py::object running = record.worker;
        if (running && rt::truthy(rt::call_method(running, RT_S("is_alive")))) return true;
        if (!rt::truthy(rt::get(self, RT_S("is_enabled")))) return false;
        rt::set(self, RT_S("is_stop"), Py_False);
        py::object worker = rt::call(rt::global(RT_S("Thread")), {rt::get(self, RT_S("run"))}, RT_KW("target"));
        record.worker = worker;
        rt::set(self, RT_S("timer"), worker);
        try {
            rt::call_method(worker, RT_S("start"));
        } catch (...) {
            record.worker = py::object();   // never ran: no worker to wait for
            throw;
        }
        return false;
    });
    if (refused) rt::call(rt::builtin(RT_S("print")), {RT_S("You can't start a thread that is already running")});
}

// Wakes this timer's own waits; a timer that never ran has none.
void stop(py::object self) {
    rt::set(self, RT_S("is_stop"), Py_True);
    Record* record = find_record(self);
    if (!record) return;
    py::object wake = record->wake;
    holding(wake, [&] { return rt::call_method(wake, RT_S("notify_all")); });
}

void body(rt::Module& m) {
    m.from_import("time", {"sleep", "time"});
    m.from_import("threading", {"Thread"});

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
