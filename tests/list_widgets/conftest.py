import pytest
from PyQt5.QtWidgets import QWidget

import GaugeControl
import ItemRosterControl
import SpinFieldControl
from list_support import GAUGE_ARGS, LIST_ARGS, SPIN_ARGS


@pytest.fixture
def parent(qapp):
    widget = QWidget()
    widget.resize(400, 300)
    yield widget
    widget.deleteLater()


@pytest.fixture
def make_list(parent):
    def make(items=None, **changes):
        return ItemRosterControl.ItemRosterControl(parent, **{**LIST_ARGS, "text_items": items, **changes})
    return make


@pytest.fixture
def make_spin(parent):
    def make(**changes):
        return SpinFieldControl.SpinFieldControl(parent, **{**SPIN_ARGS, **changes})
    return make


@pytest.fixture
def make_gauge(parent):
    def make(**changes):
        return GaugeControl.GaugeControl(parent, **{**GAUGE_ARGS, **changes})
    return make


class Emissions(list):
    """Records the arguments of each emission of a signal."""

    def __call__(self, *args):
        self.append(args[0] if len(args) == 1 else args)


@pytest.fixture
def emissions():
    return Emissions
