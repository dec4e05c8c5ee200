"""Temperature and resistance from a 10 kΩ divider on the 3.3 V supply."""

import pytest

import simboard

import AnalogHallProbe
import PhotoresistorProbe
import ThermistorProbe

RESISTANCE_PROBES = [PhotoresistorProbe.PhotoresistorProbe, AnalogHallProbe.AnalogHallProbe]


@pytest.fixture
def thermistor():
    return ThermistorProbe.ThermistorProbe(0)


def conversions(first, second):
    simboard.queue_voltage(0, first, second)


@pytest.mark.parametrize("volts, celsius", [
    (1.65, 25.0),            # half the supply: the nominal 10 kΩ at 25 °C
    (1.1, 41.46),
    (2.2, 10.18),
    (0.5, 69.57),
    (3.0, -19.15),
])
def test_temperature_from_the_beta_model(thermistor, volts, celsius):
    simboard.set_voltage(0, volts)
    result = thermistor.read_temp_c()
    assert type(result) is float
    assert result == pytest.approx(celsius, abs=0.005)


def test_temperature_takes_two_conversions_numerator_first(thermistor):
    conversions(1.65, 1.7)                  # 10312.5 Ω
    assert thermistor.read_temp_c() == pytest.approx(24.31, abs=0.005)
    conversions(1.7, 1.65)
    assert thermistor.read_temp_c() == pytest.approx(24.33, abs=0.005)
    assert len(simboard.calls("AnalogIn.voltage")) == 4


@pytest.mark.parametrize("make", RESISTANCE_PROBES)
@pytest.mark.parametrize("first, second, ohms", [
    (1.65, 1.65, 10000.0),
    (1.1, 1.1, 5000.0),
    (2.2, 2.2, 20000.0),
    (0.0, 1.65, 0.0),
    (1.0, 2.3, 10000.0),            # V1 over what the second conversion leaves of the supply
])
def test_resistance_of_the_sensing_element(make, first, second, ohms):
    probe = make(0)
    conversions(first, second)
    result = probe.read_resistance()
    assert type(result) is float and result == pytest.approx(ohms)
    assert len(simboard.calls("AnalogIn.voltage")) == 2


# Readings the divider has no answer for: the read fails as -1 rather than
# answering inf, nan or a negative resistance.
@pytest.mark.parametrize("first, second, temperature_fails, resistance_fails", [
    (1.65, 3.3, True, True),        # second at the supply: division by zero
    (3.4, 3.4, True, True),         # second above the supply: negative resistance
    (1.65, 3.31, True, True),
    (0.0, 1.65, True, False),       # zero resistance: no logarithm, yet a resistance of 0
    (-0.01, 1.65, True, False),
])
def test_readings_without_a_solution_fail(thermistor, first, second, temperature_fails, resistance_fails):
    conversions(first, second)
    temperature = thermistor.read_temp_c()
    assert (temperature == -1 and type(temperature) is int) == temperature_fails
    for make in RESISTANCE_PROBES:
        conversions(first, second)
        ohms = make(0).read_resistance()
        assert (ohms == -1 and type(ohms) is int) == resistance_fails


@pytest.mark.parametrize("volts, expected", [(0.2, True), (0.0, False), (-0.001, False)])
def test_thermistor_signal_tells_whether_the_input_is_above_zero(thermistor, volts, expected):
    simboard.set_voltage(0, volts)
    assert thermistor.read_raw_input_signal() is expected


def test_thermistor_keeps_its_settings_private(thermistor):
    assert not hasattr(thermistor, "voltageMax") and not hasattr(thermistor, "chan0")
    assert list(vars(thermistor)) == ["_ThermistorProbe__voltageMax", "_ThermistorProbe__chan0"]
    # Attributes the host sets under the plain names play no part.
    thermistor.voltageMax = 5.0
    thermistor.chan0 = None
    simboard.set_voltage(0, 1.65)
    assert thermistor.read_temp_c() == pytest.approx(25.0)
    assert thermistor.read_raw_input_signal() is True


@pytest.mark.parametrize("make", RESISTANCE_PROBES)
def test_resistance_probes_keep_plain_attributes_and_plain_volts(make):
    probe = make(0)
    assert probe.voltageMax == 3.3
    simboard.set_voltage(0, 2.75)
    assert probe.read_raw_input_signal() == 2.75
    # The supply in the formula is the attribute as it stands at the read.
    probe.voltageMax = 5.0
    conversions(1.0, 4.0)
    assert probe.read_resistance() == 10000.0


def test_thermistor_without_a_converter_answers_minus_one(capsys):
    simboard.fail("ADS1115", OSError("No I2C device at address: 0x48"))
    probe = ThermistorProbe.ThermistorProbe(0)
    assert capsys.readouterr().out == "Error while initializing a sensor Ky013Sensor No I2C device at address: 0x48\n"
    assert (probe.read_temp_c(), probe.read_raw_input_signal()) == (-1, -1)
    assert capsys.readouterr().out == ""


@pytest.mark.parametrize("volts", [0.001, 0.5, 1.1, 1.65, 2.2, 3.0, 3.299, 1 / 3])
def test_temperature_is_the_interpreters_arithmetic_to_the_last_bit(thermistor, volts):
    import math
    simboard.set_voltage(0, volts)
    resistance = (volts / 3.3 * 10000) / (1 - volts / 3.3)
    kelvin = 1 / (math.log(resistance / 10000) * (1 / 3950) + 1 / 298.15)
    assert thermistor.read_temp_c() == kelvin - 273.15


@pytest.mark.parametrize("volts", [1.1, 2, 0.5])
@pytest.mark.parametrize("maximum", [3, 3.3, 2 ** 60, __import__("fractions").Fraction(33, 10)])
def test_temperature_of_other_number_types_is_the_interpreters_too(thermistor, volts, maximum):
    import math
    simboard.set_voltage(0, volts)
    thermistor._ThermistorProbe__voltageMax = maximum
    volts = thermistor._ThermistorProbe__chan0.voltage
    resistance = (volts / maximum * 10000) / (1 - volts / maximum)
    kelvin = 1 / (math.log(resistance / 10000) * (1 / 3950) + 1 / 298.15)
    result = thermistor.read_temp_c()
    assert result == kelvin - 273.15 and type(result) is type(kelvin - 273.15)
