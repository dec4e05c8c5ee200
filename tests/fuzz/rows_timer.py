"""Fuzz row of the interval timer.

The usable timer waits 1 ms and its callback stops it every third call, so a
loop made by a hostile call (a truthy mode, then run() or start()) ends by
itself; a worker that does not end once stopped is reported by the check.
"""

import atexit
import threading
import time
import weakref

from fuzz_rows import Op, Row

JOIN = 10.0      # seconds a stopped worker may take to end (it ends in well under one)


class Callback:
    """Counts its calls and stops its timer every third one."""

    def __init__(self):
        self.calls = 0
        self.ticker = None

    def __call__(self):
        self.calls += 1
        ticker = self.ticker() if self.ticker else None
        if ticker is not None and self.calls % 3 == 0:
            ticker.stop()


def bind(obj):
    callback = obj.callback
    callback.ticker = weakref.ref(obj)
    return callback


def finish(obj):
    """Stops the timer and waits for its worker; False when the worker did not end."""
    obj.stop()
    worker = obj.timer
    if worker is not None:
        worker.join(JOIN)
        return not worker.is_alive()
    return True


def restore(env, obj, callback):
    # The mode and the enabled flag keep what the host stored, by design.
    assert finish(obj), "a stopped worker did not end"
    obj.set_is_loop(False)
    obj.set_is_enabled(True)


def check(env, obj):
    callback = bind(obj)
    before = callback.calls
    obj.run()                                   # stopped one-shot: calls at once
    assert callback.calls == before + 1
    obj.start()
    assert finish_after_call(obj, callback, before + 2)
    obj.set_is_loop(True)
    obj.start()                                  # the loop stops itself at the third call
    obj.timer.join(JOIN)
    assert not obj.timer.is_alive() and callback.calls >= before + 3
    obj.set_is_loop(False)
    assert obj.get_is_loop() is False and obj.get_is_enabled() is True


def finish_after_call(obj, callback, calls):
    deadline = time.monotonic() + JOIN
    while callback.calls < calls and time.monotonic() < deadline:
        time.sleep(0.001)
    return callback.calls >= calls and finish(obj)


def dispose(env, obj):
    finish(obj)


def exit_while_calling(env, module):
    """Timers calling back on their workers (daemon and not), host threads stopping and starting
    them, then the child exits under them."""
    Ticker = module.IntervalTicker

    def work():
        sum(range(500))

    busy = Ticker(0, True, work)                 # no interval: calls back every fifth of a second
    ticking = Ticker(1, True, lambda: (busy.get_is_loop(), busy.get_is_enabled()))
    for t in (busy, ticking):
        threading.Thread(target=t.start, daemon=True).start()     # daemon workers

    own = Callback()                             # not a daemon: ends by itself within a few calls
    ending = Ticker(1, True, own)
    own.ticker = weakref.ref(ending)
    ending.start()
    Ticker(5, False, work).start()               # a one-shot the exit waits for

    def host():
        while True:
            ticking.stop()
            ticking.start()
            busy.set_is_enabled(True)
    for _ in range(2):
        threading.Thread(target=host, daemon=True).start()
    # A host that stops its timers at exit, while the daemon ones still call back.
    atexit.register(lambda: (ending.stop(), busy.stop()))
    time.sleep(0.01)


ROWS = [
    Row(module="IntervalTicker",
        ctor_args=lambda env: [("interval_ms", 1), ("is_on_loop", False), ("callback", Callback())],
        ops=[
            Op("run"),
            Op("start"),
            Op("stop"),
            Op("get_is_loop"),
            Op("set_is_loop", args=lambda env, t: [("is_on_loop", False)], pools={"is_on_loop": [True, False, 1, 0]}),
            Op("get_is_enabled"),
            Op("set_is_enabled", args=lambda env, t: [("enabled", True)], pools={"enabled": [True, False, 1, 0]}),
        ],
        snapshot=bind, restore=restore, check=check, dispose=dispose,
        exit_run=exit_while_calling),
]
