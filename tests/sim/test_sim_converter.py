import pytest

import board
import busio
import simboard
import adafruit_ads1x15.ads1115 as ADS
from adafruit_ads1x15.analog_in import AnalogIn
from simboard import call


def _input(number, **ads_kw):
    ads = ADS.ADS1115(busio.I2C(board.SCL, board.SDA), **ads_kw)
    return ads, AnalogIn(ads, number)


def test_board_pins():
    assert board.D4.id == 4 and board.D27.id == 27
    assert board.SCL is board.D3 and board.SDA is board.D2
    assert (board.SCK.id, board.MOSI.id, board.MISO.id) == (11, 10, 9)


def test_bus_calls_are_logged_with_their_pins():
    ads, chan = _input(ADS.P1)
    assert simboard.calls() == [
        call("busio.I2C", board.SCL, board.SDA),
        call("ADS1115", ads.i2c_device),
        call("AnalogIn", ads, 1),
    ]
    board.SPI()
    assert simboard.calls("board.SPI") == [call("board.SPI")]
    assert simboard.calls("busio.SPI") == [call("busio.SPI", board.SCK, board.MOSI, board.MISO)]


@pytest.mark.parametrize("make,error", [
    (lambda: busio.I2C(board.SDA, board.SCL), ValueError),     # swapped
    (lambda: busio.I2C(3, 2), TypeError),                       # numbers, not pins
    (lambda: busio.SPI(board.D4), ValueError),
    (lambda: ADS.ADS1115(object()), TypeError),
    (lambda: ADS.ADS1115(busio.I2C(board.SCL, board.SDA), address=0x50), ValueError),
    (lambda: ADS.ADS1115(busio.I2C(board.SCL, board.SDA), gain=3), ValueError),
    (lambda: AnalogIn(_input(0)[0], 4), ValueError),
    (lambda: AnalogIn(_input(0)[0], "0"), ValueError),
    (lambda: AnalogIn(object(), 0), TypeError),
])
def test_refused_set_ups(make, error):
    with pytest.raises(error):
        make()


def test_closed_bus_serves_no_converter():
    i2c = busio.I2C(board.SCL, board.SDA)
    i2c.deinit()
    with pytest.raises(ValueError):
        ADS.ADS1115(i2c)


def test_unset_input_reads_zero():
    _, chan = _input(ADS.P0)
    assert (chan.voltage, chan.value) == (0.0, 0)


def test_queued_readings_come_first_then_the_steady_one():
    _, chan = _input(ADS.P0)
    simboard.set_voltage(0, 1.65)
    simboard.queue_voltage(0, 1.1, 2.2)
    simboard.queue_value(0, 100)
    assert [chan.voltage, chan.voltage, chan.value, chan.voltage, chan.voltage] == \
        [1.1, 2.2, 100, 1.65, 1.65]


def test_each_read_is_one_conversion_whichever_property():
    _, chan = _input(ADS.P2)
    simboard.queue_voltage(2, 1.0, 2.0)
    first_value = chan.value
    assert chan.voltage == 2.0
    assert first_value == 8000     # 1.0 V at gain 1 (4.096 V full scale)


@pytest.mark.parametrize("gain,reading,voltage,value", [
    (1, ("volts", 2.048), 2.048, 16384),
    (2 / 3, ("volts", 3.072), 3.072, 16384),
    (1, ("volts", 5.0), 5.0, 32767),           # counts stop at full scale
    (1, ("volts", -1.024), -1.024, -8192),
    (1, ("counts", 8000), 1.0, 8000),
    (16, ("counts", -32768), -0.256, -32768),
])
def test_volts_and_counts_follow_the_gain(gain, reading, voltage, value):
    _, chan = _input(ADS.P0, gain=gain)
    kind, x = reading
    (simboard.set_voltage if kind == "volts" else simboard.set_value)(0, x)
    assert chan.voltage == pytest.approx(voltage) and isinstance(chan.voltage, float)
    assert chan.value == value and type(chan.value) is int


def test_readings_per_converter_override_the_global_ones():
    ads_a, a0 = _input(0)
    ads_b, b0 = _input(0)
    b1 = AnalogIn(ads_b, 1)
    assert simboard.converters() == [ads_a, ads_b]
    simboard.set_voltage(0, 1.0)
    simboard.set_voltage(1, 3.0)
    simboard.set_voltage(0, 2.5, ads=ads_b)
    simboard.queue_voltage(0, 0.5, ads=ads_a)
    assert [a0.voltage, a0.voltage, b0.voltage, b1.voltage] == [0.5, 1.0, 2.5, 3.0]


def test_injected_read_failure_then_recovery():
    _, chan = _input(0)
    simboard.set_voltage(0, 1.2)
    simboard.fail("AnalogIn.voltage", OSError("i2c"))
    with pytest.raises(OSError, match="i2c"):
        chan.voltage
    assert chan.voltage == 1.2
    assert simboard.calls("AnalogIn.voltage") == [call("AnalogIn.voltage")] * 2


def test_failure_on_one_input_only():
    ads, a0 = _input(0)
    a1 = AnalogIn(ads, 1)
    simboard.fail("AnalogIn.value", OSError("input 1"), times=None,
                  when=lambda c: c.obj.channel == 1)
    assert a0.value == 0
    with pytest.raises(OSError):
        a1.value


def test_converter_that_does_not_answer():
    simboard.fail("ADS1115", OSError("no ACK at 0x48"))
    with pytest.raises(OSError):
        _input(0)
    assert simboard.converters() == []


@pytest.mark.parametrize("action", [
    lambda: simboard.set_voltage(4, 1.0),
    lambda: simboard.queue_value(-1, 10),
])
def test_readings_need_a_real_input(action):
    with pytest.raises(ValueError):
        action()
