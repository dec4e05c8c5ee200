import threading

import pytest

import simboard
import RPi.GPIO as GPIO


@pytest.fixture(autouse=True)
def board():
    """A board at power-on, in the Broadcom numbering the probes selected when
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


class Recorder:
    """Edge callback that keeps the channels it got and the threads it ran on."""

    def __init__(self, also=None):
        self.channels = []
        self.threads = []
        self.also = also

    def __call__(self, channel):
        self.channels.append(channel)
        self.threads.append(threading.current_thread())
        if self.also is not None:
            self.also(channel)


@pytest.fixture
def recorder():
    return Recorder()


@pytest.fixture
def make_recorder():
    return Recorder
