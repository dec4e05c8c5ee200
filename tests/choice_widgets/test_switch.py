"""SwitchControl: the toggle table, knob geometry, track and knob sheets, stateChanged."""

import os

import pytest
from PyQt5.QtCore import Qt
from PyQt5.QtWidgets import QPushButton, QWidget

import SwitchControl
from choice_support import SWITCH_ARGS, knob_sheet, off_track, on_track
from support import MODULES, SIM, DeletesWidget, deleted_text, run_python
from tessal.shared import utils

RGBA_RED = utils.color_to_rgba("#ff0000")


@pytest.fixture
def signals():
    """Makes a list that records stateChanged of a switch, with the knob's position and the
    tree's checked at each emission."""
    def watch(switch):
        seen = []
        switch.stateChanged.connect(
            lambda: seen.append((switch.slider.pos().x(), switch.properties["checked"], switch.styleSheet())))
        return seen
    return watch


def knob(switch):
    return switch.slider.geometry().getRect()


@pytest.mark.parametrize("width, height, knob_width, knob_height", [
    (60, 30, 20, 20),
    (61, 30, 20, 20),
    (15, 30, -2, 20),
    (100, 41, 40, 31),
])
def test_knob_geometry(make_switch, width, height, knob_width, knob_height):
    off = make_switch(width=width, height=height)
    on = make_switch(width=width, height=height, checked=True)
    assert off.slider.width == on.slider.width == knob_width
    assert off.slider.pos().x() == 5 and off.slider.pos().y() == 5
    assert on.slider.pos().x() == knob_width + 15 and on.slider.pos().y() == 5
    assert off.slider.geometry().height() == knob_height


def test_construction_off(make_switch, parent):
    switch = make_switch()
    assert isinstance(switch, QPushButton) and switch.parent() is parent
    assert isinstance(switch.slider, QWidget) and switch.slider.parent() is switch
    assert knob(switch) == (5, 5, 20, 20)
    assert switch.geometry().getRect() == (10, 20, 60, 30)
    assert switch.isCheckable() and not switch.isChecked() and switch.text() == ""
    assert switch.styleSheet() == off_track(RGBA_RED, 60, 30)
    assert switch.slider.styleSheet() == knob_sheet("#cccccc")


def test_construction_tree_and_attributes(make_switch):
    switch = make_switch(fore_color="red", rowCol=[1, 2])
    assert switch.properties == {
        "id": "s1", "width": 60, "height": 30, "backColor": RGBA_RED, "posX": 10, "posY": 20,
        "backColorTwo": "green", "togglerBackColorOn": "white", "togglerBackColorOff": "#cccccc",
        "border": {"enabled": False, "borderSize": 0, "borderColor": "", "radius": {"bl": 0}},
        "image": {"enabled": False, "imageName": "", "imageAlign": "", "width": 60, "height": 30},
        "background": False, "bgImageName": "",
        "textFont": {"bold": False, "italic": False, "size": 12, "family": "Arial", "textAlign": ""},
        "text": "", "foreColor": "#000000", "checked": False,
    }
    assert list(switch.properties)[-1] == "checked"
    assert (switch.id, switch.state, switch.rowCol, switch.pos_x, switch.pos_y, switch.width, switch.height) == \
        ("s1", False, [1, 2], 10, 20, 60, 30)
    assert switch.back_color == RGBA_RED
    assert switch.fore_color == utils.color_to_rgba("red")
    assert switch.togglerBackColorOn == utils.color_to_rgba("white")
    assert switch.togglerBackColorOff == utils.color_to_rgba("#cccccc")
    assert switch.get_property("foreColor") == "#000000"


@pytest.mark.parametrize("checked", [True, 1, 1.0])
def test_created_on(make_switch, signals, checked):
    switch = make_switch(checked=checked)
    assert knob(switch) == (35, 5, 20, 20)
    assert switch.styleSheet() == on_track("green")
    assert switch.slider.styleSheet() == knob_sheet("white")
    assert switch.get_property("checked") is checked
    assert not switch.isChecked()


# Each row: the stored checked before, the toggle argument (NOARG for none given),
# the stored checked after, and whether the knob is at the on position after.
NOARG = object()


@pytest.mark.parametrize("before, argument, after, knob_on", [
    (False, NOARG, True, True),
    (True, NOARG, False, False),
    (False, None, True, True),
    (0, None, True, True),
    (None, None, False, False),           # None is not equal to False: a flip turns it off
    ("yes", None, False, False),
    (False, True, True, True),
    (True, True, True, True),
    (False, 1, True, True),
    (True, False, False, False),
    (True, 0, False, False),
    (False, "yes", False, False),
    (True, "yes", True, True),
    (True, 2, True, True),
])
def test_toggle_table(make_switch, signals, before, argument, after, knob_on):
    switch = make_switch(checked=before is True)
    switch.properties["checked"] = before
    seen = signals(switch)
    result = switch.toggle() if argument is NOARG else switch.toggle(argument)
    assert result is None
    assert switch.properties["checked"] is after
    assert switch.slider.pos().x() == (35 if knob_on else 5)
    assert len(seen) == 1
    assert switch.styleSheet() == (on_track("green") if after else off_track(RGBA_RED, 60, 30))
    assert switch.slider.styleSheet() == knob_sheet("white" if after else "#cccccc")


def test_signal_comes_after_the_move_and_before_the_rebuild(make_switch, signals):
    switch = make_switch()
    seen = signals(switch)
    switch.toggle()
    assert seen == [(35, True, off_track(RGBA_RED, 60, 30))]
    assert switch.styleSheet() == on_track("green")


def test_click_flips_without_passing_the_flag(make_switch, signals, qtbot):
    switch = make_switch(checked=True)
    seen = signals(switch)
    switch.show()
    qtbot.mouseClick(switch, Qt.LeftButton, pos=switch.rect().center())
    assert switch.get_property("checked") is False
    assert switch.slider.pos().x() == 5
    assert switch.isChecked()                 # Qt's own flag flipped on its own
    assert len(seen) == 1
    qtbot.mouseClick(switch, Qt.LeftButton, pos=switch.rect().center())
    assert switch.get_property("checked") is True and len(seen) == 2


def test_click_calls_toggle_by_name(parent, qtbot):
    calls = []

    class Logged(SwitchControl.SwitchControl):
        def toggle(self, *args):
            calls.append(args)
            super().toggle(*args)

    switch = Logged(parent, **SWITCH_ARGS)
    switch.show()
    qtbot.mouseClick(switch, Qt.LeftButton, pos=switch.rect().center())
    assert calls == [()]


@pytest.mark.parametrize("value, after, knob_x, emitted", [
    (None, False, 5, 1),
    (True, True, 35, 1),
    (False, False, 5, 1),
    ("maybe", "maybe", 35, 1),
])
def test_set_property_checked(make_switch, signals, value, after, knob_x, emitted):
    switch = make_switch(checked=True)
    switch.properties["checked"] = None if value is None else True
    seen = signals(switch)
    switch.set_property("checked", value)
    assert switch.get_property("checked") == after
    assert switch.slider.pos().x() == knob_x
    assert len(seen) == emitted
    on = switch.properties["checked"] == True  # noqa: E712
    assert switch.styleSheet() == (on_track("green") if on else off_track(RGBA_RED, 60, 30))
    assert switch.slider.styleSheet() == knob_sheet("white" if on else "#cccccc")


def test_width_change_off_and_knob_follows(make_switch):
    switch = make_switch()
    switch.set_property("width", 200)
    assert switch.styleSheet() == off_track(RGBA_RED, 200, 30)
    assert switch.size().width() == 200 and switch.size().height() == 30
    assert knob(switch) == (5, 5, 90, 20)
    switch.toggle()
    assert knob(switch) == (105, 5, 90, 20)    # right edge 5 px in from the new track end


def test_size_change_on_keeps_knob_at_the_right_end(make_switch):
    switch = make_switch(checked=True)
    switch.set_property("width", 100)
    assert knob(switch) == (55, 5, 40, 20)
    switch.set_property("height", 50)
    assert knob(switch) == (55, 5, 40, 40)
    assert switch.size().height() == 50 and switch.slider.width == 40


def test_bad_width_is_stored_and_raises(make_switch):
    switch = make_switch()
    with pytest.raises(TypeError, match="setFixedSize"):
        switch.set_property("width", "wide")
    assert switch.get_property("width") == "wide"
    assert knob(switch) == (5, 5, 20, 20)


@pytest.mark.parametrize("path, value, check", [
    ("backColor", "navy", lambda s: s.styleSheet() == off_track("navy", 60, 30)),
    ("backColorTwo", "teal", lambda s: s.get_property("backColorTwo") == "teal"),
    ("togglerBackColorOff", "black", lambda s: s.slider.styleSheet() == knob_sheet("black")),
    ("textFont/size", 20, lambda s: s.get_property("textFont/size") == 20),
    ("posX", 33, lambda s: s.pos().x() == 33 and s.pos().y() == 20),
    ("posY", 44, lambda s: s.pos().y() == 44),
    ("new/key", 1, lambda s: s.properties["new"] == {"key": 1}),
])
def test_set_property_paths(make_switch, signals, path, value, check):
    switch = make_switch()
    seen = signals(switch)
    assert switch.set_property(path, value) is None
    assert check(switch)
    assert seen == []


def test_update_styles_clears_track_sheet_then_styles(make_switch, monkeypatch):
    switch = make_switch()
    sheets = []
    monkeypatch.setattr(SwitchControl.SwitchControl, "setStyleSheet",
                        lambda self, s: (sheets.append(s), QPushButton.setStyleSheet(self, s)), raising=False)
    switch.update_styles()
    assert sheets == ["", off_track(RGBA_RED, 60, 30)]


def test_missing_key_and_bad_paths(make_switch):
    switch = make_switch()
    with pytest.raises(KeyError, match="Property 'nope' not found in properties."):
        switch.get_property("nope")
    with pytest.raises(TypeError):
        switch.set_property("checked/x", 1)
    del switch.properties["backColorTwo"]
    with pytest.raises(KeyError):
        switch.toggle(True)


@pytest.mark.parametrize("change, error", [
    ({"back_color": "not a colour"}, ValueError),
    ({"width": "wide"}, TypeError),
    ({"height": None}, TypeError),
])
def test_constructor_errors_leave_no_widget(parent, change, error):
    with pytest.raises(error):
        SwitchControl.SwitchControl(parent, **{**SWITCH_ARGS, **change})
    assert not [c for c in parent.children() if isinstance(c, SwitchControl.SwitchControl)]


def test_class_shape():
    cls = SwitchControl.SwitchControl
    own = [n for n in vars(cls) if not n.startswith("__") or n == "__init__"]
    assert own == ["stateChanged", "__init__", "toggle", "update_style", "update_styles", "set_property",
                   "get_property"]
    assert cls.update_style.__doc__ == "Apply the style based on properties."
    assert cls.set_property.__doc__ == "Dynamically update a property and apply changes."
    with pytest.raises(TypeError):
        cls(None, *list(SWITCH_ARGS.values())[:-1])
    with pytest.raises(TypeError):
        cls(None, *SWITCH_ARGS.values(), None, None)


@pytest.mark.parametrize("path", ["checked", "backColorTwo"])
def test_click_after_a_refused_value_reports_it_and_goes_on(path):
    # The click slot runs from Qt: an error let out there would end the process.
    result = run_python(f"""
        import sys
        from PyQt5.QtWidgets import QApplication, QWidget
        app = QApplication([])
        import SwitchControl
        from choice_support import SWITCH_ARGS

        class Refuses:
            def __eq__(self, other): raise LookupError("eq refused")
            def __str__(self): raise LookupError("str refused")
            __hash__ = object.__hash__

        hooked = []
        sys.excepthook = lambda kind, value, trace: hooked.append(value)
        parent = QWidget()
        switch = SwitchControl.SwitchControl(parent, **SWITCH_ARGS)
        try:
            switch.set_property({path!r}, Refuses())
        except LookupError:
            pass
        switch.click()
        print([str(e) for e in hooked])
        switch.set_property({path!r}, {dict(checked=True, backColorTwo="green")[path]!r})
        switch.click()
        print(switch.get_property("checked"))
    """, env_extra={"PYTHONPATH": f"{MODULES}:{SIM}:{os.path.dirname(__file__)}"})
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[0] in ("['eq refused']", "['str refused']")
    assert lines[1] == "False"


@pytest.mark.parametrize("narrow", [0, 1])
@pytest.mark.parametrize("checked, knob_x", [(True, 35), (False, 5)])
def test_a_resize_puts_the_knob_on_the_side_of_the_state(make_switch, narrow, checked, knob_x):
    # On a track of width 0 or 1 the knob's two places hardly differ: only the state tells them apart.
    switch = make_switch(width=narrow, checked=checked)
    switch.set_property("width", 60)
    assert knob(switch) == (knob_x, 5, 20, 20)
    switch.set_property("height", 40)
    assert knob(switch) == (knob_x, 5, 20, 30)


class DeletesOnEquality(DeletesWidget):
    def __eq__(self, other):
        self._delete()
        return self.text == other

    __hash__ = object.__hash__


@pytest.mark.parametrize("path, hostile, deleted", [
    ("checked", lambda s: DeletesOnEquality(s, True), "switch"),
    ("backColor", lambda s: DeletesWidget(s, "navy"), "switch"),
    ("width", lambda s: DeletesWidget(s, 60), "switch"),
    ("togglerBackColorOff", lambda s: DeletesWidget(s, "black"), "knob"),
])
def test_a_value_deleting_the_switch_gives_the_binding_error(make_switch, path, hostile, deleted):
    switch = make_switch()
    used_last = dict(switch=switch, knob=switch.slider)[deleted]
    with pytest.raises(RuntimeError) as caught:
        switch.set_property(path, hostile(switch))
    assert str(caught.value) == deleted_text(used_last)
