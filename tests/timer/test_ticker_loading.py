"""Loading the timer in a fresh interpreter: its two imports are load
requirements, and it needs neither the shared utility module nor a board."""

import json

from support import run_python


def test_each_import_is_a_load_requirement_and_nothing_else_is_needed():
    result = run_python("""
        import importlib, json, sys, traceback
        sys.modules["tessal"] = sys.modules["RPi"] = None        # not needed by the timer
        refused = {}
        for blocked in ("time", "threading"):
            saved = sys.modules.get(blocked)
            sys.modules[blocked] = None
            try:
                importlib.import_module("IntervalTicker")
                refused[blocked] = "loaded"
            except ImportError as e:
                text = "".join(traceback.format_exception(type(e), e, e.__traceback__))
                refused[blocked] = ["IntervalTicker" in sys.modules, "init IntervalTicker" in text]
            finally:
                if saved is None:
                    del sys.modules[blocked]
                else:
                    sys.modules[blocked] = saved
        import IntervalTicker
        done = []
        t = IntervalTicker.IntervalTicker(10, False, lambda: done.append(1))
        t.start()
        t.timer.join(5)
        print(json.dumps([refused, done]))
    """)
    assert result.returncode == 0, result.stderr
    refused, done = json.loads(result.stdout.splitlines()[-1])
    assert refused == {"time": [False, True], "threading": [False, True]} and done == [1]
