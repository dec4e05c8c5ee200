"""Stand-in for the MAX31855 thermocouple converter library on the simulated
board: `temperature` is one reading, logged as "MAX31855.temperature"."""

from busio import SPI
from digitalio import DigitalInOut
from simboard import _api_method
import simsensors


class MAX31855:
    @_api_method("MAX31855")
    def __init__(self, spi, cs):
        if not isinstance(spi, SPI):
            raise TypeError("MAX31855 needs an SPI bus, not %r" % (spi,))
        if not isinstance(cs, DigitalInOut):
            raise TypeError("MAX31855 needs a DigitalInOut chip select, not %r" % (cs,))
        self.spi, self.cs = spi, cs
        simsensors._add_object(self)

    @property
    def temperature(self):
        return simsensors._read("MAX31855.temperature", self)
