import pytest
from PyQt5.QtWidgets import QWidget

import OptionControl
import SwitchControl
import TickControl
from choice_support import OPTION_ARGS, SWITCH_ARGS, TICK_ARGS


@pytest.fixture
def windows(qapp):
    """Two top-level windows, deleted after the test."""
    made = [QWidget(), QWidget()]
    yield made
    for window in made:
        window.deleteLater()
    qapp.processEvents()


@pytest.fixture
def parent(windows):
    return windows[0]


@pytest.fixture
def make_tick(parent):
    def make(**changes):
        return TickControl.TickControl(parent, **{**TICK_ARGS, **changes})
    return make


@pytest.fixture
def registry():
    """The process-wide group registry, emptied so each test starts with fresh group ids."""
    groups = OptionControl.RadioButtonGroupManager._groups
    groups.clear()
    yield OptionControl.RadioButtonGroupManager
    groups.clear()


@pytest.fixture
def make_option(parent, registry):
    def make(win=None, **changes):
        return OptionControl.OptionControl(win or parent, **{**OPTION_ARGS, **changes})
    return make


@pytest.fixture
def make_switch(parent):
    def make(**changes):
        return SwitchControl.SwitchControl(parent, **{**SWITCH_ARGS, **changes})
    return make
