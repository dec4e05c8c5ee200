"""Stand-in for the DHT sensor library on the simulated board.

`temperature` and `humidity` are one reading each, logged as
"DHT11.temperature" and "DHT11.humidity"; simboard.set_reading and
queue_reading set what they give, simboard.fail what they raise (the real
sensor often answers a RuntimeError such as "Checksum did not validate. Try again.").
"""

from board import Pin
from simboard import _api_method
import simsensors


class DHTBase:
    _kind = "DHT"

    def __init__(self, pin, use_pulseio=True):
        if not isinstance(pin, Pin):
            raise TypeError("%s needs a board pin (board.D4), not %r" % (self._kind, pin))
        self.pin = pin
        self.use_pulseio = use_pulseio
        simsensors._add_object(self)


class DHT11(DHTBase):
    _kind = "DHT11"

    @_api_method("DHT11")
    def __init__(self, pin, use_pulseio=True):
        super().__init__(pin, use_pulseio)

    @property
    def temperature(self):
        return simsensors._read("DHT11.temperature", self)

    @property
    def humidity(self):
        return simsensors._read("DHT11.humidity", self)

    @_api_method("DHT11.exit")
    def exit(self):
        pass
