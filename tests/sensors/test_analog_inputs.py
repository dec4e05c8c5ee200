"""Volts of converter inputs: each read is a new conversion, and each object
has a converter of its own."""

import pytest

import simboard
import RPi.GPIO as GPIO

import EarthWetnessProbe
import LevelThresholdProbe
import LiquidDepthProbe
import PhotoresistorProbe
import VoltageProbe


VOLTS_READS = [
    pytest.param(lambda ch: VoltageProbe.VoltageProbe(ch), "read_raw_input_signal", id="VoltageProbe"),
    pytest.param(lambda ch: LiquidDepthProbe.LiquidDepthProbe(17, ch), "read_input", id="LiquidDepthProbe"),
    pytest.param(lambda ch: LevelThresholdProbe.LevelThresholdProbe(17, GPIO.PUD_OFF, ch), "read_input",
                 id="LevelThresholdProbe"),
    pytest.param(lambda ch: EarthWetnessProbe.EarthWetnessProbe(17, GPIO.PUD_OFF, ch), "read_voltage",
                 id="EarthWetnessProbe"),
    pytest.param(lambda ch: PhotoresistorProbe.PhotoresistorProbe(ch), "read_raw_input_signal",
                 id="PhotoresistorProbe"),
]


@pytest.mark.parametrize("make, read", VOLTS_READS)
def test_each_read_is_a_new_conversion_returned_unchanged(make, read):
    probe = make(2)
    simboard.queue_voltage(2, 0.5, 0.75)
    simboard.set_voltage(2, 4.5)                # above the 3.3 V supply: not clamped
    results = [getattr(probe, read)() for _ in range(4)]
    assert results == [0.5, 0.75, 4.5, 4.5] and all(type(v) is float for v in results)
    assert len(simboard.calls("AnalogIn.voltage")) == 4


def test_objects_open_their_own_converters_and_read_their_own_inputs():
    a, b, same = VoltageProbe.VoltageProbe(0), VoltageProbe.VoltageProbe(1), VoltageProbe.VoltageProbe(1)
    conv_a, conv_b, conv_same = simboard.converters()
    assert len({id(conv_a.i2c_device), id(conv_b.i2c_device), id(conv_same.i2c_device)}) == 3
    simboard.set_voltage(0, 0.25)
    simboard.set_voltage(1, 2.5)
    simboard.set_voltage(1, 3.0, ads=conv_same)
    assert (a.read_raw_input_signal(), b.read_raw_input_signal(), same.read_raw_input_signal()) == (0.25, 2.5, 3.0)


def test_one_object_failing_to_open_leaves_the_others_alone(capsys):
    good = VoltageProbe.VoltageProbe(0)
    simboard.fail("ADS1115", OSError("No I2C device at address: 0x48"))
    bad = VoltageProbe.VoltageProbe(0)
    simboard.set_voltage(0, 1.5)
    assert (good.read_raw_input_signal(), bad.read_raw_input_signal()) == (1.5, -1)
    assert capsys.readouterr().out == ("Error while initializing a sensor AnalogInputSensor "
                                       "No I2C device at address: 0x48\n")


def test_refused_input_keeps_the_supply_voltage_only(capsys):
    probe = VoltageProbe.VoltageProbe(7)        # the converter has inputs 0 to 3
    assert vars(probe) == {"voltageMax": 3.3}
    assert probe.read_raw_input_signal() == -1
    assert capsys.readouterr().out.startswith("Error while initializing a sensor AnalogInputSensor ADS1115 has no input 7")


def test_depth_probe_only_keeps_its_pin():
    simboard.set_level(17, 1)
    probe = LiquidDepthProbe.LiquidDepthProbe(17, 1)
    assert simboard.calls("GPIO.") == []
    assert simboard.pin(17).direction is None
    assert not hasattr(probe, "voltageMax")
    simboard.set_voltage(1, 2.0)
    assert probe.read_input() == 2.0


def test_wetness_probe_reads_volts_under_both_names_each_with_its_own_conversion():
    probe = EarthWetnessProbe.EarthWetnessProbe(17, GPIO.PUD_UP, 0)
    simboard.queue_voltage(0, 1.0, 2.0, 3.0)
    assert (probe.read_input(), probe.read_voltage(), probe.read_input()) == (1.0, 2.0, 3.0)


def test_limit_probe_without_a_converter_still_serves_its_pin(capsys, make_recorder):
    simboard.fail("busio.I2C", ValueError("No I2C bus"))
    probe = LevelThresholdProbe.LevelThresholdProbe(17, GPIO.PUD_DOWN, 0)
    assert capsys.readouterr().out == "Error while initializing a sensor AnalogDigitalInputSensor No I2C bus\n"
    recorder = make_recorder()
    probe.add_event_listener(GPIO.FALLING, 0, recorder)
    simboard.set_level(17, 1)
    assert probe.is_limit_reached() == 1
    simboard.set_level(17, 0)
    assert simboard.wait_idle() and recorder.channels == [17]
    assert probe.read_input() == -1
    assert capsys.readouterr().out == ""
