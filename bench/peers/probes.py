"""The landed sensor probes written in plain Python, making the same library calls."""

import math

import RPi.GPIO as GPIO
import board
import busio
import adafruit_ads1x15.ads1115 as ADS
from adafruit_ads1x15.analog_in import AnalogIn


class LogicLevelProbe:
    def __init__(self, pin_number, pull_up_down):
        try:
            GPIO.setup(pin_number, GPIO.IN, pull_up_down=pull_up_down)
            self.pin_number = pin_number
        except Exception as e:
            print("Error while initializing a sensor DigitalInputSensor", e)

    def read_raw_input_signal(self):
        try:
            return GPIO.input(self.pin_number)
        except Exception:
            return -1


class VoltageProbe:
    def __init__(self, analog_channel):
        try:
            i2c = busio.I2C(board.SCL, board.SDA)
            ads = ADS.ADS1115(i2c)
            self.voltageMax = 3.3
            self.chan0 = AnalogIn(ads, analog_channel)
        except Exception as e:
            print("Error while initializing a sensor AnalogInputSensor", e)

    def read_raw_input_signal(self):
        try:
            return self.chan0.voltage
        except Exception:
            return -1


class ThermistorProbe:
    def __init__(self, analog_channel):
        try:
            i2c = busio.I2C(board.SCL, board.SDA)
            ads = ADS.ADS1115(i2c)
            self.__voltageMax = 3.3
            self.__chan0 = AnalogIn(ads, analog_channel)
        except Exception as e:
            print("Error while initializing a sensor Ky013Sensor", e)

    def read_temp_c(self):
        try:
            resistance = (self.__chan0.voltage / self.__voltageMax * 10000) / (
                1 - self.__chan0.voltage / self.__voltageMax)
            kelvin = 1 / (math.log(resistance / 10000) * (1 / 3950) + 1 / 298.15)
            return kelvin - 273.15
        except Exception:
            return -1
