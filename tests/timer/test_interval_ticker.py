"""The interval timer: its attributes and accessors, one-shot and loop timing,
intervals that are no positive number or cannot be compared, intervals and stop
flags changed during a wait, stop() during either wait, refused, concurrent and
disabled starts, callback errors on the worker, restarts, stop() under a host
lock that the timer's reads wait for, and that the host's thread runs freely
while a worker waits. Timings are checked with generous margins."""

import contextlib
import threading
import time
from decimal import Decimal, InvalidOperation
from fractions import Fraction

import pytest

import IntervalTicker as module

Ticker = module.IntervalTicker
REFUSAL = "You can't start a thread that is already running\n"


class Calls:
    """A callback that notes when and on which thread it ran."""

    def __init__(self, also=None):
        self.times = []
        self.threads = []
        self.also = also
        self.event = threading.Event()

    def __call__(self):
        self.times.append(time.monotonic())
        self.threads.append(threading.current_thread())
        self.event.set()
        if self.also:
            self.also()


def finish(ticker, timeout=5.0):
    ticker.timer.join(timeout)
    assert not ticker.timer.is_alive()


@contextlib.contextmanager
def excepthook():
    """Errors that escaped a worker, as threading.excepthook got them. Set in
    the test's body: pytest puts a hook of its own in place around each test."""
    seen = []
    saved = threading.excepthook
    threading.excepthook = lambda args: seen.append((args.exc_type, args.thread))
    try:
        yield seen
    finally:
        threading.excepthook = saved


def test_attributes_accessors_and_class_layout():
    callback = print
    ticker = Ticker(1500, 1, callback)
    assert vars(ticker) == {"timer": None, "interval_sec": 1.5, "is_enabled": True, "is_stop": True,
                            "is_first": True, "is_on_loop": 1, "callback": callback}
    assert list(vars(ticker)) == ["timer", "interval_sec", "is_enabled", "is_stop", "is_first", "is_on_loop",
                                  "callback"]
    assert type(ticker.interval_sec) is float and Ticker(2.5, False, print).interval_sec == 0.0025
    assert ticker.get_is_loop() == 1 and type(ticker.get_is_loop()) is int
    assert ticker.set_is_loop("") is None and ticker.is_on_loop == "" and ticker.get_is_loop() == ""
    assert ticker.set_is_enabled(0) is None and ticker.get_is_enabled() == 0 and ticker.is_enabled == 0
    assert Ticker.__bases__ == (object,) and Ticker.__module__ == "IntervalTicker"
    assert [k for k in vars(Ticker) if not k.startswith("__")] == [
        "run", "get_is_loop", "set_is_loop", "get_is_enabled", "set_is_enabled", "start", "stop"]
    assert [k for k in vars(module) if not k.startswith("__")] == ["sleep", "time", "Thread", "IntervalTicker"]
    assert module.sleep is time.sleep and module.time is time.time and module.Thread is threading.Thread


@pytest.mark.parametrize("interval", ["1000", None, [1]])
def test_an_interval_that_cannot_be_divided_raises_the_division_error(interval):
    with pytest.raises(TypeError, match="unsupported operand type"):
        Ticker(interval, False, print)
    with pytest.raises(TypeError):
        Ticker(1000, False)
    with pytest.raises(TypeError):
        Ticker(1000, False, print, 1)


def test_one_shot_fires_once_after_its_interval_on_a_worker_thread(capsys):
    calls = Calls()
    ticker = Ticker(300, False, calls)
    started = time.monotonic()
    assert ticker.start() is None
    assert isinstance(ticker.timer, threading.Thread) and ticker.timer.daemon is False
    finish(ticker)
    assert len(calls.times) == 1 and 0.28 <= calls.times[0] - started < 1.5
    assert calls.threads == [ticker.timer] and ticker.timer is not threading.current_thread()
    assert ticker.is_stop is False and capsys.readouterr().out == ""


NO_INTERVAL = [pytest.param(v, id=i) for v, i in [(0, "0"), (-250, "negative"), (float("nan"), "nan"),
                                                   (float("-inf"), "-inf"), ("250", "text"), (None, "None"),
                                                   (-10 ** 400, "-10**400")]]

# A one-shot compares the elapsed seconds with `interval_sec` as Python does:
# (seconds it waits) or the error that comparison raises.
ONE_SHOT_INTERVALS = {
    "0": (0, 0), "negative": (-0.25, 0), "nan": (float("nan"), 0), "-inf": (float("-inf"), 0),
    "-10**400": (-10 ** 400, 0), "Decimal": (Decimal("0.2"), 0.2), "Fraction": (Fraction(1, 5), 0.2),
    "text": ("250", TypeError), "None": (None, TypeError), "list": ([1], TypeError),
    "Decimal NaN": (Decimal("NaN"), InvalidOperation),
}


@pytest.mark.parametrize("case", ONE_SHOT_INTERVALS)
def test_a_one_shot_compares_its_interval_and_an_interval_that_cannot_be_compared_ends_the_worker(case):
    interval_sec, expected = ONE_SHOT_INTERVALS[case]
    calls = Calls()
    ticker = Ticker(1, False, calls)
    ticker.interval_sec = interval_sec
    with excepthook() as hook:
        started = time.monotonic()
        ticker.start()
        finish(ticker)
        if isinstance(expected, type):
            assert calls.times == [] and hook == [(expected, ticker.timer)] and ticker.is_stop is False
            with pytest.raises(expected):            # a direct run() raises it to the caller, calling nothing
                ticker.run()
            assert calls.times == []
        else:
            assert hook == [] and len(calls.times) == 1
            assert expected - 0.01 <= calls.times[0] - started < expected + 0.5


@pytest.mark.parametrize("interval_sec", NO_INTERVAL)
def test_a_loop_without_a_positive_interval_pauses_a_fifth_of_a_second(capsys, interval_sec):
    calls = Calls()
    ticker = Ticker(1, True, calls)
    ticker.interval_sec = interval_sec
    ticker.start()
    time.sleep(0.5)
    ticker.stop()
    stopped = time.monotonic()
    finish(ticker)
    assert time.monotonic() - stopped < 0.5          # stop() ends the pause too
    gaps = [b - a for a, b in zip(calls.times, calls.times[1:])]
    assert 1 <= len(calls.times) <= 4 and all(g >= 0.19 for g in gaps), gaps
    assert capsys.readouterr().out == "\n"


def test_an_int_too_large_for_a_float_waits_forever():
    calls = Calls()
    ticker = Ticker(1, False, calls)
    ticker.interval_sec = 10 ** 400
    ticker.start()
    time.sleep(0.3)
    ticker.stop()
    finish(ticker)
    assert calls.times == []


def test_loop_calls_at_once_then_every_interval_and_stop_ends_it_with_a_blank_line(capsys):
    calls = Calls()
    ticker = Ticker(100, True, calls)
    ticker.start()
    time.sleep(0.55)
    ticker.stop()
    stopped = time.monotonic()
    finish(ticker)
    assert time.monotonic() - stopped < 0.5          # the wait in progress ends at the stop
    gaps = [b - a for a, b in zip(calls.times, calls.times[1:])]
    assert 3 <= len(calls.times) <= 7 and all(0.09 <= g < 0.5 for g in gaps), gaps
    assert set(calls.threads) == {ticker.timer}
    assert capsys.readouterr().out == "\n"


def test_a_long_loop_interval_is_waited_and_stop_interrupts_it(capsys):
    calls = Calls()
    ticker = Ticker(5000, True, calls)
    started = time.monotonic()
    ticker.start()
    assert calls.event.wait(2) and calls.times[0] - started < 0.5      # the first call comes at once
    time.sleep(0.4)
    assert len(calls.times) == 1                                      # not every 0.2 s
    ticker.stop()
    finish(ticker, timeout=1.0)
    assert len(calls.times) == 1 and capsys.readouterr().out == "\n"


@pytest.mark.parametrize("loop", [False, True], ids=["one-shot", "loop"])
def test_a_wait_sees_a_shortened_interval_at_once(loop):
    calls = Calls()
    ticker = Ticker(3000, loop, calls)
    ticker.start()
    if loop:                                         # the loop's first call comes at once; its wait follows
        assert calls.event.wait(2)
        calls.event.clear()
    time.sleep(0.1)
    changed = time.monotonic()
    ticker.interval_sec = 0.2
    assert calls.event.wait(2.5)                     # well before the old 3 s
    assert 0.05 <= calls.times[-1] - changed < 1.5
    ticker.stop()
    finish(ticker)


def test_a_stop_flag_the_host_sets_itself_ends_the_wait():
    calls = Calls()
    ticker = Ticker(5000, False, calls)
    ticker.start()
    time.sleep(0.1)
    ticker.is_stop = True
    finish(ticker, timeout=1.0)
    assert calls.times == []


def test_a_new_interval_takes_effect_from_the_next_wait():
    calls = Calls()
    ticker = Ticker(50, True, calls)
    calls.also = lambda: setattr(ticker, "interval_sec", 30) if len(calls.times) == 3 else None
    ticker.start()
    time.sleep(0.6)
    assert len(calls.times) == 3
    ticker.stop()
    finish(ticker, timeout=1.0)


def test_stop_during_a_one_shot_wait_cancels_the_call_and_ends_the_worker(capsys):
    calls = Calls()
    ticker = Ticker(5000, False, calls)
    ticker.start()
    time.sleep(0.1)
    assert ticker.stop() is None
    stopped = time.monotonic()
    finish(ticker, timeout=1.0)
    assert time.monotonic() - stopped < 0.5
    assert calls.times == [] and capsys.readouterr().out == ""

    # Started again, it waits its whole interval and fires once.
    ticker.interval_sec = 0.2
    started = time.monotonic()
    ticker.start()
    finish(ticker)
    assert len(calls.times) == 1 and calls.times[0] - started >= 0.19


def test_stop_right_after_start_cancels_a_one_shot():
    calls = Calls()
    ticker = Ticker(200, False, calls)
    ticker.start()
    ticker.stop()
    finish(ticker)
    assert calls.times == []


def test_a_direct_run_works_on_the_callers_thread(capsys):
    calls = Calls()
    Ticker(100, False, calls).run()                  # a fresh timer still calls once, at once
    assert calls.threads == [threading.current_thread()]
    Ticker(100, True, calls).run()                   # a stopped loop calls nothing and closes its line
    assert len(calls.times) == 1 and capsys.readouterr().out == "\n"


def test_start_twice_is_refused_while_the_worker_lives(capsys):
    calls = Calls()
    ticker = Ticker(50, True, calls)
    ticker.start()
    first = ticker.timer
    assert ticker.start() is None
    assert capsys.readouterr().out == REFUSAL and ticker.timer is first and ticker.is_stop is False
    ticker.stop()
    finish(ticker)
    assert set(calls.threads) == {first}


@pytest.mark.parametrize("loop", [False, True], ids=["one-shot", "loop"])
def test_concurrent_starts_make_one_worker_and_stop_stops_it(capsys, loop):
    threads = 8
    for _ in range(10):
        calls = Calls()
        ticker = Ticker(5000, loop, calls)
        gate = threading.Barrier(threads)
        starters = [threading.Thread(target=lambda: (gate.wait(), ticker.start())) for _ in range(threads)]
        before = set(threading.enumerate())
        for t in starters:
            t.start()
        for t in starters:
            t.join()
        workers = set(threading.enumerate()) - before - set(starters)
        refusals = capsys.readouterr().out
        if loop:
            assert calls.event.wait(2)
        ticker.stop()
        finish(ticker, timeout=2.0)
        assert workers == {ticker.timer} and refusals == REFUSAL * (threads - 1)
        time.sleep(0.01)
        assert len(calls.times) == int(loop) and set(calls.threads) <= {ticker.timer}
        assert capsys.readouterr().out == "\n" * loop


def test_the_timer_attribute_does_not_decide_the_worker(capsys):
    """The host may write `timer`: its worker is still its own."""
    calls = Calls()
    ticker = Ticker(5000, False, calls)
    ticker.start()
    worker = ticker.timer
    for stand_in in (None, threading.current_thread()):
        ticker.timer = stand_in
        ticker.start()                               # its own worker lives: refused
        assert capsys.readouterr().out == REFUSAL and ticker.timer is stand_in
    ticker.stop()                                    # stops its own worker: no call
    worker.join(2.0)
    assert not worker.is_alive() and calls.times == []
    ticker.run()                                     # a direct run() on the stopped timer calls at once
    assert calls.threads == [threading.current_thread()]


class HostLock:
    """Host code that takes a lock of the host's own: after its first `passes`
    calls, it notes that it runs and waits for the lock, at most 2 s, so that a
    deadlock shows as a timed-out wait instead of a hang."""

    def __init__(self, passes):
        self.passes = passes
        self.lock = threading.Lock()
        self.inside = threading.Event()
        self.timed_out = False

    def __call__(self):
        if self.passes:
            self.passes -= 1
            return
        self.inside.set()
        if self.lock.acquire(timeout=2):
            self.lock.release()
        else:
            self.timed_out = True


def reading_runs(host, name, loop):
    """A timer whose attribute `name` runs `host` at every read (a subclass's property)."""

    class Hostile(Ticker):
        pass

    def get(self):
        host()
        return self.__dict__[name]

    setattr(Hostile, name, property(get, lambda self, value: self.__dict__.__setitem__(name, value)))
    return Hostile(5000, loop, lambda: None)


def interval_runs(host, loop):
    """A timer whose interval runs `host` when converted (loop) or compared (one-shot)."""

    class Seconds:
        def __float__(self):
            host()
            return 5.0

        def __gt__(self, other):
            host()
            return 5.0 > other

    ticker = Ticker(5000, loop, lambda: None)
    ticker.interval_sec = Seconds()
    return ticker


# The timer, and how many reads pass before one waits: the loop's first read of
# is_stop comes before its first wait, the waits read at every check.
HOST_CODE = {
    "loop's is_stop": (lambda host: reading_runs(host, "is_stop", True), 1),
    "one-shot's is_stop": (lambda host: reading_runs(host, "is_stop", False), 1),
    "loop's interval_sec": (lambda host: reading_runs(host, "interval_sec", True), 1),
    "one-shot's interval_sec": (lambda host: reading_runs(host, "interval_sec", False), 1),
    "start's is_enabled": (lambda host: reading_runs(host, "is_enabled", True), 0),
    "loop's interval value": (lambda host: interval_runs(host, True), 1),
    "one-shot's interval value": (lambda host: interval_runs(host, False), 1),
}


@pytest.mark.parametrize("case", HOST_CODE)
def test_stop_under_the_hosts_lock_while_host_code_of_the_timer_waits_for_it(capsys, case):
    """The timer's reads run host code; that code may wait for a lock the host
    holds around stop(). stop() still returns at once and the worker ends."""
    make, passes = HOST_CODE[case]
    host = HostLock(passes)
    ticker = make(host)
    starter = threading.Thread(target=ticker.start)
    with host.lock:
        starter.start()
        assert host.inside.wait(2)                   # the host code waits for this lock now
        began = time.monotonic()
        ticker.stop()
        took = time.monotonic() - began
    starter.join(5)
    ticker.stop()                                    # the stop above came before start() set is_stop
    finish(ticker)
    assert took < 0.5 and not host.timed_out


def test_a_stop_wakes_only_its_own_timer():
    calls, others = Calls(), Calls()
    ticker = Ticker(5000, False, calls)
    other = Ticker(400, False, others)
    started = time.monotonic()
    ticker.start()
    other.start()
    time.sleep(0.1)
    ticker.stop()
    finish(ticker, timeout=1.0)
    finish(other)
    assert calls.times == [] and len(others.times) == 1 and others.times[0] - started >= 0.39


def test_start_after_stop_is_refused_while_the_old_worker_finishes_its_call(capsys):
    release = threading.Event()
    calls = Calls(also=lambda: release.wait(5))
    ticker = Ticker(50, True, calls)
    ticker.start()
    assert calls.event.wait(2)
    ticker.stop()
    ticker.start()
    assert capsys.readouterr().out == REFUSAL
    release.set()
    finish(ticker)
    time.sleep(0.2)
    assert len(calls.times) == 1 and capsys.readouterr().out == "\n"

    calls.also = None
    ticker.start()                                   # a fresh worker once the old one ended
    assert ticker.timer.is_alive()
    ticker.stop()
    finish(ticker)
    assert len(calls.times) == 2


def test_a_disabled_timer_starts_nothing_and_disabling_does_not_stop_a_worker(capsys):
    calls = Calls()
    ticker = Ticker(0, False, calls)
    ticker.set_is_enabled(False)
    ticker.start()
    assert ticker.timer is None and ticker.is_stop is True and capsys.readouterr().out == ""

    loop = Ticker(50, True, calls)
    loop.start()
    loop.set_is_enabled(False)
    time.sleep(0.3)
    assert loop.timer.is_alive() and len(calls.times) >= 3
    loop.stop()
    finish(loop)


def test_the_mode_is_read_once_per_run():
    calls = Calls()
    ticker = Ticker(300, False, calls)
    ticker.start()
    ticker.set_is_loop(True)
    finish(ticker)
    assert len(calls.times) == 1
    ticker.interval_sec = 0.05
    ticker.start()                                   # now a loop
    time.sleep(0.3)
    ticker.stop()
    finish(ticker)
    assert len(calls.times) >= 4


def test_a_raising_callback_ends_the_worker_and_reaches_the_excepthook(capsys):
    calls = Calls(also=lambda: 1 / 0)
    ticker = Ticker(20, True, calls)
    with excepthook() as hook:
        ticker.start()
        finish(ticker)
        time.sleep(0.1)
        assert len(calls.times) == 1 and hook == [(ZeroDivisionError, ticker.timer)]
        assert ticker.is_stop is False and capsys.readouterr().out == ""

        calls.also = None
        ticker.callback = 42                         # not callable: the same way out
        ticker.start()
        finish(ticker)
        assert hook[-1][0] is TypeError

    ticker.callback = calls
    ticker.start()
    assert calls.event.wait(2) and ticker.timer.is_alive()
    ticker.stop()
    finish(ticker)


def test_the_callback_may_start_and_stop_its_own_timer(capsys):
    holder = []
    refused = []

    def from_worker():
        holder[0].start()                            # its own worker is alive: refused
        refused.append(True)
        holder[0].stop()

    calls = Calls(also=from_worker)
    ticker = Ticker(5000, True, calls)
    holder.append(ticker)
    ticker.start()
    finish(ticker, timeout=1.0)                      # stop() from the callback ends the loop at once
    assert len(calls.times) == 1 and refused == [True]
    assert capsys.readouterr().out == REFUSAL + "\n"


def test_the_host_thread_runs_freely_and_the_waiting_worker_takes_little_processor_time():
    calls = Calls()
    ticker = Ticker(600, False, calls)
    cpu = time.process_time()
    ticker.start()
    ticks = 0
    until = time.monotonic() + 0.4
    while time.monotonic() < until:                  # Python code on the host thread, sleeping between
        ticks += 1
        time.sleep(0.01)
    assert ticks >= 20 and calls.times == []
    finish(ticker)
    assert time.process_time() - cpu < 0.25           # a busy wait would burn the whole 0.6 s
    assert len(calls.times) == 1


def test_a_worker_started_from_a_daemon_thread_is_a_daemon():
    calls = Calls()
    ticker = Ticker(20, False, calls)
    starter = threading.Thread(target=ticker.start, daemon=True)
    starter.start()
    starter.join()
    assert ticker.timer.daemon is True
    finish(ticker)
