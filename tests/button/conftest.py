import pytest
from PyQt5.QtWidgets import QWidget

import PressControl
from button_support import ARGS


@pytest.fixture
def parent(qapp):
    widget = QWidget()
    yield widget
    widget.deleteLater()


@pytest.fixture
def make(parent):
    def make(**changes):
        return PressControl.PressControl(parent, **{**ARGS, **changes})
    return make


@pytest.fixture
def button(make):
    return make()


@pytest.fixture
def fonts_set(monkeypatch):
    """Fonts handed to setFont by any button (the widget's font() is overridden by the sheet's px size)."""
    from PyQt5.QtWidgets import QPushButton
    fonts = []

    def set_font(self, font):
        fonts.append(font)
        QPushButton.setFont(self, font)
    monkeypatch.setattr(PressControl.PressControl, "setFont", set_font, raising=False)
    return fonts
