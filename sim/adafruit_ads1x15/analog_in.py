"""Stand-in for the converter library's input object on the simulated board."""

import simboard
from simboard import _api_method

from adafruit_ads1x15.ads1115 import ADS1115


class AnalogIn:
    """One input of an ADS1115. Each read of `voltage` or `value` is one
    conversion: it takes the next queued reading for the input, else the
    steady one (see simboard.set_voltage and friends)."""

    @_api_method("AnalogIn")
    def __init__(self, ads, positive_pin, negative_pin=None):
        if not isinstance(ads, ADS1115):
            raise TypeError("AnalogIn needs an ADS1115, not %r" % (ads,))
        simboard._check_input_number(positive_pin)
        if negative_pin is not None:
            simboard._check_input_number(negative_pin)
            if negative_pin == positive_pin:
                raise ValueError("Differential inputs must be two different inputs")
        self.ads = ads
        self.channel = positive_pin
        self.negative_channel = negative_pin

    @property
    @_api_method("AnalogIn.voltage")
    def voltage(self):
        """Volts of the input, as a float."""
        return self._convert()[0]

    @property
    @_api_method("AnalogIn.value")
    def value(self):
        """Raw counts of the input, a signed 16-bit int."""
        return self._convert()[1]

    def _convert(self):
        kind, reading = simboard._conversion(self.ads, self.channel)
        full_scale = self.ads.full_scale
        if kind == "counts":
            return reading * full_scale / 32768, reading
        counts = int(round(reading / full_scale * 32768))
        return float(reading), max(-32768, min(32767, counts))
