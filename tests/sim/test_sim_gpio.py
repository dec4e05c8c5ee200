import gc

import pytest

import simboard
import RPi.GPIO as GPIO


def test_deliverable_import_forms_and_constants():
    import adafruit_ads1x15.ads1115 as ADS
    from adafruit_ads1x15.analog_in import AnalogIn

    assert AnalogIn.__module__ == "adafruit_ads1x15.analog_in"
    assert (ADS.P0, ADS.P1, ADS.P2, ADS.P3) == (0, 1, 2, 3)
    assert (GPIO.LOW, GPIO.HIGH) == (0, 1)
    assert GPIO.HIGH == True and GPIO.LOW == False  # noqa: E712  (hosts compare flags)
    # A value handed to the wrong parameter must not pass by accident.
    others = [GPIO.BCM, GPIO.BOARD, GPIO.PUD_OFF, GPIO.PUD_UP, GPIO.PUD_DOWN,
              GPIO.RISING, GPIO.FALLING, GPIO.BOTH]
    assert len(set(others)) == len(others)
    assert not set(others) & {GPIO.IN, GPIO.OUT}


def test_setmode_keeps_the_first_mode():
    GPIO.setmode(GPIO.BCM)  # the same mode again is fine
    with pytest.raises(ValueError):
        GPIO.setmode(GPIO.BOARD)
    with pytest.raises(ValueError):
        GPIO.setmode(99)
    assert GPIO.getmode() == GPIO.BCM == simboard.mode()


def test_pin_calls_need_a_numbering_mode():
    simboard.reset(keep_mode=False)
    with pytest.raises(RuntimeError):
        GPIO.setup(17, GPIO.IN)
    GPIO.cleanup(17)  # nothing set up, nothing to release
    GPIO.setmode(GPIO.BOARD)
    GPIO.setup(11, GPIO.IN)  # header pin 11 carries a GPIO
    with pytest.raises(ValueError):
        GPIO.setup(1, GPIO.IN)  # header pin 1 is 3.3 V


def _input(pin, **kw):
    GPIO.setup(pin, GPIO.IN, **kw)


def _output(pin, **kw):
    GPIO.setup(pin, GPIO.OUT, **kw)


REFUSALS = [
    ("channel out of range", lambda: GPIO.setup(28, GPIO.IN), ValueError),
    ("negative channel", lambda: GPIO.input(-1), ValueError),
    ("channel not an int", lambda: GPIO.setup("17", GPIO.IN), ValueError),
    ("bad direction", lambda: GPIO.setup(17, 5), ValueError),
    ("bad pull", lambda: GPIO.setup(17, GPIO.IN, pull_up_down=1), ValueError),
    ("pull on output", lambda: GPIO.setup(17, GPIO.OUT, pull_up_down=GPIO.PUD_UP), ValueError),
    ("initial on input", lambda: GPIO.setup(17, GPIO.IN, initial=GPIO.HIGH), ValueError),
    ("bad initial", lambda: GPIO.setup(17, GPIO.OUT, initial=2), ValueError),
    ("input before setup", lambda: GPIO.input(17), RuntimeError),
    ("output before setup", lambda: GPIO.output(17, 1), RuntimeError),
    ("output on input", lambda: (_input(17), GPIO.output(17, 1)), RuntimeError),
    ("output level 2", lambda: (_output(17), GPIO.output(17, 2)), ValueError),
    ("detect before setup",
     lambda: GPIO.add_event_detect(17, GPIO.RISING), RuntimeError),
    ("detect on output",
     lambda: (_output(17), GPIO.add_event_detect(17, GPIO.RISING)), RuntimeError),
    ("detect twice",
     lambda: (_input(17), GPIO.add_event_detect(17, GPIO.RISING),
              GPIO.add_event_detect(17, GPIO.FALLING)), RuntimeError),
    ("bad edge", lambda: (_input(17), GPIO.add_event_detect(17, GPIO.PUD_UP)), ValueError),
    ("bad channel for detect", lambda: GPIO.add_event_detect(40, GPIO.RISING), ValueError),
    ("callback not callable",
     lambda: (_input(17), GPIO.add_event_detect(17, GPIO.RISING, callback=5)), TypeError),
    ("negative bouncetime",
     lambda: (_input(17), GPIO.add_event_detect(17, GPIO.RISING, bouncetime=-1)), ValueError),
    ("extra callback without detection",
     lambda: (_input(17), GPIO.add_event_callback(17, print)), RuntimeError),
    ("PWM on input", lambda: (_input(18), GPIO.PWM(18, 500)), RuntimeError),
    ("PWM frequency 0", lambda: (_output(18), GPIO.PWM(18, 0)), ValueError),
    ("duty cycle above 100",
     lambda: (_output(18), GPIO.PWM(18, 500).start(101)), ValueError),
    ("new frequency negative",
     lambda: (_output(18), GPIO.PWM(18, 500).ChangeFrequency(-5)), ValueError),
]


@pytest.mark.parametrize("action,error", [r[1:] for r in REFUSALS], ids=[r[0] for r in REFUSALS])
def test_refusals_are_ordinary_errors(action, error):
    with pytest.raises(error):
        action()


def test_refused_detection_leaves_the_first_one(recorder):
    _input(17)
    GPIO.add_event_detect(17, GPIO.RISING, callback=recorder, bouncetime=50)
    with pytest.raises(RuntimeError):
        GPIO.add_event_detect(17, GPIO.FALLING, callback=print)
    state = simboard.pin(17)
    assert (state.edge, state.bouncetime, state.callbacks) == (GPIO.RISING, 50, (recorder,))


@pytest.mark.parametrize("setup_kw,driven,expected", [
    ({}, None, 0),
    ({"pull_up_down": GPIO.PUD_UP}, None, 1),
    ({"pull_up_down": GPIO.PUD_DOWN}, None, 0),
    ({"pull_up_down": GPIO.PUD_OFF}, None, 0),
    ({"pull_up_down": GPIO.PUD_UP}, 0, 0),
    ({"pull_up_down": GPIO.PUD_DOWN}, 1, 1),
    ({"pull_up_down": GPIO.PUD_DOWN}, True, 1),
])
def test_input_reads_drive_else_pull(setup_kw, driven, expected):
    GPIO.setup(17, GPIO.IN, **setup_kw)
    simboard.set_level(17, driven)
    level = GPIO.input(17)
    assert level == expected and type(level) is int


def test_released_input_falls_back_to_its_pull():
    GPIO.setup(17, GPIO.IN, pull_up_down=GPIO.PUD_UP)
    simboard.set_level(17, 0)
    simboard.set_level(17, None)
    assert GPIO.input(17) == 1


@pytest.mark.parametrize("driven_before,setup_kw,expected", [
    (None, {}, 0),
    (1, {}, 1),                       # no initial: the pin keeps its level
    (1, {"initial": GPIO.LOW}, 0),
    (None, {"initial": GPIO.HIGH}, 1),
    (None, {"initial": True}, 1),
])
def test_output_setup_level(driven_before, setup_kw, expected):
    simboard.set_level(17, driven_before)
    GPIO.setup(17, GPIO.OUT, **setup_kw)
    state = simboard.pin(17)
    assert (state.direction, state.level) == (GPIO.OUT, expected)
    assert GPIO.input(17) == expected


def test_output_drives_pins_alone_or_in_lists():
    GPIO.setup([17, 18, 27], GPIO.OUT, initial=GPIO.LOW)
    GPIO.output(17, True)
    GPIO.output([18, 27], [GPIO.HIGH, GPIO.LOW])
    assert [simboard.pin(p).level for p in (17, 18, 27)] == [1, 1, 0]
    GPIO.output([17, 18], 0)
    assert [simboard.pin(p).level for p in (17, 18)] == [0, 0]


def test_refused_output_list_changes_no_pin():
    GPIO.setup(17, GPIO.OUT, initial=GPIO.LOW)
    GPIO.setup(18, GPIO.IN)
    with pytest.raises(RuntimeError):
        GPIO.output([17, 18], 1)
    assert simboard.pin(17).level == 0


def test_cleanup_one_pin_releases_it_and_its_detection(recorder):
    GPIO.setup(17, GPIO.IN, pull_up_down=GPIO.PUD_UP)
    GPIO.add_event_detect(17, GPIO.FALLING, callback=recorder)
    GPIO.setup(18, GPIO.OUT)
    GPIO.cleanup(17)
    assert simboard.pin(17).direction is None and simboard.pin(17).edge is None
    assert simboard.pin(18).direction == GPIO.OUT
    with pytest.raises(RuntimeError):
        GPIO.input(17)
    # Set up again, it takes a new detection.
    GPIO.setup(17, GPIO.IN)
    GPIO.add_event_detect(17, GPIO.FALLING, callback=recorder)


def test_cleanup_all_releases_every_pin_and_the_mode():
    GPIO.setup(17, GPIO.IN)
    GPIO.setup(18, GPIO.OUT)
    pwm = GPIO.PWM(18, 100)
    pwm.start(10)
    GPIO.cleanup()
    assert simboard.mode() is None
    assert simboard.pin(17).direction is None and simboard.pin(18).direction is None
    assert simboard.pwm(18) is None
    GPIO.setmode(GPIO.BOARD)  # another mode may now be chosen


def test_pwm_state_follows_its_calls():
    GPIO.setup(18, GPIO.OUT)
    pwm = GPIO.PWM(18, 500)
    assert simboard.pwm(18) == (500, None, False)
    pwm.start(50)
    pwm.ChangeFrequency(2000)
    assert simboard.pwm(18) == simboard.PwmState(2000, 50, True)
    pwm.ChangeDutyCycle(12.5)
    pwm.stop()
    assert simboard.pwm(18) == (2000, 12.5, False)
    assert simboard.pwm(17) is None


def test_one_running_pwm_per_pin():
    GPIO.setup(18, GPIO.OUT)
    first = GPIO.PWM(18, 500)
    first.start(50)
    with pytest.raises(RuntimeError):
        GPIO.PWM(18, 1000)
    first.stop()
    second = GPIO.PWM(18, 1000)
    second.start(20)
    assert simboard.pwm(18) == (1000, 20, True)
    del first, second
    gc.collect()
    assert simboard.pwm(18) is None  # a dropped object holds the pin no longer
    GPIO.PWM(18, 300)
