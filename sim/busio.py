"""Stand-in for the board-support module `busio` on the simulated board.

The buses carry no data themselves: converters on them read their inputs from
simboard. The pin checks catch swapped or wrong bus pins, which would find no
bus on real hardware either.
"""

from board import Pin
from simboard import _api_method, _lock

# (SCL id, SDA id) of the header's I2C buses.
_I2C_PINS = ((3, 2), (1, 0))
# Clock pin ids of the header's SPI buses.
_SPI_CLOCKS = (11, 21)


def _check_pin(pin, what):
    if not isinstance(pin, Pin):
        raise TypeError("%s must be a board pin, not %r" % (what, pin))


class _Lockable:
    def __init__(self):
        self._locked = False
        self._deinited = False

    def _check_open(self):
        if self._deinited:
            raise ValueError("Object has been deinitialize and can no longer be used. "
                             "Create a new object.")

    def try_lock(self):
        with _lock:
            self._check_open()
            if self._locked:
                return False
            self._locked = True
            return True

    def unlock(self):
        with _lock:
            self._locked = False

    def deinit(self):
        self._deinited = True

    def __enter__(self):
        return self

    def __exit__(self, *exc_info):
        self.deinit()


class I2C(_Lockable):
    @_api_method("busio.I2C")
    def __init__(self, scl, sda, frequency=100000):
        _check_pin(scl, "scl")
        _check_pin(sda, "sda")
        if (scl.id, sda.id) not in _I2C_PINS:
            raise ValueError("No I2C bus on SCL %r, SDA %r" % (scl, sda))
        if isinstance(frequency, bool) or not isinstance(frequency, int) or frequency <= 0:
            raise ValueError("frequency must be a positive integer")
        super().__init__()
        self.scl, self.sda, self.frequency = scl, sda, frequency

    try_lock = _api_method("I2C.try_lock")(_Lockable.try_lock)
    unlock = _api_method("I2C.unlock")(_Lockable.unlock)
    deinit = _api_method("I2C.deinit")(_Lockable.deinit)


class SPI(_Lockable):
    @_api_method("busio.SPI")
    def __init__(self, clock, MOSI=None, MISO=None):
        _check_pin(clock, "clock")
        for pin, what in ((MOSI, "MOSI"), (MISO, "MISO")):
            if pin is not None:
                _check_pin(pin, what)
        if clock.id not in _SPI_CLOCKS:
            raise ValueError("No SPI bus with clock %r" % (clock,))
        super().__init__()
        self.clock, self.MOSI, self.MISO = clock, MOSI, MISO
        self.baudrate, self.polarity, self.phase, self.bits = 100000, 0, 0, 8

    @_api_method("SPI.configure")
    def configure(self, baudrate=100000, polarity=0, phase=0, bits=8):
        self._check_open()
        if polarity not in (0, 1) or phase not in (0, 1):
            raise ValueError("polarity and phase must be 0 or 1")
        self.baudrate, self.polarity, self.phase, self.bits = baudrate, polarity, phase, bits

    try_lock = _api_method("SPI.try_lock")(_Lockable.try_lock)
    unlock = _api_method("SPI.unlock")(_Lockable.unlock)
    deinit = _api_method("SPI.deinit")(_Lockable.deinit)
