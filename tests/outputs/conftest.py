import pytest

import simboard
import RPi.GPIO as GPIO


@pytest.fixture(autouse=True)
def board():
    """A board at power-on, in the Broadcom numbering the drivers selected when
    they loaded, with an empty call log."""
    simboard.reset()
    if simboard.mode() != GPIO.BCM:
        # Another test handed the board back in another mode; the probes'
        # load-time setmode ran only once per process.
        simboard.reset(keep_mode=False)
        GPIO.setmode(GPIO.BCM)
    simboard.clear_calls()
    yield
    simboard.reset()
