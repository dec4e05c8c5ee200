"""What every sensor probe shares, one table over all of them: the calls its
constructor makes, its message lines with its own tag, the partial object a
failed construction leaves, edge callbacks on the event thread, and reads that
fail as -1 while interrupts and exit requests reach the host."""

import importlib
import threading
from dataclasses import dataclass

import pytest

import board
import simboard
import RPi.GPIO as GPIO
from simboard import call

PIN, PULL, CHANNEL = 17, GPIO.PUD_DOWN, 1
ARGS = {"pin_number": PIN, "pull_up_down": PULL, "analog_channel": CHANNEL}
LEVEL, VOLTS = "GPIO.input", "AnalogIn.voltage"      # the library call behind a read
CONVERTER = (("busio.I2C", ()), ("ADS1115", ()), ("AnalogIn", ("chan0",)))


@dataclass(frozen=True)
class Kind:
    params: tuple           # constructor parameters after self
    first: tuple            # attributes set before any library call
    steps: tuple            # (library call, attributes set right after it), in order
    reads: tuple            # (read, library call it makes)
    listener: bool
    chan: str = "chan0"

    @property
    def methods(self):
        names = [read for read, _ in self.reads]
        if self.listener:
            names.append("add_event_listener")
        return names

    def attrs(self, upto=None):
        """Attributes set when the constructor stops before step `upto`."""
        names = list(self.first)
        for _, after in self.steps[:upto]:
            names += after
        return names


def _converter(voltage_max=None, chan="chan0"):
    steps = [list(step) for step in CONVERTER]
    steps[-1][1] = (chan,)
    if voltage_max:
        steps[1][1] = (voltage_max,)
    return tuple(tuple(s) for s in steps)


SETUP = (("GPIO.setup", ("pin_number",)),)
THERMISTOR_CHAN = "_ThermistorProbe__chan0"

DIGITAL = Kind(("pin_number", "pull_up_down"), (), SETUP,
               (("read_raw_input_signal", LEVEL),), listener=True)
OBSTACLE = Kind(DIGITAL.params, (), SETUP,
                (("read_raw_input_signal", LEVEL), ("is_obstacle_found", LEVEL)), listener=True)
VOLTMETER = Kind(("analog_channel",), (), _converter("voltageMax"),
                 (("read_raw_input_signal", VOLTS),), listener=False)
DEPTH = Kind(("pin_number", "analog_channel"), ("pin_number",), _converter(),
             (("read_input", VOLTS),), listener=False)
LIMIT = Kind(("pin_number", "pull_up_down", "analog_channel"), (), SETUP + _converter(),
             (("read_input", VOLTS), ("is_limit_reached", LEVEL)), listener=True)
WETNESS = Kind(LIMIT.params, (), LIMIT.steps,
               (("read_input", VOLTS), ("read_voltage", VOLTS), ("is_limit_reached", LEVEL)), listener=True)
THERMISTOR = Kind(("analog_channel",), (), _converter("_ThermistorProbe__voltageMax", THERMISTOR_CHAN),
                  (("read_temp_c", VOLTS), ("read_raw_input_signal", VOLTS)), listener=False,
                  chan=THERMISTOR_CHAN)
RESISTANCE = Kind(("analog_channel",), (), _converter("voltageMax"),
                  (("read_resistance", VOLTS), ("read_raw_input_signal", VOLTS)), listener=False)

PROBES = [
    ("LogicLevelProbe", "DigitalInputSensor", DIGITAL),
    ("ReedSwitchProbe", "Ky021Sensor", DIGITAL),
    ("LightBarrierProbe", "Ky010Sensor", DIGITAL),
    ("KnockProbe", "Ky031Sensor", DIGITAL),
    ("VibrationProbe", "Ky002Sensor", DIGITAL),
    ("KeySwitchProbe", "Ky004Sensor", DIGITAL),
    ("TiltSwitchProbe", "Ky017Sensor", DIGITAL),
    ("ObstacleProbe", "Ky032Sensor", OBSTACLE),
    ("LineTrackProbe", "Ky033Sensor", OBSTACLE),
    ("VoltageProbe", "AnalogInputSensor", VOLTMETER),
    ("LiquidDepthProbe", "WaterLevelSensor", DEPTH),
    ("LevelThresholdProbe", "AnalogDigitalInputSensor", LIMIT),
    ("LinearHallProbe", "Ky024Sensor", LIMIT),
    ("EarthWetnessProbe", "SoilMoistureSensor", WETNESS),
    ("ThermistorProbe", "Ky013Sensor", THERMISTOR),
    ("PhotoresistorProbe", "Ky018Sensor", RESISTANCE),
    ("AnalogHallProbe", "Ky035Sensor", RESISTANCE),
]
# Loaded here, once per process: loading selects the pin numbering, which is
# not what the tests below look at.
MODULES = {name: importlib.import_module(name) for name, _, _ in PROBES}
WITH_LISTENER = [p for p in PROBES if p[2].listener]
FAILURE_POINTS = [pytest.param(name, tag, kind, i, id=f"{name}-{kind.steps[i][0]}")
                  for name, tag, kind in PROBES for i in range(len(kind.steps))]
READS = [pytest.param(name, kind, read, source, id=f"{name}.{read}")
         for name, _, kind in PROBES for read, source in kind.reads]


def make(name, kind, **changes):
    args = dict(ARGS, **changes)
    cls = getattr(MODULES[name], name)
    return cls(*[args[p] for p in kind.params])


def attributes(obj):
    return list(vars(obj))


@pytest.mark.parametrize("name, tag, kind", PROBES)
def test_construction_calls_the_libraries_in_order_and_keeps_what_it_made(capsys, name, tag, kind):
    probe = make(name, kind)

    steps = [step for step, _ in kind.steps]
    assert [c.name for c in simboard.calls()] == steps
    if "GPIO.setup" in steps:
        assert simboard.calls("GPIO.setup") == [call("GPIO.setup", PIN, GPIO.IN, pull_up_down=PULL)]
        assert simboard.pin(PIN)[:2] == (GPIO.IN, PULL)
    if "ADS1115" in steps:
        (bus_call,) = simboard.calls("busio.I2C")
        (ads,) = simboard.converters()
        assert bus_call == call("busio.I2C", board.SCL, board.SDA)
        assert simboard.calls("ADS1115") == [call("ADS1115", bus_call.obj)]
        assert simboard.calls("AnalogIn") == [call("AnalogIn", ads, CHANNEL)]
        assert vars(probe)[kind.chan].ads is ads and vars(probe)[kind.chan].channel == CHANNEL
    assert attributes(probe) == kind.attrs()
    if "pin_number" in kind.attrs():
        assert probe.pin_number is PIN
    for max_attr in ("voltageMax", "_ThermistorProbe__voltageMax"):
        if max_attr in kind.attrs():
            assert type(vars(probe)[max_attr]) is float and vars(probe)[max_attr] == 3.3
    assert capsys.readouterr().out == ""

    cls = type(probe)
    assert cls.__bases__ == (object,) and cls.__module__ == name
    own = [n for n in vars(cls) if not n.startswith("__")]
    assert sorted(own) == sorted(kind.methods)


@pytest.mark.parametrize("name, tag, kind, failing", FAILURE_POINTS)
def test_failed_construction_prints_its_line_and_leaves_a_partial_object(capsys, name, tag, kind, failing):
    step = kind.steps[failing][0]
    simboard.fail(step, OSError("no answer on the bus"))
    probe = make(name, kind)

    assert capsys.readouterr().out == f"Error while initializing a sensor {tag} no answer on the bus\n"
    assert [c.name for c in simboard.calls()] == [s for s, _ in kind.steps[:failing + 1]]
    left = kind.attrs(failing)
    assert attributes(probe) == left

    # What the object still holds keeps working; every other read answers -1, silently.
    simboard.set_level(PIN, 1)
    simboard.set_voltage(CHANNEL, 1.2)
    for read, source in kind.reads:
        needs = "pin_number" if source == LEVEL else kind.chan
        result = getattr(probe, read)()
        assert (result != -1) == (needs in left), read
    assert capsys.readouterr().out == ""

    if kind.listener:
        probe.add_event_listener(GPIO.RISING, 200, print)
        if "pin_number" in left:
            assert capsys.readouterr().out == ""
            assert simboard.pin(PIN).edge == GPIO.RISING
        else:
            assert capsys.readouterr().out == (f"Error while adding event detection {tag} "
                                               f"'{name}' object has no attribute 'pin_number'\n")


@pytest.mark.parametrize("name, tag, kind", PROBES)
def test_message_text_keeps_its_blank_when_the_error_has_no_text(capsys, name, tag, kind):
    simboard.fail(kind.steps[0][0], ValueError())
    make(name, kind)
    assert capsys.readouterr().out == f"Error while initializing a sensor {tag} \n"


@pytest.mark.parametrize("name, tag, kind", PROBES)
@pytest.mark.parametrize("interrupt", [KeyboardInterrupt, SystemExit])
def test_interrupt_during_construction_reaches_the_host_without_a_line(capsys, name, tag, kind, interrupt):
    simboard.fail(kind.steps[-1][0], interrupt)
    with pytest.raises(interrupt):
        make(name, kind)
    assert capsys.readouterr().out == ""


@pytest.mark.parametrize("name, tag, kind", WITH_LISTENER)
def test_refused_edge_detection_prints_the_listener_line(capsys, name, tag, kind):
    probe = make(name, kind)
    simboard.fail("GPIO.add_event_detect", RuntimeError("Conflicting edge detection already enabled"))
    assert probe.add_event_listener(GPIO.FALLING, 50, print) is None
    assert capsys.readouterr().out == (f"Error while adding event detection {tag} "
                                       "Conflicting edge detection already enabled\n")
    assert simboard.pin(PIN).edge is None

    simboard.fail("GPIO.add_event_detect", KeyboardInterrupt)
    with pytest.raises(KeyboardInterrupt):
        probe.add_event_listener(GPIO.FALLING, 50, print)
    assert capsys.readouterr().out == ""


@pytest.mark.parametrize("name, tag, kind", WITH_LISTENER)
def test_edges_reach_the_callback_on_the_event_thread_with_the_channel(capsys, make_recorder, name, tag, kind):
    probe = make(name, kind)
    level_read = next(read for read, source in kind.reads if source == LEVEL)
    levels = []
    # The callback may read the probe from the event thread.
    recorder = make_recorder(also=lambda channel: levels.append(getattr(probe, level_read)()))

    assert probe.add_event_listener(GPIO.RISING, 200, recorder) is None
    assert simboard.calls("GPIO.add_event_detect") == [
        call("GPIO.add_event_detect", PIN, GPIO.RISING, callback=recorder, bouncetime=200)]

    simboard.freeze_clock()
    for at_ms in (0, 100, 250):             # the edge at 100 ms falls within the bounce time
        simboard.advance(at_ms - simboard.clock_ms())
        simboard.set_level(PIN, 1)
        assert simboard.wait_idle()
        simboard.set_level(PIN, 0)
    assert simboard.wait_idle()
    assert recorder.channels == [PIN, PIN]
    assert all(t.name == "GPIO-events" and t is not threading.main_thread() for t in recorder.threads)
    assert levels and all(level in (1, True) for level in levels)
    assert simboard.callback_errors() == [] and capsys.readouterr().out == ""


@pytest.mark.parametrize("name, kind, read, source", READS)
def test_read_answers_minus_one_for_ordinary_errors_and_passes_interrupts(capsys, name, kind, read, source):
    probe = make(name, kind)
    simboard.set_level(PIN, 1)
    simboard.set_voltage(CHANNEL, 1.2)
    working = getattr(probe, read)()
    assert working != -1

    simboard.fail(source, OSError("transfer failed"))
    result = getattr(probe, read)()
    assert result == -1 and type(result) is int
    assert getattr(probe, read)() == working        # nothing of the failure is kept

    for interrupt in (KeyboardInterrupt, SystemExit):
        simboard.fail(source, interrupt)
        with pytest.raises(interrupt):
            getattr(probe, read)()
    assert capsys.readouterr().out == ""


@pytest.mark.parametrize("name, tag, kind", PROBES)
def test_argument_errors_come_before_any_step(capsys, name, tag, kind):
    cls = getattr(MODULES[name], name)
    values = [ARGS[p] for p in kind.params]
    for args, kwargs in [(values[:-1], {}), (values + [0], {}), (values, {"pull": PULL})]:
        with pytest.raises(TypeError):
            cls(*args, **kwargs)
    assert simboard.calls() == [] and capsys.readouterr().out == ""

    by_keyword = cls(**{p: ARGS[p] for p in kind.params})
    assert attributes(by_keyword) == kind.attrs()
    for read, _ in kind.reads:
        with pytest.raises(TypeError):
            getattr(by_keyword, read)(1)


def test_a_message_line_that_cannot_be_written_reaches_the_host(monkeypatch):
    LogicLevelProbe = MODULES["LogicLevelProbe"]

    class Closed:
        def write(self, text):
            raise OSError("stdout is gone")

    simboard.fail("GPIO.setup", ValueError("no such pin"))
    monkeypatch.setattr("sys.stdout", Closed())
    with pytest.raises(OSError, match="stdout is gone"):
        LogicLevelProbe.LogicLevelProbe(PIN, PULL)
