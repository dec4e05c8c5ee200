import pytest
from PyQt5.QtWidgets import QLabel, QWidget

import CalendarClockControl
import CaptionControl
import EntryControl
from text_support import ENTRY_ARGS, LABEL_ARGS, PICKER_ARGS


@pytest.fixture
def parent(qapp):
    widget = QWidget()
    widget.resize(400, 300)
    yield widget
    widget.deleteLater()


@pytest.fixture
def make_label(parent):
    def make(cls=CaptionControl.CaptionControl, **changes):
        return cls(parent, **{**LABEL_ARGS, **changes})
    return make


@pytest.fixture
def label(make_label, qapp):
    made = make_label()
    qapp.processEvents()        # the constructor's sheet is a queued write
    return made


@pytest.fixture
def make_entry(parent):
    def make(**changes):
        return EntryControl.EntryControl(parent, **{**ENTRY_ARGS, **changes})
    return make


@pytest.fixture
def entry(make_entry):
    return make_entry()


@pytest.fixture
def make_picker(parent):
    def make(**changes):
        return CalendarClockControl.CalendarClockControl(parent, **{**PICKER_ARGS, **changes})
    return make


@pytest.fixture
def picker(make_picker):
    return make_picker()


class BaseSpy(QLabel):
    """Sits between the label class and QLabel to see what reaches the base class."""
    seen = None

    def mousePressEvent(self, event):
        self.seen.append("base press")
        super().mousePressEvent(event)

    def mouseReleaseEvent(self, event):
        self.seen.append("base release")
        super().mouseReleaseEvent(event)


class SpiedLabel(CaptionControl.CaptionControl, BaseSpy):
    pass


@pytest.fixture
def spied_label(make_label, parent, qtbot):
    """A shown, focusable label whose base-class handlers and clicked signal log into .seen."""
    made = make_label(cls=SpiedLabel)
    made.seen = []
    made.clicked.connect(lambda: made.seen.append("clicked"))
    parent.show()
    parent.activateWindow()
    qtbot.waitExposed(parent)
    return made
