"""The 1-Wire temperature probe on a readout folder laid out by the simulated
board: finding the probe, the readout parsing table and the bounded re-read."""

import builtins
from unittest import mock

import pytest

import simboard
import RPi.GPIO as GPIO
from simboard import call, w1_readout

# Loading asks the kernel for its 1-Wire drivers; not on the test machine.
with mock.patch("os.system", return_value=0):
    import OneWireThermoProbe

PIN = 4
LINE1 = "72 01 4b 46 7f ff 0e 10 57 : crc=57 "


@pytest.fixture
def bus(tmp_path):
    w1 = simboard.w1_bus(tmp_path)
    w1.attach(OneWireThermoProbe)
    yield w1
    w1.detach(OneWireThermoProbe)


@pytest.fixture
def probe(bus):
    bus.add_probe()
    made = OneWireThermoProbe.OneWireThermoProbe(PIN)
    simboard.clear_calls()
    return made


def readout(first_end, second):
    return f"{LINE1}{first_end}\n72 01 4b 46 7f ff 0e 10 57 {second}\n"


def test_the_probe_folder_is_found_once_and_the_pin_made_an_input(bus, capsys):
    path = bus.add_probe("28-00000a1b2c3d")
    bus.add_probe("10-000802b4ba0e")        # another family on the bus
    probe = OneWireThermoProbe.OneWireThermoProbe(PIN)
    assert vars(probe) == {"device_file": path}
    assert simboard.calls("w1.glob") == [call("w1.glob", "/sys/bus/w1/devices/28*")]
    assert simboard.calls("GPIO.setup") == [call("GPIO.setup", PIN, GPIO.IN)]
    assert capsys.readouterr().out == ""


def test_several_probes_all_read_the_first_one_listed(bus):
    bus.add_probe("28-000000000001")
    bus.add_probe("28-000000000002")
    listed = OneWireThermoProbe.glob.glob("/sys/bus/w1/devices/28*")
    a, b = OneWireThermoProbe.OneWireThermoProbe(4), OneWireThermoProbe.OneWireThermoProbe(5)
    assert a.device_file == b.device_file == listed[0] + "/w1_slave"


def test_raw_read_gives_every_line_with_its_line_end(probe, bus):
    bus.set_readout("first\nsecond\nthird")
    assert probe.read_temp_raw() == ["first\n", "second\n", "third"]
    assert simboard.calls("w1.open") == [call("w1.open", probe.device_file, "r")]


@pytest.mark.parametrize("text, celsius, fahrenheit", [
    (readout("YES", "t=625"), 0.625, 33.125),
    (readout("YES", "t=-625"), -0.625, 30.875),
    (readout("YES", "t=0"), 0.0, 32.0),
    (w1_readout(23125), 23.125, 73.625),
    (readout("YES   ", "t=625"), 0.625, 33.125),                  # blanks after YES pass
    (readout("YES", "t= 625  "), 0.625, 33.125),                  # the conversion ignores blanks
    (readout("YES", "no temperature"), None, None),
    ("", -1, -1),
    (f"{LINE1}YES\n", -1, -1),                                    # one line only
    (readout("YES", "t=abc"), -1, -1),
    (readout("YES", "t="), -1, -1),
])
def test_readout_table(probe, bus, text, celsius, fahrenheit):
    bus.set_readout(text)
    c, f = probe.read_temp_c(), probe.read_temp_f()
    assert (c, f) == (celsius, fahrenheit)
    assert type(c) is type(celsius) and type(f) is type(fahrenheit)


@pytest.mark.parametrize("first_end", ["yes", "YES crc", "NO", ""])
@pytest.mark.parametrize("read", ["read_temp_c", "read_temp_f"])
def test_unconfirmed_readout_is_read_again_at_most_ten_times(probe, bus, read, first_end):
    bus.set_readout(readout(first_end, "t=625"))
    result = getattr(probe, read)()
    assert result == -1 and type(result) is int
    assert len(simboard.calls("w1.open")) == 11


@pytest.mark.parametrize("read, value", [("read_temp_c", 20.5), ("read_temp_f", 68.9)])
def test_the_value_comes_from_the_first_confirmed_readout(probe, bus, read, value):
    bus.set_readout(readout("YES", "t=20500"))
    bus.queue_readouts(readout("NO", "t=99999"), readout("NO", "t=88888"))
    assert getattr(probe, read)() == pytest.approx(value)
    assert len(simboard.calls("w1.open")) == 3


def test_a_readout_that_confirms_on_the_last_re_read_still_counts(probe, bus):
    bus.set_readout(readout("YES", "t=1000"))
    bus.queue_readouts(*[readout("NO", "t=0")] * 10)
    assert probe.read_temp_c() == 1.0


def test_a_failing_re_read_fails_the_temperature(probe, bus):
    bus.set_readout(readout("YES", "t=1000"))
    bus.queue_readouts(readout("NO", "t=0"))
    simboard.fail("w1.open", FileNotFoundError(2, "No such file or directory"),
                  when=lambda c: len(simboard.calls("w1.open")) == 2)
    assert probe.read_temp_c() == -1


def test_no_probe_on_the_bus(bus, capsys):
    probe = OneWireThermoProbe.OneWireThermoProbe(PIN)
    assert capsys.readouterr().out == "Error while initializing a sensor Ky001Sensor list index out of range\n"
    assert vars(probe) == {} and simboard.pin(PIN).direction is None
    assert (probe.read_temp_raw(), probe.read_temp_c(), probe.read_temp_f()) == (-1, -1, -1)


def test_a_refused_pin_keeps_the_readout_file(bus, capsys):
    bus.add_probe(readout=w1_readout(19000))
    simboard.fail("GPIO.setup", ValueError("The channel sent is invalid: 40"))
    probe = OneWireThermoProbe.OneWireThermoProbe(40)
    assert capsys.readouterr().out == "Error while initializing a sensor Ky001Sensor The channel sent is invalid: 40\n"
    assert probe.read_temp_c() == 19.0


def test_a_probe_removed_later_gives_minus_one(probe, bus, capsys):
    import os, shutil
    shutil.rmtree(os.path.dirname(probe.device_file))
    assert (probe.read_temp_raw(), probe.read_temp_c(), probe.read_temp_f()) == (-1, -1, -1)
    assert capsys.readouterr().out == ""


def test_the_file_is_closed_also_when_reading_it_fails(probe, monkeypatch):
    closed = []

    class Broken:
        def readlines(self):
            raise OSError(5, "Input/output error")

        def close(self):
            closed.append(True)

    monkeypatch.setattr(OneWireThermoProbe, "open", lambda *a: Broken())
    assert probe.read_temp_raw() == -1 and closed == [True]


def test_temperature_reads_go_through_the_raw_read_of_the_object(probe):
    class Fixed(OneWireThermoProbe.OneWireThermoProbe):
        def read_temp_raw(self):
            return ["... YES\n", "... t=1500\n"]

    fixed = Fixed(PIN)
    assert (fixed.read_temp_c(), fixed.read_temp_f()) == (1.5, 34.7)


@pytest.mark.parametrize("read", ["read_temp_raw", "read_temp_c", "read_temp_f"])
def test_interrupts_reach_the_host(probe, read):
    simboard.fail("w1.open", KeyboardInterrupt)
    with pytest.raises(KeyboardInterrupt):
        getattr(probe, read)()


def test_glob_and_open_are_the_modules_names_looked_up_at_each_call(probe, bus, monkeypatch):
    seen = []
    monkeypatch.setattr(OneWireThermoProbe, "open", lambda *a: seen.append(a) or builtins.open(*a))
    probe.read_temp_c()
    assert seen == [(probe.device_file, "r")]
    bus.detach(OneWireThermoProbe)          # the real bus folder: absent here
    assert OneWireThermoProbe.glob.glob("/sys/bus/w1/devices/28*") == []
