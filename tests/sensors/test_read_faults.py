"""Reads under hostile host code answer as the plain class does: -1. A read
that recurses into itself, through a Python frame or through built-ins and
slots alone, ends in RecursionError, which the read turns into -1; a library
read that returns a result with an error set, or null without one, is that
library's SystemError, which the read turns into -1 too.

The recursions run in a fresh process: there the RecursionError is the first
error any compiled handler catches, so nothing it needs is set up before."""

import pytest

import simboard
import RPi.GPIO as GPIO

import LogicLevelProbe
import RotaryEncoderProbe
import VoltageProbe
from support import MODULES

RECURSIONS = {
    # The host's input() reads the probe again.
    "through a Python frame": """
        probe = LogicLevelProbe.LogicLevelProbe(17, GPIO.PUD_DOWN)
        GPIO.input = lambda pin: probe.read_raw_input_signal()
        print(probe.read_raw_input_signal())
    """,
    # The same from an edge callback, on the library's event thread.
    "from an edge callback": """
        import queue, simboard
        probe = LogicLevelProbe.LogicLevelProbe(17, GPIO.PUD_DOWN)
        GPIO.input = lambda pin: probe.read_raw_input_signal()
        got = queue.Queue()
        probe.add_event_listener(GPIO.RISING, 1, lambda channel: got.put(probe.read_raw_input_signal()))
        simboard.set_level(17, 1)
        print(got.get(timeout=60))
    """,
    # input is len, and the pin's __len__ is the compiled read: no Python frame.
    "through a built-in and a slot": """
        class Pin:
            __len__ = LogicLevelProbe.LogicLevelProbe.read_raw_input_signal
        pin = Pin()
        pin.pin_number = pin
        GPIO.input = len
        print(LogicLevelProbe.LogicLevelProbe.read_raw_input_signal(pin))
    """,
    # The encoder's level read, the same way.
    "the encoder's read through a built-in": """
        class Pin:
            __len__ = RotaryEncoderProbe.RotaryEncoderProbe.read_raw_button_input_signal
        pin = Pin()
        pin.button_pin = pin
        GPIO.input = len
        print(RotaryEncoderProbe.RotaryEncoderProbe.read_raw_button_input_signal(pin))
    """,
    # The converter's input is a property whose getter is the compiled read:
    # compiled methods and a slot, no built-in.
    "through a property": """
        class Input:
            voltage = property(VoltageProbe.VoltageProbe.read_raw_input_signal)
        source = Input()
        source.chan0 = source
        print(VoltageProbe.VoltageProbe.read_raw_input_signal(source))
    """,
}


@pytest.mark.parametrize("limit", [None, 60])
@pytest.mark.parametrize("case", list(RECURSIONS))
def test_a_read_recursing_into_itself_answers_minus_one_in_a_fresh_process(python, case, limit):
    set_limit = f"import sys; sys.setrecursionlimit({limit})" if limit else ""
    result = python(f"""
        import RPi.GPIO as GPIO, LogicLevelProbe, RotaryEncoderProbe, VoltageProbe
        {set_limit}
    """ + RECURSIONS[case])
    assert (result.returncode, result.stdout) == (0, "-1\n"), result.stderr
    assert "Error" not in result.stderr and "terminate" not in result.stderr, result.stderr


FAULTY = ["result_with_error", "null_without_error", "result_with_error_fast", "null_without_error_fast",
          "result_with_error_varargs", "null_without_error_varargs"]


@pytest.fixture
def rt_plain(monkeypatch):
    monkeypatch.syspath_prepend(str(MODULES.parent / "test_modules"))
    import RtPlain
    return RtPlain


@pytest.fixture(autouse=True)
def board():
    from support import board_at_power_on
    yield from board_at_power_on()


@pytest.mark.parametrize("faulty", FAULTY)
def test_a_faulty_library_read_answers_minus_one_and_leaves_no_error(monkeypatch, rt_plain, faulty):
    probe = LogicLevelProbe.LogicLevelProbe(17, GPIO.PUD_DOWN)
    real = GPIO.input
    monkeypatch.setattr(GPIO, "input", getattr(rt_plain, faulty))
    assert probe.read_raw_input_signal() == -1
    monkeypatch.setattr(GPIO, "input", real)
    simboard.set_level(17, 1)
    assert probe.read_raw_input_signal() == 1


@pytest.mark.parametrize("faulty", FAULTY)
def test_a_faulty_converter_read_answers_minus_one(rt_plain, faulty):
    class Input:
        voltage = property(getattr(rt_plain, faulty))

    source = Input()
    source.chan0 = source
    assert VoltageProbe.VoltageProbe.read_raw_input_signal(source) == -1


@pytest.mark.parametrize("faulty", [f for f in FAULTY if "fast" not in f])
def test_a_faulty_call_in_place_raises_what_the_interpreter_raises(rt_plain, faulty):
    plain = rt_plain.Plain()
    f = getattr(rt_plain, faulty)

    def outcome(call):
        try:
            call()
        except SystemError as e:
            return str(e), type(e.__cause__)
        raise AssertionError("no error")

    assert outcome(lambda: plain.call_one(f, 1)) == outcome(lambda: f(1))
