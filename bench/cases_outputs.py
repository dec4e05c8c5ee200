"""The output drivers: a switch action and its getter, a relay action, and a
stepper rotation, over GPIO calls made in C."""

import types

import RelayDrive
import SingleSwitchDrive
import StepDrive
from peers import outputs


def c_gpio():
    """As on a real board, the GPIO library's calls are C functions."""
    levels = {}
    return types.SimpleNamespace(HIGH=1, LOW=0, OUT=0, output=levels.__setitem__)


def cases(env):
    gpio = c_gpio()
    compiled_modules = (SingleSwitchDrive, RelayDrive, StepDrive)
    saved = [m.GPIO for m in compiled_modules], outputs.GPIO
    switches = env.keep(SingleSwitchDrive.SingleSwitchDrive(17)), outputs.SingleSwitchDrive(17)
    relays = env.keep(RelayDrive.RelayDrive(18)), outputs.RelayDrive(18)
    steppers = env.keep(StepDrive.StepDrive(20, 21)), outputs.StepDrive(20, 21)
    for m in compiled_modules:
        m.GPIO = gpio
    outputs.GPIO = gpio
    # The half-period sleep is the interpreter's own in both; a zero-length C
    # call in its place keeps the bench about the driver's own work.
    saved_sleep = StepDrive.sleep, outputs.sleep
    StepDrive.sleep = outputs.sleep = abs
    try:
        yield ("SingleSwitchDrive.turn_output_one (C GPIO)",
               lambda: switches[0].turn_output_one(True), lambda: switches[1].turn_output_one(True),
               lambda: gpio.output(17, gpio.HIGH))
        yield ("SingleSwitchDrive.is_output_one_on", switches[0].is_output_one_on, switches[1].is_output_one_on,
               None)
        yield ("RelayDrive.turn_on (C GPIO)", relays[0].turn_on, relays[1].turn_on, lambda: gpio.output(18, True))
        yield ("StepDrive.rotate_motor 10 pulses (C GPIO)",
               lambda: steppers[0].rotate_motor(10, 1), lambda: steppers[1].rotate_motor(10, 1), None)
    finally:
        for m, g in zip(compiled_modules, saved[0]):
            m.GPIO = g
        outputs.GPIO = saved[1]
        StepDrive.sleep, outputs.sleep = saved_sleep
