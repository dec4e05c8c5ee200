"""Exiting the interpreter while a timer's worker runs, each scenario in fresh
interpreters several times over: exits are clean, whatever the worker is
doing."""

import pytest

from support import load_warning, run_python

RUNS = 6

SCENARIOS = {
    # The main thread ends while a one-shot waits: the exit waits for it to fire.
    "one-shot pending": ("""
        import IntervalTicker
        t = IntervalTicker.IntervalTicker(200, False, lambda: print("fired", flush=True))
        t.start()
    """, "fired\n"),
    # A loop stopped just before the end: it closes its line, then the process ends.
    "loop stopped at exit": ("""
        import time, IntervalTicker
        t = IntervalTicker.IntervalTicker(30, True, lambda: None)
        t.start()
        time.sleep(0.1)
        t.stop()
    """, "\n"),
    # A daemon worker waiting in its loop when the interpreter shuts down.
    "daemon loop waiting": ("""
        import threading, time, IntervalTicker
        t = IntervalTicker.IntervalTicker(10000, True, lambda: None)
        threading.Thread(target=t.start, daemon=True).start()
        time.sleep(0.1)
        print("bye")
    """, "bye\n"),
    # A daemon worker calling back busily (Python code, short waits) at shutdown.
    "daemon loop calling": ("""
        import threading, time, IntervalTicker
        def work():
            sum(range(2000))
        t = IntervalTicker.IntervalTicker(1, True, work)
        threading.Thread(target=t.start, daemon=True).start()
        time.sleep(0.1)
        print("bye")
    """, "bye\n"),
    # A daemon one-shot whose wait is cut short by the exit.
    "daemon one-shot waiting": ("""
        import threading, time, IntervalTicker
        t = IntervalTicker.IntervalTicker(10000, False, lambda: print("late"))
        threading.Thread(target=t.start, daemon=True).start()
        time.sleep(0.05)
    """, ""),
}


@pytest.mark.parametrize("scenario", SCENARIOS)
def test_exit_while_a_worker_runs_is_clean(scenario):
    code, out = SCENARIOS[scenario]
    for _ in range(RUNS):
        result = run_python(code)
        assert (result.returncode, result.stderr, result.stdout) == (0, load_warning("IntervalTicker"), out)
