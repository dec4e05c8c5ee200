"""The interval timer in plain Python: the same waits on one shared condition, the same prints."""

import math
import threading
import time
from threading import Thread

_wake = threading.Condition()


class IntervalTicker:
    def __init__(self, interval_ms, is_on_loop, callback):
        self.timer = None
        self.interval_sec = interval_ms / 1000
        self.is_enabled = True
        self.is_stop = True
        self.is_first = True
        self.is_on_loop = is_on_loop
        self.callback = callback

    def _wait(self):
        seconds = float(self.interval_sec)
        if not seconds > 0:
            return bool(self.is_stop)
        forever = math.isinf(seconds) or seconds > 1e9
        deadline = None if forever else time.monotonic() + seconds
        with _wake:
            while True:
                if self.is_stop:
                    return True
                left = 1e6
                if not forever:
                    now = time.monotonic()
                    if now >= deadline:
                        return False
                    left = min(left, deadline - now)
                _wake.wait(left)

    def run(self):
        if self.is_on_loop:
            while not self.is_stop:
                self.callback()
                self._wait()
            print()
            return
        if self.is_stop:
            if self.timer is None or self.timer.ident != threading.get_ident():
                self.callback()
            return
        if not self._wait():
            self.callback()

    def get_is_loop(self):
        return self.is_on_loop

    def set_is_loop(self, is_on_loop):
        self.is_on_loop = is_on_loop

    def get_is_enabled(self):
        return self.is_enabled

    def set_is_enabled(self, enabled):
        self.is_enabled = enabled

    def start(self):
        if self.timer is not None and self.timer.is_alive():
            print("You can't start a thread that is already running")
            return
        if not self.is_enabled:
            return
        self.is_stop = False
        self.timer = Thread(target=self.run)
        self.timer.start()

    def stop(self):
        self.is_stop = True
        with _wake:
            _wake.notify_all()
