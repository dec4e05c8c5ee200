import pytest

from support import board_at_power_on


@pytest.fixture(autouse=True)
def board():
    yield from board_at_power_on()
