import time

import pytest

import simboard
import RPi.GPIO as GPIO
from simboard import call


def handler(channel):
    pass


def test_log_keeps_each_call_form():
    GPIO.setup(17, GPIO.IN, pull_up_down=GPIO.PUD_UP)
    GPIO.setup(18, GPIO.IN, GPIO.PUD_DOWN)
    GPIO.add_event_detect(17, GPIO.RISING, callback=handler, bouncetime=200)
    GPIO.add_event_detect(18, GPIO.FALLING, handler, 200)
    GPIO.input(17)
    assert simboard.calls() == [
        call("GPIO.setup", 17, GPIO.IN, pull_up_down=GPIO.PUD_UP),
        call("GPIO.setup", 18, GPIO.IN, GPIO.PUD_DOWN),
        call("GPIO.add_event_detect", 17, GPIO.RISING, callback=handler, bouncetime=200),
        call("GPIO.add_event_detect", 18, GPIO.FALLING, handler, 200),
        call("GPIO.input", 17),
    ]
    # The same values in another form are another call.
    keyword, positional = simboard.calls("GPIO.add_event_detect")
    assert keyword != call("GPIO.add_event_detect", 17, GPIO.RISING, handler, 200)
    assert repr(keyword) == ("GPIO.add_event_detect(17, 31, callback=%r, bouncetime=200)"
                             % (handler,))


def test_log_names_methods_and_keeps_their_object():
    GPIO.setup(18, GPIO.OUT)
    pwm = GPIO.PWM(18, 500)
    pwm.start(50)
    pwm.ChangeFrequency(frequency=2000)
    assert simboard.calls("PWM.") == [call("PWM.start", 50),
                                      call("PWM.ChangeFrequency", frequency=2000)]
    assert all(c.obj is pwm for c in simboard.calls("PWM."))
    assert simboard.calls("GPIO.PWM") == [call("GPIO.PWM", 18, 500)]


def test_refused_and_malformed_calls_are_logged_too():
    with pytest.raises(RuntimeError):
        GPIO.input(17)
    with pytest.raises(TypeError):
        GPIO.setup(17, GPIO.IN, pullupdown=GPIO.PUD_UP)
    assert simboard.calls() == [call("GPIO.input", 17),
                                call("GPIO.setup", 17, GPIO.IN, pullupdown=GPIO.PUD_UP)]


@pytest.mark.parametrize("times,outcomes", [
    (1, [True, False, False]),
    (2, [True, True, False]),
    (None, [True, True, True]),
])
def test_fail_times(times, outcomes):
    GPIO.setup(17, GPIO.IN)
    simboard.fail("GPIO.input", OSError("pin gone"), times=times)
    got = []
    for _ in outcomes:
        try:
            GPIO.input(17)
            got.append(False)
        except OSError as exc:
            assert str(exc) == "pin gone"
            got.append(True)
    assert got == outcomes
    assert len(simboard.calls("GPIO.input")) == len(outcomes)


def test_injected_interrupt_and_exception_class():
    GPIO.setup(17, GPIO.IN)
    simboard.fail("GPIO.input", KeyboardInterrupt())
    with pytest.raises(KeyboardInterrupt):
        GPIO.input(17)
    simboard.fail("GPIO.input", RuntimeError)
    with pytest.raises(RuntimeError):
        GPIO.input(17)
    assert GPIO.input(17) == 0


def test_failing_call_changes_nothing():
    simboard.fail("GPIO.setup", RuntimeError("refused"))
    with pytest.raises(RuntimeError, match="refused"):
        GPIO.setup(17, GPIO.IN)
    assert simboard.pin(17).direction is None


def test_fail_only_matching_calls():
    simboard.fail("GPIO.setup", RuntimeError("dir pin"), when=lambda c: c.args[:1] == (18,))
    GPIO.setup(17, GPIO.OUT)
    with pytest.raises(RuntimeError, match="dir pin"):
        GPIO.setup(18, GPIO.OUT)
    GPIO.setup(18, GPIO.OUT)  # the one failure was used up


def test_fail_rules_for_one_name_apply_in_order():
    GPIO.setup(17, GPIO.IN)
    simboard.fail("GPIO.input", OSError("first"))
    simboard.fail("GPIO.input", ValueError("second"))
    with pytest.raises(OSError):
        GPIO.input(17)
    with pytest.raises(ValueError):
        GPIO.input(17)


def test_clear_failures():
    GPIO.setup(17, GPIO.IN)
    simboard.fail("GPIO.input", OSError(), times=None)
    simboard.fail("GPIO.setup", OSError(), times=None)
    simboard.clear_failures("GPIO.input")
    assert GPIO.input(17) == 0
    with pytest.raises(OSError):
        GPIO.setup(17, GPIO.IN)
    simboard.clear_failures()
    GPIO.setup(17, GPIO.IN)


@pytest.mark.parametrize("args,error", [
    (("GPIO.inptu", OSError()), ValueError),
    (("GPIO.input", "boom"), TypeError),
    (("GPIO.input", OSError(), 0), ValueError),
])
def test_fail_refuses_mistakes(args, error):
    with pytest.raises(error):
        simboard.fail(*args)


def test_reset_forgets_everything_but_the_mode(recorder):
    simboard.freeze_clock(5.0)
    GPIO.setup(17, GPIO.IN)
    GPIO.add_event_detect(17, GPIO.RISING, callback=recorder)
    simboard.set_level(17, 1)
    GPIO.setup(18, GPIO.OUT, initial=GPIO.HIGH)
    simboard.fail("GPIO.output", OSError(), times=None)
    simboard.set_voltage(0, 1.0)
    simboard.wait_idle(2)

    simboard.reset()

    assert simboard.mode() == GPIO.BCM
    assert simboard.calls() == []
    assert simboard.pin(17) == (None, GPIO.PUD_OFF, 0, None, None, ())
    assert simboard.pin(18).direction is None
    assert simboard.converters() == [] and simboard.callback_errors() == []
    before = simboard.clock_ms()
    time.sleep(0.01)
    assert simboard.clock_ms() > before  # back on wall time
    GPIO.setup(18, GPIO.OUT)
    GPIO.output(18, 1)  # the failure is gone

    simboard.reset(keep_mode=False)
    assert simboard.mode() is None


def test_clock_freezes_and_advances():
    simboard.freeze_clock(100.0)
    assert simboard.clock_ms() == 100.0
    simboard.advance(25)
    assert simboard.clock_ms() == 125.0
    with pytest.raises(ValueError):
        simboard.advance(-1)
