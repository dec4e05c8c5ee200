import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "sim"))

import simboard  # noqa: E402
import RPi.GPIO as GPIO  # noqa: E402


@pytest.fixture(autouse=True)
def board_bcm():
    """A fresh board in Broadcom numbering, with an empty call log."""
    simboard.reset(keep_mode=False)
    GPIO.setmode(GPIO.BCM)
    simboard.clear_calls()
    yield
    simboard.reset(keep_mode=False)


class Recorder:
    """Edge callback that keeps the channels it received and the threads it ran on."""

    def __init__(self):
        self.channels = []
        self.threads = []

    def __call__(self, channel):
        import threading
        self.channels.append(channel)
        self.threads.append(threading.current_thread())


@pytest.fixture
def recorder():
    return Recorder()
