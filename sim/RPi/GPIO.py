"""Stand-in for RPi.GPIO on the simulated board.

Pins, edge detection and PWM signals live in simboard, which tests use to
drive the pins and read back what was done. Refusals are ordinary exceptions:
ValueError for a bad argument, RuntimeError for a call the pin's state does
not allow.
"""

import numbers
import weakref

import simboard
from simboard import (
    LOW, HIGH, OUT, IN, BOARD, BCM, PUD_OFF, PUD_DOWN, PUD_UP,
    RISING, FALLING, BOTH)
from simboard import _api, _api_method, _lock

__all__ = [
    "LOW", "HIGH", "OUT", "IN", "BOARD", "BCM", "PUD_OFF", "PUD_DOWN", "PUD_UP",
    "RISING", "FALLING", "BOTH", "VERSION",
    "setmode", "getmode", "setwarnings", "setup", "input", "output",
    "add_event_detect", "remove_event_detect", "add_event_callback",
    "event_detected", "cleanup", "PWM",
]

VERSION = "sim"

# Physical header pins that carry a GPIO, for BOARD numbering.
_BOARD_PINS = frozenset([3, 5, 7, 8, 10, 11, 12, 13, 15, 16, 18, 19, 21, 22,
                         23, 24, 26, 27, 28, 29, 31, 32, 33, 35, 36, 37, 38, 40])


def _channel(channel):
    """Check one channel number against the numbering mode; caller holds _lock."""
    mode = simboard._board.mode
    if mode is None:
        raise RuntimeError("Please set pin numbering mode using "
                           "GPIO.setmode(GPIO.BOARD) or GPIO.setmode(GPIO.BCM)")
    valid = range(28) if mode == BCM else _BOARD_PINS
    if isinstance(channel, bool) or not isinstance(channel, int) or channel not in valid:
        raise ValueError("The channel sent is invalid: %r" % (channel,))
    return channel


def _channels(channel):
    items = channel if isinstance(channel, (list, tuple)) else [channel]
    return [_channel(c) for c in items]


def _check_level(value):
    if not simboard._is_level(value):
        raise ValueError("a level is HIGH, LOW, True or False, not %r" % (value,))


def _check_frequency(frequency):
    if isinstance(frequency, bool) or not isinstance(frequency, numbers.Real):
        raise TypeError("frequency must be a number, not %r" % (frequency,))
    if frequency <= 0:
        raise ValueError("frequency must be greater than 0.0")


def _check_duty_cycle(dutycycle):
    if isinstance(dutycycle, bool) or not isinstance(dutycycle, numbers.Real):
        raise TypeError("dutycycle must be a number, not %r" % (dutycycle,))
    if not 0.0 <= dutycycle <= 100.0:
        raise ValueError("dutycycle must have a value from 0.0 to 100.0")


def _release(channel):
    """Undo this process's set-up of one pin; caller holds _lock."""
    pin = simboard._board.pins.get(channel)
    if pin is not None:
        driven = pin.driven
        pin.__init__()
        pin.driven = driven     # the outside world still holds its level
    ref = simboard._board.pwms.pop(channel, None)
    obj = ref() if ref is not None else None
    if obj is not None:
        obj._running = False


@_api("GPIO.setmode")
def setmode(mode):
    with _lock:
        if mode not in (BCM, BOARD):
            raise ValueError("An invalid mode was passed to setmode(): %r" % (mode,))
        current = simboard._board.mode
        if current is not None and current != mode:
            raise ValueError("A different mode has already been set!")
        simboard._board.mode = mode


@_api("GPIO.getmode")
def getmode():
    return simboard._board.mode


@_api("GPIO.setwarnings")
def setwarnings(flag):
    pass


@_api("GPIO.setup")
def setup(channel, direction, pull_up_down=None, initial=None):
    with _lock:
        channels = _channels(channel)
        if direction not in (IN, OUT):
            raise ValueError("An invalid direction was passed to setup()")
        if pull_up_down is not None and pull_up_down not in (PUD_OFF, PUD_DOWN, PUD_UP):
            raise ValueError("Invalid value for pull_up_down: %r" % (pull_up_down,))
        if direction == OUT and pull_up_down not in (None, PUD_OFF):
            raise ValueError("pull_up_down parameter is not valid for outputs")
        if direction == IN and initial is not None:
            raise ValueError("initial parameter is not valid for inputs")
        if initial is not None:
            _check_level(initial)
        for c in channels:
            pin = simboard._pin(c)
            if direction == IN:
                pin.direction = IN
                pin.pull = PUD_OFF if pull_up_down is None else pull_up_down
            else:
                # Without `initial` the pin keeps the level it had: its last
                # output level, else what it read as an input.
                if initial is not None:
                    pin.out = int(initial)
                elif pin.out is None:
                    pin.out = pin.level()
                pin.direction = OUT
                pin.pull = PUD_OFF
                simboard._record_level(c, pin.out)


@_api("GPIO.input")
def input(channel):  # noqa: A001  (the library's name)
    with _lock:
        pin = simboard._board.pins.get(_channel(channel))
        if pin is None or pin.direction is None:
            raise RuntimeError("You must setup() the GPIO channel first")
        return pin.level()


@_api("GPIO.output")
def output(channel, value):
    with _lock:
        channels = _channels(channel)
        if isinstance(value, (list, tuple)):
            if not isinstance(channel, (list, tuple)) or len(value) != len(channels):
                raise ValueError("Number of channels != number of values")
            values = list(value)
        else:
            values = [value] * len(channels)
        for v in values:
            _check_level(v)
        for c in channels:
            pin = simboard._board.pins.get(c)
            if pin is None or pin.direction != OUT:
                raise RuntimeError("The GPIO channel has not been set up as an OUTPUT")
        for c, v in zip(channels, values):
            simboard._board.pins[c].out = int(v)
            simboard._record_level(c, int(v))


@_api("GPIO.add_event_detect")
def add_event_detect(channel, edge, callback=None, bouncetime=None):
    with _lock:
        c = _channel(channel)
        if edge not in (RISING, FALLING, BOTH):
            raise ValueError("The edge must be set to RISING, FALLING or BOTH")
        if callback is not None and not callable(callback):
            raise TypeError("Parameter must be callable")
        if bouncetime is not None:
            if isinstance(bouncetime, bool) or not isinstance(bouncetime, int):
                raise TypeError("bouncetime must be an integer number of ms")
            if bouncetime < 0:
                raise ValueError("Bouncetime must be greater than 0")
        pin = simboard._board.pins.get(c)
        if pin is None or pin.direction != IN:
            raise RuntimeError("You must setup() the GPIO channel as an input first")
        if pin.edge is not None:
            raise RuntimeError("Conflicting edge detection already enabled for this GPIO channel")
        pin.edge = edge
        pin.bouncetime = bouncetime
        pin.callbacks = [callback] if callback is not None else []
        pin.last_delivered = None
        pin.detected = False


@_api("GPIO.remove_event_detect")
def remove_event_detect(channel):
    with _lock:
        pin = simboard._board.pins.get(_channel(channel))
        if pin is not None:
            pin.edge = None
            pin.bouncetime = None
            pin.callbacks = []
            pin.last_delivered = None
            pin.detected = False


@_api("GPIO.add_event_callback")
def add_event_callback(channel, callback):
    with _lock:
        pin = simboard._board.pins.get(_channel(channel))
        if not callable(callback):
            raise TypeError("Parameter must be callable")
        if pin is None or pin.edge is None:
            raise RuntimeError("Add event detection using add_event_detect first "
                               "before adding a callback")
        pin.callbacks.append(callback)


@_api("GPIO.event_detected")
def event_detected(channel):
    with _lock:
        pin = simboard._board.pins.get(_channel(channel))
        if pin is None:
            return False
        detected, pin.detected = pin.detected, False
        return detected


@_api("GPIO.cleanup")
def cleanup(channel=None):
    with _lock:
        if channel is None:
            for c in list(simboard._board.pins) + list(simboard._board.pwms):
                _release(c)
            simboard._board.mode = None
        elif simboard._board.mode is not None:
            # Without a numbering mode nothing can have been set up.
            for c in _channels(channel):
                _release(c)


class PWM:
    """Software PWM on an output pin; its state is read back with simboard.pwm()."""

    @_api_method("GPIO.PWM")
    def __init__(self, channel, frequency):
        with _lock:
            c = _channel(channel)
            _check_frequency(frequency)
            pin = simboard._board.pins.get(c)
            if pin is None or pin.direction != OUT:
                raise RuntimeError("You must setup() the GPIO channel as an output first")
            ref = simboard._board.pwms.get(c)
            old = ref() if ref is not None else None
            if old is not None and old._running:
                raise RuntimeError("A PWM object already exists for this GPIO channel")
            self._channel = c
            self._frequency = frequency
            self._duty_cycle = None
            self._running = False
            simboard._board.pwms[c] = weakref.ref(self)

    @_api_method("PWM.start")
    def start(self, dutycycle):
        _check_duty_cycle(dutycycle)
        with _lock:
            self._duty_cycle = dutycycle
            self._running = True

    @_api_method("PWM.ChangeDutyCycle")
    def ChangeDutyCycle(self, dutycycle):
        _check_duty_cycle(dutycycle)
        with _lock:
            self._duty_cycle = dutycycle

    @_api_method("PWM.ChangeFrequency")
    def ChangeFrequency(self, frequency):
        _check_frequency(frequency)
        with _lock:
            self._frequency = frequency

    @_api_method("PWM.stop")
    def stop(self):
        with _lock:
            self._running = False
