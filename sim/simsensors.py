"""Sensors of the simulated board read through their own libraries — the
DHT11, the MAX31855 thermocouple converter, the MPU-6050 — the `digitalio`
pins, and the 1-Wire readout folder.

simboard imports this module and offers its controls (set_reading,
queue_reading, sensor_objects, w1_bus, w1_readout); import simboard, not this.
Readings and the objects made live on simboard's board, so simboard.reset()
forgets them; the call log and injected failures are simboard's.
"""

import builtins
import glob as _glob
import os

import simboard

CALL_NAMES = frozenset([
    "digitalio.DigitalInOut",
    "DHT11", "DHT11.temperature", "DHT11.humidity", "DHT11.exit",
    "MAX31855", "MAX31855.temperature",
    "MPU6050", "MPU6050.reset", "MPU6050.power_manage", "MPU6050.gyro_config",
    "MPU6050.accel_config", "MPU6050.read_accelerometer", "MPU6050.read_gyroscope",
    "MPU6050.get_temperature",
    "w1.glob", "w1.open",
])

# What a reading gives while nothing was set for it.
DEFAULT_READINGS = {
    "DHT11.temperature": 22,
    "DHT11.humidity": 45,
    "MAX31855.temperature": 21.5,
    "MPU6050.read_accelerometer": {"x": 0.0, "y": 0.0, "z": 9.81},
    "MPU6050.read_gyroscope": {"x": 0.0, "y": 0.0, "z": 0.0},
    "MPU6050.get_temperature": 24.5,
}

__all__ = ["set_reading", "queue_reading", "sensor_objects", "w1_bus", "w1_readout", "W1Bus"]


class _State:
    def __init__(self):
        self.readings = {}      # (name, object or None) -> simboard._Reading
        self.objects = []


def _state():
    """This board's sensor state; a reset board starts with a fresh one. Caller holds _lock."""
    board = simboard._board
    state = getattr(board, "sensor_state", None)
    if state is None:
        state = board.sensor_state = _State()
    return state


def _check_reading_name(name):
    if name not in DEFAULT_READINGS:
        raise ValueError("no reading named %r (readings: %s)" % (name, ", ".join(sorted(DEFAULT_READINGS))))


def _add_object(obj):
    with simboard._lock:
        _state().objects.append(obj)


def _read(name, obj):
    """One reading of an object: logged (and failing when told to), then the
    next queued value, else the steady one, for that object, then for all."""
    simboard._enter(name, (), {}, obj)
    with simboard._lock:
        readings = _state().readings
        for key in ((name, obj), (name, None)):
            reading = readings.get(key)
            if reading is None:
                continue
            if reading.queue:
                return reading.queue.popleft()
            if reading.steady is not None:
                return reading.steady[0]
    return DEFAULT_READINGS[name]


# ---------------------------------------------------------------------------
# Controls (offered by simboard).

def set_reading(name, value, obj=None):
    """Steady value of a reading ("DHT11.temperature", "MPU6050.read_gyroscope", ...),
    for one sensor object or (obj None) for all. Any value, returned as it is."""
    _check_reading_name(name)
    with simboard._lock:
        reading = _state().readings.setdefault((name, obj), simboard._Reading())
        reading.steady = (value,)


def queue_reading(name, *values, obj=None):
    """Values for successive readings, used before the steady one."""
    _check_reading_name(name)
    with simboard._lock:
        _state().readings.setdefault((name, obj), simboard._Reading()).queue.extend(values)


def sensor_objects(kind=None):
    """Sensor objects made since the last reset, in order; only those of one
    class name ("DHT11", "MAX31855", "MPU6050", "DigitalInOut") when given."""
    with simboard._lock:
        return [o for o in _state().objects if kind is None or type(o).__name__ == kind]


def w1_readout(millidegrees=21500, confirmed=True):
    """The text the kernel's 1-Wire temperature driver writes: the first line
    ends with YES when the CRC checked, the second holds t=<millidegrees>."""
    raw = "%02x %02x 4b 46 7f ff 0c 10 1c" % (millidegrees & 0xff, (millidegrees >> 8) & 0xff)
    return "%s : crc=1c %s\n%s t=%d\n" % (raw, "YES" if confirmed else "NO", raw, millidegrees)


class W1Bus:
    """A 1-Wire bus folder laid out under `root` in place of "/sys/bus/w1/devices/".

    `glob(pattern)` and `open(file, ...)` stand in for the interpreter's: a
    pattern under the bus folder is looked up under root, and open serves the
    readouts queued for a file, one per open. attach(module) makes them the
    module's `glob` and `open`, detach(module) gives the module its own back.
    Both calls are logged as "w1.glob" and "w1.open" and can be made to fail.
    """

    BASE = "/sys/bus/w1/devices/"

    def __init__(self, root):
        self.root = os.path.join(str(root), "")
        os.makedirs(self.root, exist_ok=True)
        self._queued = {}
        self._steady = {}       # readout file -> its text between queued readouts

    def add_probe(self, serial="28-0316a2794aff", readout=None):
        """A probe folder with its readout file; returns the file's path."""
        folder = os.path.join(self.root, serial)
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "w1_slave")
        self._write(path, w1_readout() if readout is None else readout)
        return path

    def _write(self, path, text):
        self._steady[path] = text
        with builtins.open(path, "w") as f:
            f.write(text)

    def _path(self, serial):
        if serial is None:
            probes = sorted(_glob.glob(self.root + "28*"))
            if not probes:
                raise ValueError("no probe on this bus: add_probe() first")
            serial = os.path.basename(probes[0])
        return os.path.join(self.root, serial, "w1_slave")

    def set_readout(self, text, serial=None):
        """Write the readout file of a probe (the first one when serial is None)."""
        self._write(self._path(serial), text)

    def queue_readouts(self, *texts, serial=None):
        """Readouts for successive opens of a probe's file, before its steady text."""
        self._queued.setdefault(self._path(serial), []).extend(texts)

    def glob(self, pattern, *args, **kwargs):
        simboard._enter("w1.glob", (pattern,) + args, kwargs)
        if isinstance(pattern, str) and pattern.startswith(self.BASE):
            pattern = self.root + pattern[len(self.BASE):]
        return _glob.glob(pattern, *args, **kwargs)

    def open(self, file, *args, **kwargs):
        simboard._enter("w1.open", (file,) + args, kwargs)
        queued = self._queued.get(file)
        if queued or file in self._steady:
            # The next queued readout, else the steady one again.
            text = queued.pop(0) if queued else self._steady[file]
            with builtins.open(file, "w") as f:
                f.write(text)
        return builtins.open(file, *args, **kwargs)

    def attach(self, module):
        module.glob = self
        module.open = self.open
        return self

    def detach(self, module):
        module.glob = _glob
        vars(module).pop("open", None)


def w1_bus(root):
    """A W1Bus laid out under root (a temporary folder)."""
    return W1Bus(root)
