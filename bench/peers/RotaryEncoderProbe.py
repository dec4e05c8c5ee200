"""The rotary encoder written in plain Python, making the same library calls."""

import RPi.GPIO as GPIO


class RotaryEncoderProbe:
    def __init__(self, clk_pin, dt_pin, button_pin, pull_up_down):
        try:
            self.clk_pin = clk_pin
            self.dt_pin = dt_pin
            self.button_pin = button_pin
            self.counter = 0
            self.direction = True
            self.PIN_CLK_LAST = 0
            self.PIN_CLK_CURRENT = 0
            self.delayTime = 0.01
            GPIO.setup(clk_pin, GPIO.IN, pull_up_down=GPIO.PUD_UP)
            GPIO.setup(dt_pin, GPIO.IN, pull_up_down=GPIO.PUD_UP)
            GPIO.setup(button_pin, GPIO.IN, pull_up_down=pull_up_down)
        except Exception as e:
            print("Error while initializing a sensor Ky040Sensor", e)

    def add_event_listener_direction(self, edge, bounce_time, callback):
        try:
            self.direction_callback = callback
            GPIO.add_event_detect(self.clk_pin, edge, callback=self.event_direction, bouncetime=bounce_time)
        except Exception as e:
            print("Error while adding direction event detection Ky040Sensor", e)

    def event_direction(self, event):
        try:
            self.PIN_CLK_CURRENT = GPIO.input(self.clk_pin)
            if self.PIN_CLK_CURRENT != self.PIN_CLK_LAST:
                if GPIO.input(self.dt_pin) != self.PIN_CLK_CURRENT:
                    self.counter += 1
                    self.direction = True
                else:
                    self.direction = False
                    self.counter -= 1
                print("Rotation detected: ")
                if self.direction:
                    print("direction of rotation: Clockwise")
                else:
                    print("direction of rotation: counterclockwise")
            self.direction_callback(event)
        except Exception as e:
            print("Error while reading direction Ky040Sensor", e)

    def event_button(self, event):
        try:
            self.counter = 0
            self.button_callback(event)
        except Exception as e:
            print("Error while calling button callback Ky040Sensor", e)
