"""Simulated board behind the stand-ins for RPi.GPIO, board, busio and
adafruit_ads1x15.

The stand-in modules keep no state of their own: pins, PWM signals, converter
readings, the call log and injected failures all live here, so that a test can
set up the outside world, drive it, and read back what the code under test did.
See README.md in this folder for the control API.
"""

import collections
import functools
import sys
import threading
import time
import traceback
import weakref

LOW, HIGH = 0, 1
OUT, IN = 0, 1
BOARD, BCM = 10, 11
PUD_OFF, PUD_DOWN, PUD_UP = 20, 21, 22
RISING, FALLING, BOTH = 31, 32, 33

# Every name the stand-ins log. fail() refuses any other name, so that a typo
# cannot quietly inject nothing.
CALL_NAMES = frozenset([
    "GPIO.setmode", "GPIO.getmode", "GPIO.setwarnings", "GPIO.setup",
    "GPIO.input", "GPIO.output", "GPIO.add_event_detect",
    "GPIO.remove_event_detect", "GPIO.add_event_callback",
    "GPIO.event_detected", "GPIO.cleanup", "GPIO.PWM",
    "PWM.start", "PWM.ChangeFrequency", "PWM.ChangeDutyCycle", "PWM.stop",
    "board.I2C", "board.SPI",
    "busio.I2C", "I2C.try_lock", "I2C.unlock", "I2C.deinit",
    "busio.SPI", "SPI.try_lock", "SPI.unlock", "SPI.configure", "SPI.deinit",
    "ADS1115", "AnalogIn", "AnalogIn.voltage", "AnalogIn.value",
])

PinState = collections.namedtuple(
    "PinState", "direction pull level edge bouncetime callbacks")
PinState.__doc__ = """Snapshot of one pin: direction is IN, OUT or None (not set up)."""

PwmState = collections.namedtuple("PwmState", "frequency duty_cycle running")
PwmState.__doc__ = """Snapshot of the live PWM object on a pin; duty_cycle is None before start()."""


class Call:
    """One logged call: its name and the positional and keyword arguments
    exactly as the caller passed them.

    `obj` is the object a method or property was used on (None for module
    functions, or once that object is gone: the log must not keep a dropped
    PWM object alive). It takes no part in comparisons, so a test can compare
    logged calls with ones it builds through call().
    """

    __slots__ = ("name", "args", "kwargs", "_obj")

    def __init__(self, name, args=(), kwargs=None, obj=None):
        self.name = name
        self.args = tuple(args)
        self.kwargs = dict(kwargs or {})
        self._obj = None if obj is None else weakref.ref(obj)

    @property
    def obj(self):
        return None if self._obj is None else self._obj()

    def __eq__(self, other):
        if not isinstance(other, Call):
            return NotImplemented
        return ((self.name, self.args, self.kwargs)
                == (other.name, other.args, other.kwargs))

    __hash__ = None

    def __repr__(self):
        parts = [repr(a) for a in self.args]
        parts += ["%s=%r" % item for item in self.kwargs.items()]
        return "%s(%s)" % (self.name, ", ".join(parts))


def call(name, *args, **kwargs):
    """Build a Call to compare with logged ones."""
    return Call(name, args, kwargs)


class _Pin:
    def __init__(self):
        self.direction = None       # IN, OUT, or None while not set up
        self.pull = PUD_OFF
        self.driven = None          # level the outside world holds the pin at
        self.out = None             # level last written while an output
        self.edge = None
        self.bouncetime = None
        self.callbacks = []
        self.last_delivered = None  # board time (ms) of the last delivered edge
        self.detected = False

    def level(self):
        if self.direction == OUT:
            return self.out
        if self.driven is not None:
            return self.driven
        # An undriven input follows its pull; a floating one reads low.
        return HIGH if self.pull == PUD_UP else LOW


class _Reading:
    """What one converter input returns: queued conversions first, then the steady one."""

    def __init__(self):
        self.queue = collections.deque()
        self.steady = None


class _Board:
    def __init__(self, mode=None):
        self.mode = mode
        self.pins = {}
        self.pwms = {}              # channel -> weak reference to its PWM object
        self.converters = []
        self.readings = {}          # (converter or None, input) -> _Reading
        self.failures = []
        self.calls = []
        self.callback_errors = []
        self.frozen_ms = None
        self.offset_ms = 0.0


# One lock for all board state: the event thread's callbacks read pins while
# the test thread changes them.
_lock = threading.RLock()
_board = _Board()


class _EventThread:
    """The one thread per process on which edge callbacks run, in edge order."""

    def __init__(self):
        self._cv = threading.Condition()
        self._queue = collections.deque()
        self._pending = 0           # queued plus running
        self._thread = None

    def post(self, callbacks, channel):
        with self._cv:
            self._queue.append((callbacks, channel))
            self._pending += 1
            if self._thread is None:
                self._thread = threading.Thread(
                    target=self._run, name="GPIO-events", daemon=True)
                self._thread.start()
            self._cv.notify_all()

    def on_thread(self):
        return threading.current_thread() is self._thread

    def _run(self):
        while True:
            with self._cv:
                self._cv.wait_for(lambda: self._queue)
                callbacks, channel = self._queue.popleft()
            try:
                for callback in callbacks:
                    _run_callback(callback, channel)
            finally:
                with self._cv:
                    self._pending -= 1
                    self._cv.notify_all()

    def wait_idle(self, timeout):
        if self.on_thread():
            raise RuntimeError("wait_idle() called from the GPIO event thread")
        with self._cv:
            return self._cv.wait_for(lambda: self._pending == 0, timeout)

    def drop(self, timeout):
        with self._cv:
            self._pending -= len(self._queue)
            self._queue.clear()
            self._cv.notify_all()
            # Let a callback that is running right now finish, so it cannot
            # touch the fresh board of the next test.
            if not self.on_thread():
                self._cv.wait_for(lambda: self._pending == 0, timeout)


def _run_callback(callback, channel):
    # Like the real event thread: a failing callback is reported and the
    # thread carries on with the next one.
    try:
        callback(channel)
    except BaseException as exc:
        with _lock:
            _board.callback_errors.append(exc)
        traceback.print_exception(type(exc), exc, exc.__traceback__, file=sys.stderr)


_events = _EventThread()


# ---------------------------------------------------------------------------
# Used by the stand-in modules.

def _enter(name, args, kwargs, obj=None):
    """Log a call and raise the failure injected for it, if any."""
    record = Call(name, args, kwargs, obj)
    with _lock:
        _board.calls.append(record)
        exc = _take_failure(record)
    if exc is not None:
        raise exc


def _api(name):
    """Decorator: log every call of a module function under `name`."""
    assert name in CALL_NAMES, name

    def wrap(fn):
        @functools.wraps(fn)
        def logged(*args, **kwargs):
            _enter(name, args, kwargs)
            return fn(*args, **kwargs)
        return logged
    return wrap


def _api_method(name):
    """Decorator: like _api for a method or property getter; self is logged as obj."""
    assert name in CALL_NAMES, name

    def wrap(fn):
        @functools.wraps(fn)
        def logged(self, *args, **kwargs):
            _enter(name, args, kwargs, obj=self)
            return fn(self, *args, **kwargs)
        return logged
    return wrap


def _take_failure(record):
    for rule in _board.failures:
        name, exc, remaining, when = rule
        if name != record.name or (when is not None and not when(record)):
            continue
        if remaining is not None:
            if remaining == 1:
                _board.failures.remove(rule)
            else:
                rule[2] = remaining - 1
        return exc() if isinstance(exc, type) else exc
    return None


def _pin(channel):
    pin = _board.pins.get(channel)
    if pin is None:
        pin = _board.pins[channel] = _Pin()
    return pin


def _check_channel(channel):
    if isinstance(channel, bool) or not isinstance(channel, int):
        raise TypeError("a pin is named by its channel number, not %r" % (channel,))


def _is_level(value):
    return isinstance(value, int) and value in (LOW, HIGH)


def _check_input_number(channel):
    if isinstance(channel, bool) or not isinstance(channel, int) or not 0 <= channel <= 3:
        raise ValueError("ADS1115 has no input %r (inputs are 0 to 3)" % (channel,))


def _edge(channel, kind):
    """Hand an edge of `kind` to the detection on `channel`; caller holds _lock."""
    pin = _board.pins.get(channel)
    if pin is None or pin.direction != IN or pin.edge is None:
        return
    if pin.edge != BOTH and pin.edge != kind:
        return
    now = clock_ms()
    if (pin.bouncetime and pin.last_delivered is not None
            and now - pin.last_delivered < pin.bouncetime):
        return
    pin.last_delivered = now
    pin.detected = True
    if pin.callbacks:
        _events.post(tuple(pin.callbacks), channel)


def _conversion(converter, number):
    """Next reading of one converter input, as ("volts", v) or ("counts", n)."""
    with _lock:
        for key in ((converter, number), (None, number)):
            reading = _board.readings.get(key)
            if reading is None:
                continue
            if reading.queue:
                return reading.queue.popleft()
            if reading.steady is not None:
                return reading.steady
    return ("volts", 0.0)


def _add_converter(converter):
    with _lock:
        _board.converters.append(converter)


# ---------------------------------------------------------------------------
# Control API for tests.

def reset(keep_mode=True):
    """Put the board back to its power-on state between tests.

    Drops undelivered edges (waiting up to 2 s for a callback that is running),
    releases every pin and PWM signal, forgets converters, readings, the call
    log, failures and callback errors, and returns the clock to wall time.
    The numbering mode is kept unless keep_mode is false: modules select it once
    when they load, which happens only once per process.
    """
    global _board
    _events.drop(timeout=2.0)
    with _lock:
        _board = _Board(_board.mode if keep_mode else None)


def mode():
    """The selected numbering mode: BCM, BOARD or None."""
    return _board.mode


def clock_ms():
    """Board time in milliseconds, on which bounce times are measured."""
    with _lock:
        base = _board.frozen_ms
        if base is None:
            base = time.monotonic() * 1000.0
        return base + _board.offset_ms


def freeze_clock(at_ms=0.0):
    """Stop following wall time: board time stands at at_ms until advance()."""
    with _lock:
        _board.frozen_ms = float(at_ms)
        _board.offset_ms = 0.0


def advance(ms):
    """Move board time forward by ms milliseconds."""
    if ms < 0:
        raise ValueError("board time cannot go back")
    with _lock:
        _board.offset_ms += ms


def set_level(channel, level):
    """Hold a pin at level (0, 1, True, False) from outside, or release it (None).

    An input reads this level; one left undriven follows its pull. When the
    level an input reads changes, that is a rising or falling edge for its
    edge detection.
    """
    if level is not None and not _is_level(level):
        raise ValueError("level must be 0, 1 or None, not %r" % (level,))
    _check_channel(channel)
    with _lock:
        pin = _pin(channel)
        before = pin.level()
        pin.driven = None if level is None else int(level)
        after = pin.level()
        if before != after:
            _edge(channel, RISING if after else FALLING)


def edge(channel, kind):
    """Fire one RISING or FALLING edge on a pin, leaving it at the level the
    edge ends on; fired even when the pin already stood at that level."""
    if kind not in (RISING, FALLING):
        raise ValueError("an edge is RISING or FALLING, not %r" % (kind,))
    _check_channel(channel)
    with _lock:
        _pin(channel).driven = HIGH if kind == RISING else LOW
        _edge(channel, kind)


def wait_idle(timeout=2.0):
    """Wait until every edge fired so far was delivered to its callbacks.

    Returns True when idle, False when timeout seconds ran out first.
    """
    return _events.wait_idle(timeout)


def pin(channel):
    """PinState snapshot of a pin (a pin never touched reads as not set up, low)."""
    _check_channel(channel)
    with _lock:
        p = _board.pins.get(channel) or _Pin()
        return PinState(p.direction, p.pull, p.level(), p.edge, p.bouncetime,
                        tuple(p.callbacks))


def pwm(channel):
    """PwmState of the live PWM object on a pin, or None."""
    with _lock:
        ref = _board.pwms.get(channel)
        obj = ref() if ref is not None else None
        if obj is None:
            return None
        return PwmState(obj._frequency, obj._duty_cycle, obj._running)


def calls(name=None):
    """Logged calls in order; only those of one name, or of every name that
    starts with a prefix ending in "." (e.g. "PWM.")."""
    with _lock:
        if name is None:
            return list(_board.calls)
        if name.endswith("."):
            return [c for c in _board.calls if c.name.startswith(name)]
        return [c for c in _board.calls if c.name == name]


def clear_calls():
    with _lock:
        del _board.calls[:]


def fail(name, exc, times=1, when=None):
    """Make the call `name` raise exc (an exception instance or class).

    times: how many matching calls fail (None: every one from now on).
    when: optional predicate on the Call, e.g. lambda c: c.args[:1] == (18,).
    The failing call is still logged. Rules for one name apply in the order
    they were added.
    """
    if name not in CALL_NAMES:
        raise ValueError("no call named %r" % (name,))
    if not (isinstance(exc, BaseException)
            or (isinstance(exc, type) and issubclass(exc, BaseException))):
        raise TypeError("exc must be an exception or exception class")
    if times is not None and times < 1:
        raise ValueError("times must be at least 1, or None for always")
    with _lock:
        _board.failures.append([name, exc, times, when])


def clear_failures(name=None):
    with _lock:
        _board.failures[:] = [r for r in _board.failures
                              if name is not None and r[0] != name]


def callback_errors():
    """Exceptions raised by edge callbacks on the event thread, in order."""
    with _lock:
        return list(_board.callback_errors)


def converters():
    """ADS1115 objects created since the last reset, in creation order."""
    with _lock:
        return list(_board.converters)


def _reading(number, converter):
    _check_input_number(number)
    return _board.readings.setdefault((converter, number), _Reading())


def _number(value):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError("a reading must be a number, not %r" % (value,))
    return value


def set_voltage(number, volts, ads=None):
    """Steady volts of converter input `number` (0-3), on one ADS1115 or on all."""
    _number(volts)
    with _lock:
        _reading(number, ads).steady = ("volts", volts)


def set_value(number, counts, ads=None):
    """Steady raw counts of converter input `number`, on one ADS1115 or on all."""
    _number(counts)
    with _lock:
        _reading(number, ads).steady = ("counts", int(counts))


def queue_voltage(number, *volts, ads=None):
    """Queue volts for successive conversions of an input, before its steady reading."""
    for v in volts:
        _number(v)
    with _lock:
        _reading(number, ads).queue.extend(("volts", v) for v in volts)


def queue_value(number, *counts, ads=None):
    """Queue raw counts for successive conversions of an input."""
    for n in counts:
        _number(n)
    with _lock:
        _reading(number, ads).queue.extend(("counts", int(n)) for n in counts)


# ---------------------------------------------------------------------------
# Level history of output pins: every level written to a pin as an output,
# with its board time, so a test can check pulse trains and on times.

LevelChange = collections.namedtuple("LevelChange", "time_ms level")
LevelChange.__doc__ = """One level written to an output pin, at board time time_ms."""


def _history():
    # Kept on the board object, so reset() starts a fresh history.
    return _board.__dict__.setdefault("level_history", {})


def _record_level(channel, level):
    """Note a level written to an output pin; caller holds _lock."""
    _history().setdefault(channel, []).append(LevelChange(clock_ms(), level))


def levels(channel):
    """Every level written to a pin as an output since the last reset, in
    order: LevelChange(time_ms, level) tuples (board time, 0 or 1). A set-up
    as an output counts as a write of the level the pin then drives."""
    _check_channel(channel)
    with _lock:
        return list(_history().get(channel, ()))


def clear_levels(channel=None):
    """Forget the level history of one pin, or of every pin."""
    with _lock:
        if channel is None:
            _history().clear()
        else:
            _history().pop(channel, None)


# Sensors read through their own libraries and the 1-Wire readout folder:
# their controls live in simsensors and are offered here.

import simsensors as _simsensors  # noqa: E402

CALL_NAMES = CALL_NAMES | _simsensors.CALL_NAMES
from simsensors import (  # noqa: E402
    set_reading, queue_reading, sensor_objects, w1_bus, w1_readout)
