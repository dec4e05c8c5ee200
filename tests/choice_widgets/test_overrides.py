"""Host overrides and values of unexpected types take the calls by name; the end state
is the same either way."""

import pytest
from PyQt5.QtGui import QFont
from PyQt5.QtWidgets import QPushButton, QWidget

import OptionControl
import SwitchControl
import TickControl
from choice_support import OPTION_ARGS, SWITCH_ARGS, TICK_ARGS, knob_sheet, off_track, on_track


@pytest.mark.parametrize("cls, args", [(TickControl.TickControl, TICK_ARGS),
                                       (OptionControl.OptionControl, OPTION_ARGS)])
def test_overridden_update_style_is_used_by_set_property(parent, registry, cls, args):
    class Custom(cls):
        def update_style(self):
            self.setStyleSheet("color: red;")

    widget = Custom(parent, **args)
    widget.set_property("textFont/fontSize", 20)
    assert widget.styleSheet() == "color: red;"
    assert widget.font().pointSize() == 20


@pytest.mark.parametrize("cls, args", [(TickControl.TickControl, TICK_ARGS),
                                       (OptionControl.OptionControl, OPTION_ARGS)])
def test_font_size_of_another_type_gets_what_the_binding_makes_of_it(parent, registry, cls, args):
    widget = cls(parent, **args)
    family = widget.get_property("textFont/fontFamily")
    try:
        font = QFont(family, 12.5)
    except TypeError as expected:
        with pytest.raises(TypeError) as got:
            widget.set_property("textFont/fontSize", 12.5)
        assert str(got.value) == str(expected)
        assert widget.styleSheet() == ""          # cleared before the font step failed
    else:
        # older PyQt5 releases truncate a float size: the widget gets that font
        widget.set_property("textFont/fontSize", 12.5)
        assert widget.font().pointSize() == font.pointSize()
    assert widget.get_property("textFont/fontSize") == 12.5


class ByName(SwitchControl.SwitchControl):
    """Its own setStyleSheet: every sheet goes through the binding, the clear included."""

    def __init__(self, *args, **kwargs):
        self.sheets = []
        super().__init__(*args, **kwargs)

    def setStyleSheet(self, sheet):
        self.sheets.append(sheet)
        QPushButton.setStyleSheet(self, sheet)


@pytest.fixture
def pair(windows, qtbot):
    fast = SwitchControl.SwitchControl(windows[0], **SWITCH_ARGS)
    slow = ByName(windows[1], **SWITCH_ARGS)
    for window in windows:
        window.resize(200, 100)
        window.show()
        qtbot.waitExposed(window)
    return fast, slow


@pytest.mark.parametrize("steps", [
    [("toggle",)],
    [("set_property", "backColor", "#123456")],
    [("toggle",), ("set_property", "backColorTwo", "orange"), ("set_property", "width", 90)],
    [("set_property", "togglerBackColorOff", "black"), ("toggle", True), ("toggle", False)],
])
def test_same_end_state_with_or_without_the_clear(pair, qapp, steps):
    fast, slow = pair
    for name, *args in steps:
        getattr(fast, name)(*args)
        getattr(slow, name)(*args)
    assert "" in slow.sheets                   # the by-name path clears first
    qapp.processEvents()
    assert fast.styleSheet() == slow.styleSheet()
    assert fast.slider.styleSheet() == slow.slider.styleSheet()
    assert fast.grab().toImage() == slow.grab().toImage()


def test_failed_read_leaves_the_track_cleared(make_switch):
    switch = make_switch()
    del switch.properties["backColorTwo"]
    with pytest.raises(KeyError, match="backColorTwo"):
        switch.toggle(True)
    assert switch.styleSheet() == ""
    assert switch.slider.styleSheet() == knob_sheet("#cccccc")


def test_replaced_knob_gets_its_sheet_by_name(make_switch):
    switch = make_switch()
    sheets = []

    class Knob(QWidget):
        width = 20

        def setStyleSheet(self, sheet):
            sheets.append(sheet)

        def move(self, *args):
            pass

    switch.slider = Knob(switch)
    switch.toggle()
    assert sheets == [knob_sheet("white")]
    assert switch.styleSheet() == on_track("green")


def test_colour_that_is_no_text_goes_in_as_its_text(make_switch):
    switch = make_switch()
    switch.set_property("backColor", 7)
    assert switch.styleSheet() == off_track(7, 60, 30)


def test_colour_with_a_lone_surrogate_gets_the_binding_answer(make_switch):
    switch = make_switch()
    slow = ByName(switch.parent(), **SWITCH_ARGS)
    outcomes = []
    for widget in (switch, slow):
        try:
            widget.set_property("backColor", "\udc80")
            outcomes.append(("ok", widget.styleSheet()))
        except Exception as e:  # the binding decides; both paths must agree
            outcomes.append((type(e), widget.styleSheet()))
    assert outcomes[0] == outcomes[1]
