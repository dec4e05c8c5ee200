"""The one-, two- and three-channel drivers and the two LED drivers, one table
over all five: pins set up as low outputs, the level each state drives, what
the getters and state attributes answer, the message lines with their tags,
and the partial object a refused pin leaves."""

import importlib

import pytest

import simboard
import RPi.GPIO as GPIO
from simboard import call
from support import TEXT_FORM_VALUES

PINS = (17, 27, 22)
PIN_ATTRS = ("red_pin_number", "green_pin_number", "blue_pin_number")
STATE_ATTRS = ("red_state", "green_state", "blue_state")
COLOURS = ("red", "green", "blue")
GENERIC = (("turn_output_one", "is_output_one_on"), ("turn_output_two", "is_output_two_on"),
           ("turn_output_three", "is_output_three_on"))
LED = (("turn_red_led", "is_red_on"), ("turn_green_led", "is_green_on"), ("turn_blue_led", "is_blue_on"))

# name, channels, operations, message tag
DRIVES = [
    ("SingleSwitchDrive", 1, GENERIC, "OneOutputModule"),
    ("DualSwitchDrive", 2, GENERIC, "TwoOutputModule"),
    ("TripleSwitchDrive", 3, GENERIC, "ThreeOutputModule"),
    ("BicolorLedDrive", 2, LED, "Ky029Sensor"),
    ("RgbLedDrive", 3, LED, "Ky009Sensor"),
]
MODULES = {name: importlib.import_module(name) for name, *_ in DRIVES}
CHANNELS = [pytest.param(name, n, ops[c], c, tag, id=f"{name}-{ops[c][0]}")
            for name, n, ops, tag in DRIVES for c in range(n)]


def make(name, n, pins=PINS):
    return getattr(MODULES[name], name)(*pins[:n])


class Text:
    def __str__(self):
        return "{0} {name} %s"


# state -> its text in a switch message: str(state), never format(state, "")
# (on 3.8 an IntEnum member formats as its number), never the text as a format.
TEXTS = [(Text(), "{0} {name} %s"), (2.5, "2.5")] + [(value, str(value)) for value in TEXT_FORM_VALUES]


# state -> level driven; the high ones are those equal to GPIO.HIGH.
LEVELS = [(True, 1), (1, 1), (GPIO.HIGH, 1), (1.0, 1),
          (False, 0), (0, 0), (GPIO.LOW, 0), (None, 0), (2, 0), ("on", 0), ("1", 0), ("", 0), ([1], 0)]


@pytest.mark.parametrize("name, n, ops, tag", DRIVES)
def test_construction_sets_every_pin_up_low_and_keeps_pins_and_states(capsys, name, n, ops, tag):
    simboard.set_level(PINS[0], 1)       # a pin standing high before: initial=LOW brings it down
    drive = make(name, n)
    assert simboard.calls() == [call("GPIO.setup", p, GPIO.OUT, initial=GPIO.LOW) for p in PINS[:n]]
    assert all(simboard.pin(p)[:3] == (GPIO.OUT, GPIO.PUD_OFF, 0) for p in PINS[:n])
    assert vars(drive) == {**dict(zip(PIN_ATTRS[:n], PINS)), **dict.fromkeys(STATE_ATTRS[:n], False)}
    assert [getattr(drive, getter)() for _, getter in ops[:n]] == [False] * n
    assert capsys.readouterr().out == ""

    cls = type(drive)
    assert cls.__bases__ == (object,) and cls.__module__ == name and cls.__name__ == name
    own = [k for k in vars(cls) if not k.startswith("__")]
    assert own == [op for op, _ in ops[:n]] + [getter for _, getter in ops[:n]]
    keyword = getattr(MODULES[name], name)(**dict(zip(PIN_ATTRS[:n], PINS)))
    assert vars(keyword) == vars(drive)


@pytest.mark.parametrize("name, n, op, c, tag", CHANNELS)
@pytest.mark.parametrize("state, level", LEVELS, ids=repr)
def test_switch_drives_high_only_for_states_equal_to_high(capsys, name, n, op, c, tag, state, level):
    drive = make(name, n)
    simboard.clear_calls()
    assert getattr(drive, op[0])(state) is None
    assert simboard.calls() == [call("GPIO.output", PINS[c], level)]
    assert simboard.pin(PINS[c]).level == level
    # The state attribute keeps the host's value; the getter says what the pin was driven to.
    assert getattr(drive, STATE_ATTRS[c]) is state
    assert getattr(drive, op[1])() is bool(level)
    assert capsys.readouterr().out == ""


@pytest.mark.parametrize("name, n, ops, tag", DRIVES)
def test_channels_are_independent(name, n, ops, tag):
    drive = make(name, n)
    for c in range(n):
        getattr(drive, ops[c][0])(True)
        getattr(drive, ops[c][0])(False)
        getattr(drive, ops[c][0])(c % 2 == 0)
    assert [simboard.pin(p).level for p in PINS[:n]] == [int(c % 2 == 0) for c in range(n)]
    assert [getattr(drive, getter)() for _, getter in ops[:n]] == [c % 2 == 0 for c in range(n)]
    assert [getattr(drive, s) for s in STATE_ATTRS[:n]] == [c % 2 == 0 for c in range(n)]


@pytest.mark.parametrize("name, n, op, c, tag", CHANNELS)
def test_failed_switch_prints_its_line_with_the_value_as_text_and_keeps_the_state(capsys, name, n, op, c, tag):
    drive = make(name, n)
    getattr(drive, op[0])(1)
    simboard.fail("GPIO.output", OSError("pin is busy"))
    assert getattr(drive, op[0])(0) is None
    assert capsys.readouterr().out == f"Error while turning {COLOURS[c]} led 0 {tag} pin is busy\n"
    assert getattr(drive, STATE_ATTRS[c]) == 1 and getattr(drive, op[1])() is True
    assert simboard.pin(PINS[c]).level == 1

    # The value goes in as its text; an error without text keeps the blank.
    simboard.fail("GPIO.output", ValueError(), times=len(TEXTS))
    for state, text in TEXTS:
        getattr(drive, op[0])(state)
        assert capsys.readouterr().out == f"Error while turning {COLOURS[c]} led {text} {tag} \n"

    for interrupt in (KeyboardInterrupt, SystemExit):
        simboard.fail("GPIO.output", interrupt)
        with pytest.raises(interrupt):
            getattr(drive, op[0])(0)
    assert capsys.readouterr().out == "" and getattr(drive, STATE_ATTRS[c]) == 1


@pytest.mark.parametrize("name, n, ops, tag", DRIVES)
def test_a_refused_first_pin_leaves_every_attribute_and_no_set_up(capsys, name, n, ops, tag):
    drive = make(name, n, pins=(40,) + PINS[1:])
    assert capsys.readouterr().out == f"Error while initializing a sensor {tag} The channel sent is invalid: 40\n"
    assert [c.name for c in simboard.calls()] == ["GPIO.setup"]
    assert vars(drive) == {**dict(zip(PIN_ATTRS[:n], (40,) + PINS[1:])), **dict.fromkeys(STATE_ATTRS[:n], False)}
    assert [getattr(drive, getter)() for _, getter in ops[:n]] == [False] * n
    assert all(simboard.pin(p).direction is None for p in PINS[1:n])

    # A channel that was never set up is refused by the library at its switch.
    for c in range(n):
        getattr(drive, ops[c][0])(True)
        reason = ("The channel sent is invalid: 40" if c == 0
                  else "The GPIO channel has not been set up as an OUTPUT")
        assert capsys.readouterr().out == f"Error while turning {COLOURS[c]} led True {tag} {reason}\n"
        assert getattr(drive, STATE_ATTRS[c]) is False and getattr(drive, ops[c][1])() is False


@pytest.mark.parametrize("name, n, ops, tag", DRIVES)
def test_a_refused_later_pin_keeps_the_earlier_set_up(capsys, name, n, ops, tag):
    simboard.fail("GPIO.setup", RuntimeError("pin claimed"), when=lambda c: c.args[0] == PINS[n - 1])
    drive = make(name, n)
    assert capsys.readouterr().out == f"Error while initializing a sensor {tag} pin claimed\n"
    assert [simboard.pin(p).direction for p in PINS[:n]] == [GPIO.OUT] * (n - 1) + [None]
    if n > 1:
        getattr(drive, ops[0][0])(1)
        assert simboard.pin(PINS[0]).level == 1 and capsys.readouterr().out == ""


@pytest.mark.parametrize("name, n, ops, tag", DRIVES)
@pytest.mark.parametrize("interrupt", [KeyboardInterrupt, SystemExit])
def test_interrupt_during_construction_reaches_the_host_without_a_line(capsys, name, n, ops, tag, interrupt):
    simboard.fail("GPIO.setup", interrupt)
    with pytest.raises(interrupt):
        make(name, n)
    assert capsys.readouterr().out == ""


@pytest.mark.parametrize("name, n, ops, tag", DRIVES)
def test_argument_errors_come_before_any_step(capsys, name, n, ops, tag):
    cls = getattr(MODULES[name], name)
    for args, kwargs in [(PINS[:n - 1], {}), (PINS[:n] + (5,), {}), (PINS[:n], {"pin": 4})]:
        with pytest.raises(TypeError):
            cls(*args, **kwargs)
    drive = cls(*PINS[:n])
    simboard.clear_calls()
    op, getter = ops[0]
    for call_ in (lambda: getattr(drive, op)(), lambda: getattr(drive, op)(1, 2),
                  lambda: getattr(drive, op)(level=1), lambda: getattr(drive, getter)(1)):
        with pytest.raises(TypeError):
            call_()
    getattr(drive, op)(state=1)
    assert [c.name for c in simboard.calls()] == ["GPIO.output"] and drive.red_state == 1
    assert capsys.readouterr().out == ""
