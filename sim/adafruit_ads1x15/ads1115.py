"""Stand-in for the ADS1115 converter on the simulated board."""

import busio
import simboard
from simboard import _api_method, _lock

# Single-ended inputs.
P0, P1, P2, P3 = 0, 1, 2, 3

# Full-scale range in volts of each programmable gain; counts are signed 16 bit
# over that range.
FULL_SCALE = {2 / 3: 6.144, 1: 4.096, 2: 2.048, 4: 1.024, 8: 0.512, 16: 0.256}
DATA_RATES = (8, 16, 32, 64, 128, 250, 475, 860)


class ADS1115:
    """One converter on an I2C bus; its inputs read what simboard holds for them."""

    @_api_method("ADS1115")
    def __init__(self, i2c, gain=1, data_rate=None, address=0x48):
        if not isinstance(i2c, busio.I2C):
            raise TypeError("ADS1115 needs a busio.I2C bus, not %r" % (i2c,))
        i2c._check_open()
        if data_rate is not None and data_rate not in DATA_RATES:
            raise ValueError("Data rate must be one of: %s" % (DATA_RATES,))
        if isinstance(address, bool) or address not in (0x48, 0x49, 0x4A, 0x4B):
            raise ValueError("No ADS1115 can answer at address %r" % (address,))
        self.gain = gain
        self.i2c_device = i2c
        self.data_rate = 128 if data_rate is None else data_rate
        self.address = address
        simboard._add_converter(self)

    @property
    def gain(self):
        return self._gain

    @gain.setter
    def gain(self, gain):
        if gain not in FULL_SCALE:
            raise ValueError("Gain must be one of: 2/3, 1, 2, 4, 8, 16")
        with _lock:
            self._gain = gain

    @property
    def full_scale(self):
        """Volts that the largest count stands for at the present gain."""
        return FULL_SCALE[self._gain]
