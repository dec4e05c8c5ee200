"""The PWM output and the passive buzzer, one table over both: the signal the
constructor starts, retuning it, the message lines with each tag, and the
three partial objects a failed construction can leave."""

import gc
import importlib

import pytest

import simboard
import RPi.GPIO as GPIO
from simboard import call

PIN = 12
DRIVES = [("PulseWidthDrive", "PwmOutputSensor"), ("ToneBuzzerDrive", "Ky006Sensor")]
MODULES = {name: importlib.import_module(name) for name, _ in DRIVES}
# The construction steps, and the attributes stored once each has run.
STEPS = [("GPIO.setup", []), ("GPIO.PWM", ["frequency"]), ("PWM.start", ["frequency", "pwm"])]


def cls(name):
    return getattr(MODULES[name], name)


@pytest.mark.parametrize("name, tag", DRIVES)
@pytest.mark.parametrize("args, kwargs, hertz", [((), {}, 500), ((1000,), {}, 1000), ((), {"frequency": 1000}, 1000),
                                                  ((440.5,), {}, 440.5)], ids=["default", "positional", "keyword", "float"])
def test_construction_starts_the_signal_at_half_duty(capsys, name, tag, args, kwargs, hertz):
    drive = cls(name)(PIN, *args, **kwargs)
    assert simboard.calls() == [call("GPIO.setup", PIN, GPIO.OUT), call("GPIO.PWM", PIN, hertz), call("PWM.start", 50)]
    assert list(vars(drive)) == ["frequency", "pwm"] and drive.frequency == hertz
    assert type(drive.frequency) is type(hertz)
    assert simboard.calls("PWM.start")[0].obj is drive.pwm
    assert simboard.pwm(PIN) == (hertz, 50, True)
    assert capsys.readouterr().out == ""
    c = cls(name)
    assert c.__bases__ == (object,) and [k for k in vars(c) if not k.startswith("__")] == ["set_frequency"]


@pytest.mark.parametrize("name, tag", DRIVES)
def test_set_frequency_retunes_the_running_signal_and_the_attribute_follows(capsys, name, tag):
    drive = cls(name)(PIN)
    simboard.clear_calls()
    assert drive.set_frequency(2000) is None
    assert simboard.calls() == [call("PWM.ChangeFrequency", 2000)]
    assert simboard.pwm(PIN) == (2000, 50, True) and drive.frequency == 2000

    # A frequency the library refuses changes neither the signal nor the attribute.
    drive.set_frequency(-5)
    assert capsys.readouterr().out == (f"Error while changing the frequency {tag} "
                                       "frequency must be greater than 0.0\n")
    assert simboard.pwm(PIN) == (2000, 50, True) and drive.frequency == 2000

    for interrupt in (KeyboardInterrupt, SystemExit):
        simboard.fail("PWM.ChangeFrequency", interrupt)
        with pytest.raises(interrupt):
            drive.set_frequency(100)
    assert capsys.readouterr().out == "" and drive.frequency == 2000


@pytest.mark.parametrize("name, tag", DRIVES)
@pytest.mark.parametrize("failing", range(len(STEPS)), ids=[s for s, _ in STEPS])
def test_a_failed_step_leaves_a_partial_object(capsys, name, tag, failing):
    simboard.fail(STEPS[failing][0], RuntimeError("no PWM here"))
    drive = cls(name)(PIN)
    assert capsys.readouterr().out == f"Error while initializing a sensor {tag} no PWM here\n"
    assert [c.name for c in simboard.calls()] == [s for s, _ in STEPS[:failing + 1]]
    assert list(vars(drive)) == STEPS[failing][1]

    drive.set_frequency(1000)
    if "pwm" in vars(drive):
        assert capsys.readouterr().out == "" and drive.frequency == 1000
    else:
        assert capsys.readouterr().out == (f"Error while changing the frequency {tag} "
                                           f"'{name}' object has no attribute 'pwm'\n")
        assert "frequency" not in vars(drive) or drive.frequency == 500


@pytest.mark.parametrize("name, tag", DRIVES)
def test_the_signal_runs_while_its_driver_lives(name, tag):
    # The driver holds the library's PWM object and nothing else does: a host
    # that drops the driver drops the signal, which the library then stops.
    def start():
        drive = cls(name)(PIN, 300)
        assert simboard.pwm(PIN) == (300, 50, True)
        return drive

    kept = start()
    gc.collect()
    assert simboard.pwm(PIN) == (300, 50, True)
    del kept
    gc.collect()
    assert simboard.pwm(PIN) is None


@pytest.mark.parametrize("name, tag", DRIVES)
def test_interrupt_during_construction_reaches_the_host(capsys, name, tag):
    for step, _ in STEPS:
        simboard.fail(step, KeyboardInterrupt)
        with pytest.raises(KeyboardInterrupt):
            cls(name)(PIN)
    assert capsys.readouterr().out == ""


@pytest.mark.parametrize("name, tag", DRIVES)
def test_argument_errors_come_before_any_step(name, tag):
    for args, kwargs in [((), {}), ((PIN, 500, 50), {}), ((PIN,), {"hz": 500}), ((PIN, 500), {"frequency": 9})]:
        with pytest.raises(TypeError):
            cls(name)(*args, **kwargs)
    drive = cls(name)(pin_number=PIN, frequency=700)
    simboard.clear_calls()
    for args in [(), (1, 2)]:
        with pytest.raises(TypeError):
            drive.set_frequency(*args)
    assert simboard.calls() == [] and simboard.pwm(PIN) == (700, 50, True)
