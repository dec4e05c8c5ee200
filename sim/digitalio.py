"""Stand-in for the board-support module `digitalio` on the simulated board:
a pin object for chip selects and simple levels."""

from board import Pin
from simboard import _api_method
import simsensors


class Direction:
    INPUT = "INPUT"
    OUTPUT = "OUTPUT"


class Pull:
    UP = "UP"
    DOWN = "DOWN"


class DigitalInOut:
    @_api_method("digitalio.DigitalInOut")
    def __init__(self, pin):
        if not isinstance(pin, Pin):
            raise TypeError("DigitalInOut needs a board pin (board.D5), not %r" % (pin,))
        self.pin = pin
        self.direction = Direction.INPUT
        self.pull = None
        self.value = False
        simsensors._add_object(self)

    def switch_to_output(self, value=False, drive_mode=None):
        self.direction, self.value = Direction.OUTPUT, bool(value)

    def switch_to_input(self, pull=None):
        self.direction, self.pull = Direction.INPUT, pull

    def deinit(self):
        pass

    def __enter__(self):
        return self

    def __exit__(self, *exc_info):
        self.deinit()
