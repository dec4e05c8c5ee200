"""The output drivers written in plain Python, making the same library calls."""

import RPi.GPIO as GPIO


class SingleSwitchDrive:
    def __init__(self, red_pin_number):
        try:
            self.red_pin_number = red_pin_number
            self.red_state = False
            GPIO.setup(red_pin_number, GPIO.OUT, initial=GPIO.LOW)
        except Exception as e:
            print("Error while initializing a sensor OneOutputModule", e)

    def turn_output_one(self, state):
        try:
            pin = self.red_pin_number
            level = GPIO.HIGH if state == GPIO.HIGH else GPIO.LOW
            GPIO.output(pin, level)
            self.red_state = state
        except Exception as e:
            print("Error while turning red led " + str(state) + " OneOutputModule", e)

    def is_output_one_on(self):
        return self.red_state == GPIO.HIGH


class RelayDrive:
    def __init__(self, pin_number):
        try:
            self.pin_number = pin_number
            self.state = False
            GPIO.setup(self.pin_number, GPIO.OUT)
            GPIO.output(self.pin_number, False)
        except Exception as e:
            print("Error while initializing a sensor Ky019Sensor", e)

    def turn_on(self):
        try:
            GPIO.output(self.pin_number, True)
            self.state = True
        except Exception as e:
            print("Error while turning red on Ky019Sensor", e)

    def is_on(self):
        return self.state


class StepDrive:
    CLOCKWISE = 1
    COUNTER_CLOCKLWISE = 2

    def __init__(self, pulse_pin, dir_pin, enable_pin=None):
        try:
            self.pulse_pin = pulse_pin
            self.dir_pin = dir_pin
            self.enable_pin = enable_pin
            self.delay = 0.0000001
            GPIO.setup(pulse_pin, GPIO.OUT)
            GPIO.setup(dir_pin, GPIO.OUT)
            if enable_pin is not None:
                GPIO.setup(enable_pin, GPIO.OUT)
        except Exception as e:
            print("Error while initializing a StepperMotor", e)

    def rotate_motor(self, nb_pulses, direction):
        try:
            if direction == StepDrive.CLOCKWISE:
                GPIO.output(self.dir_pin, GPIO.LOW)
            else:
                GPIO.output(self.dir_pin, GPIO.HIGH)
            for _ in range(nb_pulses):
                self.run()
        except Exception as e:
            print("Error while rotating StepperMotor", e)

    def run(self):
        GPIO.output(self.pulse_pin, GPIO.HIGH)
        sleep(self.delay)
        GPIO.output(self.pulse_pin, GPIO.LOW)
        sleep(self.delay)


def sleep(seconds):
    """Replaced by the bench; the module binds `sleep` as the compiled one does."""
    raise NotImplementedError
