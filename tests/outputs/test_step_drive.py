"""The stepper driver: its constants and attributes, the pins it sets up, the
direction level and the pulse train of a rotation (read back from the board's
level history), the count and pin errors, and the host-writable half period."""

import pytest

import simboard
import RPi.GPIO as GPIO
from simboard import call

import StepDrive

PULSE, DIR, ENABLE = 20, 21, 0
Stepper = StepDrive.StepDrive


def pulses(levels):
    """The written levels of the pulse pin after its set-up."""
    return [entry.level for entry in levels]


def test_constants_attributes_and_set_up():
    stepper = Stepper(PULSE, DIR)
    assert (Stepper.CLOCKWISE, Stepper.COUNTER_CLOCKLWISE) == (1, 2)
    assert (stepper.CLOCKWISE, stepper.COUNTER_CLOCKLWISE) == (1, 2)
    assert vars(stepper) == {"pulse_pin": PULSE, "dir_pin": DIR, "enable_pin": None, "delay": 0.0000001}
    assert type(stepper.delay) is float
    assert simboard.calls() == [call("GPIO.setup", PULSE, GPIO.OUT), call("GPIO.setup", DIR, GPIO.OUT)]
    assert [k for k in vars(Stepper) if not k.startswith("__")] == [
        "CLOCKWISE", "COUNTER_CLOCKLWISE", "rotate_motor", "run"]
    assert Stepper.__bases__ == (object,)

    simboard.clear_calls()
    with_enable = Stepper(dir_pin=DIR, enable_pin=ENABLE, pulse_pin=PULSE)
    assert with_enable.enable_pin == 0
    assert simboard.calls() == [call("GPIO.setup", p, GPIO.OUT) for p in (PULSE, DIR, ENABLE)]
    with_enable.rotate_motor(2, 1)
    assert all(c.args[0] != ENABLE for c in simboard.calls("GPIO.output"))     # never driven


@pytest.mark.parametrize("direction, level", [
    (Stepper.CLOCKWISE, 0), (1, 0), (1.0, 0), (True, 0),
    (Stepper.COUNTER_CLOCKLWISE, 1), (0, 1), (None, 1), ("1", 1), ("clockwise", 1), (-1, 1)], ids=repr)
def test_rotation_sets_the_direction_then_gives_its_pulses(capsys, direction, level):
    stepper = Stepper(PULSE, DIR)
    simboard.clear_calls()
    simboard.clear_levels()
    assert stepper.rotate_motor(3, direction) is None
    assert simboard.calls("GPIO.output") == [call("GPIO.output", DIR, level)] + [
        call("GPIO.output", PULSE, v) for v in (1, 0) * 3]
    assert pulses(simboard.levels(PULSE)) == [1, 0] * 3 and simboard.pin(PULSE).level == 0
    assert pulses(simboard.levels(DIR)) == [level]
    assert capsys.readouterr().out == ""


def test_each_half_pulse_is_one_sleep_of_delay_looked_up_at_the_call(monkeypatch):
    stepper = Stepper(PULSE, DIR)
    slept = []
    monkeypatch.setattr(StepDrive, "sleep", lambda s: slept.append((s, simboard.pin(PULSE).level)))
    stepper.rotate_motor(2, 1)
    assert slept == [(0.0000001, 1), (0.0000001, 0)] * 2
    stepper.delay = 0.25
    slept.clear()
    stepper.run()
    assert slept == [(0.25, 1), (0.25, 0)]


def test_a_longer_delay_holds_each_level_at_least_that_long():
    stepper = Stepper(PULSE, DIR)
    stepper.delay = 0.001
    simboard.clear_levels()
    stepper.rotate_motor(4, 2)
    train = simboard.levels(PULSE)
    assert pulses(train) == [1, 0] * 4
    held = [b.time_ms - a.time_ms for a, b in zip(train, train[1:])]
    assert all(ms >= 1.0 for ms in held), held


@pytest.mark.parametrize("count", [0, -3])
def test_no_pulses_for_a_count_of_zero_or_below(capsys, count):
    stepper = Stepper(PULSE, DIR)
    simboard.clear_calls()
    stepper.rotate_motor(count, 2)
    assert simboard.calls() == [call("GPIO.output", DIR, 1)] and capsys.readouterr().out == ""


@pytest.mark.parametrize("count, error", [
    (2.5, "'float' object cannot be interpreted as an integer"),
    ("3", "'str' object cannot be interpreted as an integer"),
    (None, "'NoneType' object cannot be interpreted as an integer")])
def test_a_count_that_is_not_whole_sets_the_direction_and_prints_the_rotation_line(capsys, count, error):
    stepper = Stepper(PULSE, DIR)
    simboard.clear_calls()
    assert stepper.rotate_motor(count, 1) is None
    assert simboard.calls() == [call("GPIO.output", DIR, 0)]
    assert capsys.readouterr().out == f"Error while rotating StepperMotor {error}\n"


def test_a_failing_pulse_stops_the_rotation_where_it_stands(capsys):
    stepper = Stepper(PULSE, DIR)
    simboard.fail("GPIO.output", OSError(), when=lambda c: c.args == (PULSE, 0))
    stepper.rotate_motor(5, 1)
    assert capsys.readouterr().out == "Error while rotating StepperMotor \n"
    assert pulses(simboard.levels(PULSE))[1:] == [1] and simboard.pin(PULSE).level == 1
    assert simboard.pin(DIR).level == 0

    simboard.fail("GPIO.output", KeyboardInterrupt, when=lambda c: c.args == (PULSE, 0))
    with pytest.raises(KeyboardInterrupt):
        stepper.rotate_motor(5, 1)
    assert capsys.readouterr().out == ""


def test_run_gives_one_pulse_and_its_errors_reach_the_host(capsys):
    stepper = Stepper(PULSE, DIR)
    stepper.rotate_motor(0, 2)
    simboard.clear_calls()
    assert stepper.run() is None
    assert simboard.calls() == [call("GPIO.output", PULSE, 1), call("GPIO.output", PULSE, 0)]
    assert simboard.pin(DIR).level == 1

    stepper.pulse_pin = 40
    with pytest.raises(ValueError, match="The channel sent is invalid: 40"):
        stepper.run()
    assert capsys.readouterr().out == ""


def test_rotation_calls_the_objects_own_run():
    stepper = Stepper(PULSE, DIR)
    seen = []
    stepper.run = lambda: seen.append(len(seen))
    stepper.rotate_motor(3, 1)
    assert seen == [0, 1, 2]


def test_a_refused_direction_pin_leaves_all_attributes_and_the_pulse_pin_set_up(capsys):
    simboard.fail("GPIO.setup", RuntimeError("pin claimed"), when=lambda c: c.args[0] == DIR)
    stepper = Stepper(PULSE, DIR, ENABLE)
    assert capsys.readouterr().out == "Error while initializing a StepperMotor pin claimed\n"
    assert list(vars(stepper)) == ["pulse_pin", "dir_pin", "enable_pin", "delay"]
    assert [c.args[0] for c in simboard.calls("GPIO.setup")] == [PULSE, DIR]
    assert simboard.pin(PULSE).direction == GPIO.OUT and simboard.pin(ENABLE).direction is None

    stepper.rotate_motor(1, 1)
    assert capsys.readouterr().out == ("Error while rotating StepperMotor "
                                       "The GPIO channel has not been set up as an OUTPUT\n")


def test_interrupt_during_construction_and_argument_errors(capsys):
    simboard.fail("GPIO.setup", SystemExit)
    with pytest.raises(SystemExit):
        Stepper(PULSE, DIR)
    simboard.clear_calls()
    for args, kwargs in [((PULSE,), {}), ((PULSE, DIR, ENABLE, 1), {}), ((PULSE, DIR), {"enable": 3})]:
        with pytest.raises(TypeError):
            Stepper(*args, **kwargs)
    stepper = Stepper(PULSE, DIR)
    simboard.clear_calls()
    for args, kwargs in [((3,), {}), ((3, 1, 1), {}), ((3,), {"dir": 1})]:
        with pytest.raises(TypeError):
            stepper.rotate_motor(*args, **kwargs)
    with pytest.raises(TypeError):
        stepper.run(1)
    stepper.rotate_motor(direction=1, nb_pulses=1)
    assert len(simboard.calls("GPIO.output")) == 3 and capsys.readouterr().out == ""
