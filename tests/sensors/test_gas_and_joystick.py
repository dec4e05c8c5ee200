"""The gas sensor with its limit pin and the joystick: construction order,
the partial objects a failing step leaves, and the shared input operations."""

import threading

import pytest

import simboard
import board
import RPi.GPIO as GPIO
from simboard import call

import AirQualityProbe
import JoystickProbe

PIN = 22
CHAN0, LIMIT = "_AirQualityProbe__chan0", "_AirQualityProbe__limit_pin_number"


# ---- Gas sensor ------------------------------------------------------------------

@pytest.mark.parametrize("pull, given", [(None, GPIO.PUD_OFF), (0, GPIO.PUD_OFF), (False, GPIO.PUD_OFF),
                                         ("", GPIO.PUD_OFF), (GPIO.PUD_UP, GPIO.PUD_UP),
                                         (GPIO.PUD_DOWN, GPIO.PUD_DOWN)])
def test_gas_construction_releases_the_pin_opens_the_converter_then_sets_up_the_pin(capsys, pull, given):
    probe = AirQualityProbe.AirQualityProbe(PIN, pull, 1)
    (ads,) = simboard.converters()
    assert simboard.calls() == [
        call("GPIO.cleanup", PIN), call("busio.I2C", board.SCL, board.SDA), call("ADS1115", ads.i2c_device),
        call("AnalogIn", ads, 1), call("GPIO.setup", PIN, GPIO.IN, pull_up_down=given),
        call("GPIO.remove_event_detect", PIN)]
    assert list(vars(probe)) == [CHAN0, LIMIT] and vars(probe)[LIMIT] == PIN
    assert simboard.pin(PIN)[:2] == (GPIO.IN, given)
    assert capsys.readouterr().out == ""


def test_gas_probe_reads_and_hands_edges_to_the_library(capsys, make_recorder):
    probe = AirQualityProbe.AirQualityProbe(PIN, GPIO.PUD_DOWN, 2)
    simboard.queue_voltage(2, 0.4, 2.9)
    assert (probe.read_voltage(), probe.read_voltage()) == (0.4, 2.9)
    recorder = make_recorder()
    assert probe.add_event_listener(GPIO.RISING, 100, recorder) is None
    assert simboard.calls("GPIO.add_event_detect") == [
        call("GPIO.add_event_detect", PIN, GPIO.RISING, callback=recorder, bouncetime=100)]
    assert probe.is_limit_reached() == 0
    simboard.set_level(PIN, 1)
    assert simboard.wait_idle() and probe.is_limit_reached() == 1
    assert recorder.channels == [PIN] and recorder.threads[0].name == "GPIO-events"
    assert recorder.threads[0] is not threading.main_thread()


def test_gas_probe_without_a_converter_leaves_its_pin_alone(capsys):
    simboard.fail("ADS1115", OSError("No I2C device at address: 0x48"))
    probe = AirQualityProbe.AirQualityProbe(PIN, GPIO.PUD_UP, 0)
    assert capsys.readouterr().out == "Error while initializing a sensor GasSensor No I2C device at address: 0x48\n"
    assert vars(probe) == {} and simboard.calls("GPIO.setup") == []
    assert (probe.is_limit_reached(), probe.read_voltage()) == (-1, -1)
    assert capsys.readouterr().out == ""
    probe.add_event_listener(GPIO.BOTH, 0, print)
    assert capsys.readouterr().out == ("Error while adding event detection GasSensor "
                                       f"'AirQualityProbe' object has no attribute '{LIMIT}'\n")


def test_gas_probe_with_a_refused_pin_still_reads_volts(capsys):
    simboard.fail("GPIO.setup", ValueError("Invalid value for pull_up_down"))
    probe = AirQualityProbe.AirQualityProbe(PIN, GPIO.PUD_UP, 0)
    assert capsys.readouterr().out == "Error while initializing a sensor GasSensor Invalid value for pull_up_down\n"
    assert list(vars(probe)) == [CHAN0] and simboard.calls("GPIO.remove_event_detect") == []
    simboard.set_voltage(0, 1.1)
    assert (probe.read_voltage(), probe.is_limit_reached()) == (1.1, -1)


def test_gas_probe_without_a_pin_releases_no_other_pin(capsys):
    # cleanup(None) is the library's "every pin": the other devices' pins and the
    # numbering mode must survive a refused construction.
    other = JoystickProbe.JoystickProbe(5, GPIO.PUD_UP, 0, 1)
    simboard.clear_calls()
    probe = AirQualityProbe.AirQualityProbe(None, GPIO.PUD_UP, 0)
    out = capsys.readouterr().out
    assert out.startswith("Error while initializing a sensor GasSensor ") and out.count("\n") == 1
    assert simboard.calls("GPIO.cleanup") == [] and list(vars(probe)) == [CHAN0]
    assert simboard.mode() == GPIO.BCM and simboard.pin(5)[:2] == (GPIO.IN, GPIO.PUD_UP)
    assert other.read_button() == 1
    assert AirQualityProbe.AirQualityProbe(PIN, GPIO.PUD_UP, 0).is_limit_reached() == 1


def test_an_earlier_edge_detection_on_the_pin_is_gone(make_recorder):
    earlier = make_recorder()
    first = AirQualityProbe.AirQualityProbe(PIN, GPIO.PUD_DOWN, 0)
    first.add_event_listener(GPIO.BOTH, 0, earlier)
    AirQualityProbe.AirQualityProbe(PIN, GPIO.PUD_DOWN, 0)
    assert simboard.pin(PIN).edge is None
    simboard.set_level(PIN, 1)
    assert simboard.wait_idle() and earlier.channels == []


# ---- Joystick --------------------------------------------------------------------

def joystick(pull=GPIO.PUD_UP):
    return JoystickProbe.JoystickProbe(PIN, pull, 0, 1)


def test_joystick_construction_and_the_shared_converter(capsys):
    stick, other = joystick(), joystick()
    first, second = simboard.converters()
    assert [c.name for c in simboard.calls()] == ["GPIO.setup", "busio.I2C", "ADS1115", "AnalogIn", "AnalogIn"] * 2
    assert simboard.calls("GPIO.setup")[0] == call("GPIO.setup", PIN, GPIO.IN, pull_up_down=GPIO.PUD_UP)
    assert list(vars(stick)) == ["pin_number", "chan0", "chan1"]
    assert stick.chan0.ads is stick.chan1.ads is first and other.chan0.ads is second
    assert (stick.chan0.channel, stick.chan1.channel) == (0, 1)
    assert first.i2c_device is not second.i2c_device
    assert capsys.readouterr().out == ""


def test_joystick_reads_axes_and_button_unchanged():
    stick = joystick()
    simboard.set_voltage(0, 0.25)
    simboard.set_voltage(1, 3.1)
    simboard.set_level(PIN, 0)
    assert (stick.read_x_axis(), stick.read_y_axis(), stick.read_button()) == (0.25, 3.1, 0)
    assert type(stick.read_button()) is int


@pytest.mark.parametrize("failing, when, attrs, working", [
    ("GPIO.setup", None, [], []),
    ("ADS1115", None, ["pin_number"], ["read_button"]),
    ("busio.I2C", None, ["pin_number"], ["read_button"]),
    ("AnalogIn", lambda c: c.args[1] == 1, ["pin_number", "chan0"], ["read_button", "read_x_axis"]),
])
def test_joystick_partial_objects(capsys, failing, when, attrs, working):
    simboard.fail(failing, OSError("refused"), when=when)
    stick = joystick()
    assert capsys.readouterr().out == "Error while initializing a sensor Ky023Sensor refused\n"
    assert list(vars(stick)) == attrs
    simboard.set_level(PIN, 1)
    simboard.set_voltage(0, 1.0)
    for read in ("read_x_axis", "read_y_axis", "read_button"):
        assert (getattr(stick, read)() != -1) == (read in working), read
    stick.add_event_listener(GPIO.BOTH, 0, print)
    listener_line = capsys.readouterr().out
    assert (listener_line == "") == ("pin_number" in attrs)
    if listener_line:
        assert listener_line.startswith("Error while adding event detection Ky023Sensor ")


def test_joystick_refused_edge_detection(capsys):
    stick = joystick()
    simboard.fail("GPIO.add_event_detect", RuntimeError("Failed to add edge detection"))
    assert stick.add_event_listener(GPIO.FALLING, 20, print) is None
    assert capsys.readouterr().out == "Error while adding event detection Ky023Sensor Failed to add edge detection\n"
    assert list(vars(stick)) == ["pin_number", "chan0", "chan1"]
