// A timer that calls a host callable on a worker thread of its own: over and
// over with `interval_sec` between calls (loop mode), or once when the
// interval has passed (one-shot mode).
//
// Each timer keeps a record of its own beside the attributes the host may
// rewrite: a condition that its stop() notifies, and the worker its latest
// start() started. Waits block on that condition with the interpreter lock
// free, in short slices, so a stop() ends them at once and a host that changes
// `interval_sec` or `is_stop` during a wait is seen within a few milliseconds.
//
// Reading an attribute may run host code (a property, a value's __float__),
// and that code may wait for a lock the host holds around stop(). So the
// condition's lock is held only around the wait and the notify, never while
// host code runs.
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
    unsigned long stops = 0;   // stop() calls so far, counted under the condition's lock
    bool starting = false;     // a start() is between its check and its worker's start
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

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Waits up to `seconds` on the timer's condition, unless a stop() came since
// `stops` was read (before the flag was): a stop() between that read and the
// wait is not missed. Only this holds the condition's lock, with no host code.
void pause(Record& record, unsigned long stops, double seconds) {
    py::object wake = record.wake;
    holding(wake, [&] {
        if (record.stops == stops) rt::call_method(wake, RT_S("wait"), {seconds});
        return true;
    });
}

// The loop's pause after a call: `interval_sec` from now, kLoopPause when it
// holds no positive number; it ends when the stop flag is found set.
void loop_pause(py::handle self, Record& record) {
    const Clock::time_point start = Clock::now();
    for (;;) {
        const unsigned long stops = record.stops;
        if (stop_requested(self)) return;
        double seconds = interval_of(self);
        if (seconds == 0) seconds = kLoopPause;
        const double elapsed = seconds_since(start);
        if (elapsed >= seconds) return;
        pause(record, stops, std::min(seconds - elapsed, kCheckSeconds));
    }
}

// Whether `elapsed` is less than `interval_sec`, as Python compares the two: a
// value that cannot be compared with a float raises that comparison's error.
// `left` gets how long to wait before the next check.
bool before_interval(py::handle self, double elapsed, double& left) {
    py::object value = rt::get(self, RT_S("interval_sec"));
    if (PyFloat_CheckExact(value.ptr())) {
        const double seconds = PyFloat_AS_DOUBLE(value.ptr());
        left = seconds - elapsed;
        return elapsed < seconds;   // false for NaN
    }
    left = kCheckSeconds;
    py::object less = py::reinterpret_steal<py::object>(
        rt::checked([&] { return PyObject_RichCompare(rt::Arg(elapsed).ptr(), value.ptr(), Py_LT); }));
    return rt::truthy(less);
}

// The one-shot's wait from now: true when the interval has passed, false when
// the stop flag was found set first. Each check compares the interval first.
bool one_shot_due(py::handle self, Record& record) {
    const Clock::time_point start = Clock::now();
    for (;;) {
        const unsigned long stops = record.stops;
        double left;
        if (!before_interval(self, seconds_since(start), left)) return true;
        if (stop_requested(self)) return false;
        pause(record, stops, std::min(left, kCheckSeconds));
    }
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
    if (rt::truthy(rt::get(self, RT_S("is_on_loop")))) {
        while (!stop_requested(self)) {
            call_back(self);
            loop_pause(self, record);
        }
        rt::call(rt::builtin(RT_S("print")));
        return;
    }
    // A stop() after start() cancels the worker's call; a run() called
    // directly on a stopped timer calls at once, as it always did.
    if (one_shot_due(self, record) || !on_own_worker(record)) call_back(self);
}

py::object get_is_loop(py::object self) { return rt::get(self, RT_S("is_on_loop")); }
void set_is_loop(py::object self, py::object is_on_loop) { rt::set(self, RT_S("is_on_loop"), is_on_loop); }
py::object get_is_enabled(py::object self) { return rt::get(self, RT_S("is_enabled")); }
void set_is_enabled(py::object self, py::object enabled) { rt::set(self, RT_S("is_enabled"), enabled); }

// One worker at a time: a start() claims the timer's record before its check
// (one step under the interpreter lock), so of concurrent starts one goes on
// and the others refuse, and no lock is held while the check runs host code.
// Answers true when it refused: a worker of this timer is still alive.
bool start_unless_running(py::handle self, Record& record) {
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
}

void start(py::object self) {
    Record& record = record_of(self);
    bool refused = true;
    if (!record.starting) {
        record.starting = true;
        struct Claim {
            bool& starting;
            ~Claim() { starting = false; }
        } claim{record.starting};
        refused = start_unless_running(self, record);
    }
    if (refused) rt::call(rt::builtin(RT_S("print")), {RT_S("You can't start a thread that is already running")});
}

// Wakes this timer's own waits; a timer that never ran has none.
void stop(py::object self) {
    rt::set(self, RT_S("is_stop"), Py_True);
    Record* record = find_record(self);
    if (!record) return;
    py::object wake = record->wake;
    holding(wake, [&] {
        ++record->stops;
        return rt::call_method(wake, RT_S("notify_all"));
    });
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
