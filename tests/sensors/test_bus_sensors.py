"""Sensors read through their own libraries: the DHT11, the MPU-6050 and the
MAX31855. Each read is one library access, returned as the library gives it."""

import pytest

import simboard
import board
from simboard import call

import HumidityThermoProbe
import JunctionThermoProbe
import MotionImuProbe


# ---- DHT11 ---------------------------------------------------------------------

@pytest.fixture
def dht():
    probe = HumidityThermoProbe.HumidityThermoProbe(board.D4)
    simboard.clear_calls()
    return probe


def test_dht_construction_keeps_the_library_object_only(capsys):
    probe = HumidityThermoProbe.HumidityThermoProbe(pin_number=board.D4)
    (device,) = simboard.sensor_objects("DHT11")
    assert simboard.calls() == [call("DHT11", board.D4)]
    assert vars(probe) == {"dhtDevice": device} and capsys.readouterr().out == ""


@pytest.mark.parametrize("celsius, fahrenheit", [(25, 77.0), (0, 32.0), (-1, 30.2), (21.5, 70.7)])
def test_dht_temperature_reads(dht, celsius, fahrenheit):
    simboard.set_reading("DHT11.temperature", celsius)
    assert (dht.read_temp_c(), dht.read_raw_input_signal()) == (celsius, celsius)
    f = dht.read_temp_f()
    assert f == pytest.approx(fahrenheit) and type(f) is float
    assert len(simboard.calls("DHT11.temperature")) == 3      # one access per read, nothing kept


def test_dht_humidity_and_a_temperature_that_is_not_a_number(dht):
    simboard.set_reading("DHT11.humidity", 61)
    simboard.set_reading("DHT11.temperature", "n/a")
    assert (dht.read_humidity(), dht.read_temp_c(), dht.read_raw_input_signal(), dht.read_temp_f()) == (
        61, "n/a", "n/a", -1)


@pytest.mark.parametrize("read, source", [("read_temp_c", "DHT11.temperature"), ("read_temp_f", "DHT11.temperature"),
                                          ("read_humidity", "DHT11.humidity"),
                                          ("read_raw_input_signal", "DHT11.temperature")])
def test_dht_failing_read_is_minus_one_and_the_next_reads_again(capsys, dht, read, source):
    simboard.fail(source, RuntimeError("Checksum did not validate. Try again."))
    assert getattr(dht, read)() == -1
    assert getattr(dht, read)() != -1
    assert len(simboard.calls(source)) == 2 and capsys.readouterr().out == ""
    simboard.fail(source, KeyboardInterrupt)
    with pytest.raises(KeyboardInterrupt):
        getattr(dht, read)()


def test_dht_refused_pin(capsys):
    probe = HumidityThermoProbe.HumidityThermoProbe(4)
    assert capsys.readouterr().out == ("Error while initializing a sensor Ky015Sensor "
                                       "DHT11 needs a board pin (board.D4), not 4\n")
    assert vars(probe) == {}
    assert [probe.read_temp_c(), probe.read_temp_f(), probe.read_humidity(), probe.read_raw_input_signal()] == [-1] * 4


# ---- MPU-6050 ------------------------------------------------------------------

CONFIG = ["MPU6050.reset", "MPU6050.power_manage", "MPU6050.gyro_config", "MPU6050.accel_config"]


def test_mpu_is_created_at_0x68_and_configured_in_order(capsys):
    probe = MotionImuProbe.MotionImuProbe()
    (device,) = simboard.sensor_objects("MPU6050")
    assert simboard.calls() == [call("MPU6050", 0x68)] + [call(name) for name in CONFIG]
    assert vars(probe) == {"mpu": device} and capsys.readouterr().out == ""


@pytest.mark.parametrize("failing", range(5))
def test_mpu_failing_step_prints_once_and_skips_the_rest(capsys, failing):
    steps = ["MPU6050"] + CONFIG
    simboard.fail(steps[failing], OSError(121, "Remote I/O error"))
    probe = MotionImuProbe.MotionImuProbe()
    assert capsys.readouterr().out == "Error while initializing a sensor MpuSensor [Errno 121] Remote I/O error\n"
    assert [c.name for c in simboard.calls()] == steps[:failing + 1]
    if failing == 0:
        assert vars(probe) == {}
        assert (probe.read_accelerometer(), probe.read_gyroscope(), probe.read_temp_c()) == (-1, -1, -1)
    else:
        # The object stays and the reads still go to it.
        assert vars(probe) == {"mpu": simboard.sensor_objects("MPU6050")[0]}
        simboard.set_reading("MPU6050.get_temperature", 30.25)
        assert probe.read_temp_c() == 30.25


def test_mpu_reads_return_the_library_results_unchanged(capsys):
    probe = MotionImuProbe.MotionImuProbe()
    accel, gyro = object(), [1, 2, 3]
    simboard.set_reading("MPU6050.read_accelerometer", accel)
    simboard.set_reading("MPU6050.read_gyroscope", gyro)
    simboard.queue_reading("MPU6050.get_temperature", 26.5, -1.0)
    assert probe.read_accelerometer() is accel and probe.read_gyroscope() is gyro
    assert (probe.read_temp_c(), probe.read_temp_c()) == (26.5, -1.0)
    for name, read in [("MPU6050.read_accelerometer", "read_accelerometer"),
                       ("MPU6050.read_gyroscope", "read_gyroscope"), ("MPU6050.get_temperature", "read_temp_c")]:
        simboard.fail(name, OSError("bus"))
        assert getattr(probe, read)() == -1
    assert capsys.readouterr().out == ""


def test_mpu_takes_no_argument(capsys):
    with pytest.raises(TypeError):
        MotionImuProbe.MotionImuProbe(0x68)
    assert simboard.calls() == [] and capsys.readouterr().out == ""


# ---- MAX31855 ------------------------------------------------------------------

def test_thermocouple_on_the_default_spi_bus_with_its_chip_select(capsys):
    probe = JunctionThermoProbe.JunctionThermoProbe(board.D5)
    (cs,) = simboard.sensor_objects("DigitalInOut")
    (sensor,) = simboard.sensor_objects("MAX31855")
    (spi_call,) = simboard.calls("busio.SPI")
    assert [c.name for c in simboard.calls()] == ["board.SPI", "busio.SPI", "digitalio.DigitalInOut", "MAX31855"]
    assert simboard.calls("digitalio.DigitalInOut") == [call("digitalio.DigitalInOut", board.D5)]
    assert sensor.spi is spi_call.obj and sensor.cs is cs and cs.pin == board.D5
    assert vars(probe) == {"sensor": sensor} and capsys.readouterr().out == ""

    simboard.queue_reading("MAX31855.temperature", 251.25, -1)
    assert (probe.read_temp_c(), probe.read_temp_c()) == (251.25, -1)
    simboard.fail("MAX31855.temperature", RuntimeError("thermocouple not connected"))
    assert probe.read_temp_c() == -1


def test_thermocouple_with_a_refused_chip_select(capsys):
    probe = JunctionThermoProbe.JunctionThermoProbe(5)
    assert capsys.readouterr().out == ("Error while initializing a sensor ThermocoupleSensor "
                                       "DigitalInOut needs a board pin (board.D5), not 5\n")
    assert vars(probe) == {} and simboard.calls("MAX31855") == []
    assert probe.read_temp_c() == -1


@pytest.mark.parametrize("make, step", [
    (lambda: HumidityThermoProbe.HumidityThermoProbe(board.D4), "DHT11"),
    (lambda: MotionImuProbe.MotionImuProbe(), "MPU6050.accel_config"),
    (lambda: JunctionThermoProbe.JunctionThermoProbe(board.D5), "MAX31855"),
])
def test_interrupts_during_construction_reach_the_host(capsys, make, step):
    simboard.fail(step, KeyboardInterrupt)
    with pytest.raises(KeyboardInterrupt):
        make()
    assert capsys.readouterr().out == ""
