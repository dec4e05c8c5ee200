"""The software PWM driver in plain Python, with the same library calls and message lines."""

import RPi.GPIO as GPIO

TAG = "PwmOutputSensor"


def driver(name, tag):
    def __init__(self, pin_number, frequency=500):
        try:
            GPIO.setup(pin_number, GPIO.OUT)
            self.frequency = frequency
            self.pwm = GPIO.PWM(pin_number, self.frequency)
            self.pwm.start(50)
        except Exception as e:
            print("Error while initializing a sensor " + tag, e)

    def set_frequency(self, frequency):
        try:
            self.pwm.ChangeFrequency(frequency)
            self.frequency = frequency
        except Exception as e:
            print("Error while changing the frequency " + tag, e)
    return type(name, (), {"__init__": __init__, "set_frequency": set_frequency})


GPIO.setmode(GPIO.BCM)
PulseWidthDrive = driver("PulseWidthDrive", TAG)
