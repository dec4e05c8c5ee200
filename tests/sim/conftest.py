import pytest

import simboard
import RPi.GPIO as GPIO


def _fresh_board(mode):
    simboard.reset(keep_mode=False)
    if mode is not None:
        GPIO.setmode(mode)
    simboard.clear_calls()


@pytest.fixture(autouse=True)
def board_bcm():
    """A fresh board in Broadcom numbering, with an empty call log."""
    # Modules loaded by other tests in this process selected their mode once;
    # hand the board back with that mode.
    mode_before = simboard.mode()
    _fresh_board(GPIO.BCM)
    yield
    _fresh_board(mode_before)
