"""The MPU-6050 driver of the simulated board: the device answers at I2C
address 0x68 (0x69 with its AD0 pin high); the configuration calls and the
reads are logged as "MPU6050.<method>", the reads give what
simboard.set_reading / queue_reading set."""

from simboard import _api_method
import simsensors

_ADDRESSES = (0x68, 0x69)


class MPU6050:
    @_api_method("MPU6050")
    def __init__(self, address):
        if address not in _ADDRESSES:
            raise OSError(121, "Remote I/O error: no MPU-6050 at address %r" % (address,))
        self.address = address
        self.configured = []
        simsensors._add_object(self)

    @_api_method("MPU6050.reset")
    def reset(self):
        self.configured = ["reset"]

    @_api_method("MPU6050.power_manage")
    def power_manage(self):
        self.configured.append("power_manage")

    @_api_method("MPU6050.gyro_config")
    def gyro_config(self):
        self.configured.append("gyro_config")

    @_api_method("MPU6050.accel_config")
    def accel_config(self):
        self.configured.append("accel_config")

    def read_accelerometer(self):
        return simsensors._read("MPU6050.read_accelerometer", self)

    def read_gyroscope(self):
        return simsensors._read("MPU6050.read_gyroscope", self)

    def get_temperature(self):
        return simsensors._read("MPU6050.get_temperature", self)
