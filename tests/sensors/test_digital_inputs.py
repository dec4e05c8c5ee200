"""Levels of GPIO input pins as the probes report them."""

import pytest

import simboard
import RPi.GPIO as GPIO
from simboard import call

import EarthWetnessProbe
import LevelThresholdProbe
import LineTrackProbe
import LogicLevelProbe
import ObstacleProbe

PIN = 17


def digital(module, pull=GPIO.PUD_DOWN):
    return getattr(module, module.__name__)(PIN, pull)


def limit(module, pull=GPIO.PUD_DOWN):
    return getattr(module, module.__name__)(PIN, pull, 0)


LEVEL_READS = [
    pytest.param(lambda pull: digital(LogicLevelProbe, pull), "read_raw_input_signal", id="LogicLevelProbe"),
    pytest.param(lambda pull: digital(ObstacleProbe, pull), "read_raw_input_signal", id="ObstacleProbe"),
    pytest.param(lambda pull: limit(LevelThresholdProbe, pull), "is_limit_reached", id="LevelThresholdProbe"),
    pytest.param(lambda pull: limit(EarthWetnessProbe, pull), "is_limit_reached", id="EarthWetnessProbe"),
]


@pytest.mark.parametrize("make, read", LEVEL_READS)
def test_level_read_returns_the_library_level_unchanged(make, read):
    probe = make(GPIO.PUD_UP)
    assert getattr(probe, read)() == 1          # undriven, the pull-up holds it high
    for level in (0, 1, 0):
        simboard.set_level(PIN, level)
        result = getattr(probe, read)()
        assert result == level and type(result) is int
    assert simboard.calls("GPIO.input") == [call("GPIO.input", PIN)] * 4


@pytest.mark.parametrize("module", [ObstacleProbe, LineTrackProbe])
def test_obstacle_flag_is_the_level_as_a_truth_value_and_minus_one_on_failure(module):
    probe = digital(module)
    simboard.set_level(PIN, 1)
    assert probe.is_obstacle_found() is True
    simboard.set_level(PIN, 0)
    assert probe.is_obstacle_found() is False
    simboard.fail("GPIO.input", RuntimeError("You must setup() the GPIO channel first"))
    failed = probe.is_obstacle_found()
    assert failed == -1 and failed is not False and type(failed) is int


def test_each_object_on_one_pin_sets_it_up_again_with_its_own_pull():
    first = digital(LogicLevelProbe, GPIO.PUD_UP)
    second = digital(LogicLevelProbe, GPIO.PUD_DOWN)
    assert simboard.calls("GPIO.setup") == [
        call("GPIO.setup", PIN, GPIO.IN, pull_up_down=GPIO.PUD_UP),
        call("GPIO.setup", PIN, GPIO.IN, pull_up_down=GPIO.PUD_DOWN),
    ]
    # The pin follows the last set-up, whichever object reads it.
    assert first.read_raw_input_signal() == second.read_raw_input_signal() == 0


def test_second_listener_on_a_pin_goes_to_the_library_like_the_first(capsys, make_recorder):
    probe = digital(LogicLevelProbe)
    first, second = make_recorder(), make_recorder()
    probe.add_event_listener(GPIO.RISING, 0, first)
    probe.add_event_listener(GPIO.BOTH, 10, second)
    assert simboard.calls("GPIO.add_event_detect") == [
        call("GPIO.add_event_detect", PIN, GPIO.RISING, callback=first, bouncetime=0),
        call("GPIO.add_event_detect", PIN, GPIO.BOTH, callback=second, bouncetime=10),
    ]
    # The library refuses a second detection on the pin; the first stays in force.
    assert capsys.readouterr().out.startswith("Error while adding event detection DigitalInputSensor Conflicting")
    simboard.set_level(PIN, 1)
    assert simboard.wait_idle()
    assert first.channels == [PIN] and second.channels == []


def test_the_library_is_looked_up_when_called(monkeypatch):
    """A host that replaces the module's GPIO gets its own library called."""
    seen = []

    class Library:
        IN = "in"

        def setup(self, *args, **kwargs):
            seen.append(("setup", args, kwargs))

        def input(self, pin):
            seen.append(("input", (pin,), {}))
            return 1

    probe = digital(LogicLevelProbe)
    monkeypatch.setattr(LogicLevelProbe, "GPIO", Library())
    again = digital(LogicLevelProbe, "pull")
    assert probe.read_raw_input_signal() == again.read_raw_input_signal() == 1
    assert seen == [("setup", (PIN, "in"), {"pull_up_down": "pull"}), ("input", (PIN,), {}), ("input", (PIN,), {})]
