"""The runtime behaves as the Python it stands for: hostile values get Python's
errors, super() follows the class, reads happen in Python's order, and the
fast Qt path gives way to overrides and unexpected types."""

import sys
import unittest.mock
import weakref

import pytest
from PyQt5.QtWidgets import QMainWindow, QPushButton, QWidget

import PressControl
import WindowModule
import ZoneControl

sys.path.insert(0, str(__import__("support").ROOT / "tests" / "button"))
from button_support import ARGS, BORDER, COLOURS  # noqa: E402
from support import python_peer  # noqa: E402

INTERNALS = ("Unable to cast", "PYBIND11", "pybind11", "C++")


@pytest.fixture
def host(qapp):
    window = QMainWindow()
    yield window
    window.deleteLater()


@pytest.fixture
def screen(host):
    return WindowModule.Screen(host, "home", "Home", 640, 480, "#336699")


def message(error):
    text = str(error.value)
    assert not any(word in text for word in INTERNALS), text
    return text


@pytest.mark.parametrize("value", ["1" * 40000, "12\udc80", "12\x00junk", b"12", 1.5])
def test_bad_sizes_raise_value_errors_naming_the_whole_value(screen, value):
    with pytest.raises(ValueError) as error:
        screen.set_property("width", value)
    assert message(error) == f"invalid window geometry '{value}x480+0+0'"


def test_a_huge_number_as_size_gets_the_interpreters_error(screen):
    # Interpreters before the limit on int-to-text digits (3.9.2 here) write the whole number.
    limit = getattr(sys, "get_int_max_str_digits", lambda: None)()
    if limit is not None:
        sys.set_int_max_str_digits(0)
    try:
        with pytest.raises(ValueError) as error:
            screen.set_property("height", 10 ** 40000)
    finally:
        if limit is not None:
            sys.set_int_max_str_digits(limit)
    assert "invalid window geometry" in message(error)


def test_a_keyword_with_a_lone_surrogate_is_an_unexpected_keyword(screen):
    @python_peer("Screen.set_property")
    def set_property(self, property_name, value):
        pass
    with pytest.raises(TypeError) as expected:
        set_property(screen, "title", **{"\udc80": 1})
    with pytest.raises(TypeError) as got:
        screen.set_property("title", **{"\udc80": 1})
    assert message(got) == str(expected.value)


def test_missing_property_chains_the_lookups_own_error_inside_a_host_handler(parent_widget):
    button = PressControl.PressControl(parent_widget, **ARGS)
    try:
        raise RuntimeError("host's own")
    except RuntimeError:
        with pytest.raises(KeyError) as error:
            button.get_property("border/nothing")
    assert error.value.args == ("Property 'border/nothing' not found in properties.",)
    assert isinstance(error.value.__context__, KeyError)
    assert error.value.__context__.args == ("nothing",)


@pytest.fixture
def parent_widget(qapp):
    widget = QWidget()
    yield widget
    widget.deleteLater()


class Unreferenceable:
    """A window stand-in that records calls and cannot be weakly referenced."""
    __slots__ = ("calls",)

    def __init__(self):
        self.calls = []

    def __getattr__(self, name):
        return lambda *args: self.calls.append((name, args))


@pytest.mark.parametrize("make_parent", [unittest.mock.MagicMock, Unreferenceable])
def test_a_parent_that_is_no_qt_window_is_used_as_it_is(qapp, make_parent):
    parent = make_parent()
    screen = WindowModule.Screen(parent, "s", "Title", 300, 200, None)
    screen.set_property("title", "New")
    screen.set_property("width", 320)
    if isinstance(parent, Unreferenceable):
        assert ("setWindowTitle", ("New",)) in parent.calls
        assert ("setGeometry", (0, 0, 320, 200)) in parent.calls
    else:
        parent.setWindowTitle.assert_called_with("New")
        parent.setGeometry.assert_called_with(0, 0, 320, 200)


def test_super_follows_the_class_not_its_global_name(host, monkeypatch):
    original = WindowModule.Screen

    class Screen(original):
        def __init__(self, *args):
            super().__init__(*args)
            self.extended = True

    monkeypatch.setattr(WindowModule, "Screen", Screen)
    screen = Screen(host, "home", "Home", 640, 480, "#336699")
    assert screen.extended and screen.title == "Home"
    assert isinstance(original(host, "b", "B", 10, 10, None), QMainWindow)


def test_grid_cell_items_are_read_left_to_right(tk_window):
    reads = []

    class Cell(list):
        def __getitem__(self, index):
            reads.append(index)
            return list.__getitem__(self, index)

    ZoneControl.ZoneControl(tk_window, 1, "red", 1, 2, "t", 0, 0, "", 0, Cell([1, 2]))
    assert reads[:2] == [0, 1]
    with pytest.raises(KeyError) as error:
        ZoneControl.ZoneControl(tk_window, 1, "red", 1, 2, "t", 0, 0, "", 0, {})
    assert error.value.args == (0,)


def test_font_settings_are_read_in_the_order_python_reads_them(parent_widget):
    button = PressControl.PressControl(parent_widget, **ARGS)
    reads = []

    class Font(dict):
        def __getitem__(self, key):
            reads.append(key)
            return dict.__getitem__(self, key)

    button.properties["textFont"] = Font(button.properties["textFont"])
    button.create_font()
    assert reads == ["fontFamily", "fontSize", "bold", "italic", "underline"]


# ---- The fast Qt path and its fallback -------------------------------------------


def test_an_overriding_subclass_gets_its_own_steps_run(parent_widget):
    class Framed(PressControl.PressControl):
        def update_border(self):
            self.setStyleSheet(self.styleSheet() + "border: 9px dotted blue;")

    button = Framed(parent_widget, **ARGS)
    button.set_property("textFont/fontSize", 20)
    assert button.styleSheet() == COLOURS.replace("12px", "20px") + "border: 9px dotted blue;"


def test_an_instance_attribute_shadowing_a_step_is_called(parent_widget):
    button = PressControl.PressControl(parent_widget, **ARGS)
    calls = []
    button.update_style = lambda: calls.append("update_style")
    button.set_property("textFont/fontSize", 20)
    assert calls == ["update_style"]
    assert button.styleSheet() == BORDER


class Width(int):
    def __format__(self, spec):
        return f"{int(self)}.0"


@pytest.mark.parametrize("writes", [
    [("textFont/fontSize", 17), ("border/borderColor", "green"), ("zIndex", 4)],
    [("textFont/fontFamily", "Café Sans"), ("textFont/fontSize", 0)],      # one byte a character
    [("textFont/fontFamily", "微软雅黑"), ("text", "𝄞 clef")],              # wider characters
    [("border/borderSize", -3), ("zIndex", -2 ** 63)],
    [("border/borderSize", 10 ** 30), ("zIndex", True)],
    [("border/borderSize", Width(5)), ("border/borderColor", "#ÿÿÿ")],
    [("border/borderColor", "красный"), ("backColor", "𝄞 blue"), ("border/radius/topLeft", -7)],
    [("foreColor", "\ud800"), ("border/radius/enabled", False)],
], ids=["ascii", "latin-1", "wide", "negative", "huge-and-bool", "int-subclass", "wide-sheet", "lone-surrogate"])
def test_the_fast_path_gives_the_same_widget_as_the_python_path(parent_widget, writes):
    fast = PressControl.PressControl(parent_widget, **ARGS)

    class Plain(PressControl.PressControl):
        def setStyleSheet(self, sheet):     # any override sends everything by name
            QPushButton.setStyleSheet(self, sheet)

    slow = Plain(parent_widget, **ARGS)
    outcomes = []
    for button in (fast, slow):
        try:
            for path, value in writes:
                button.set_property(path, value)
        except Exception as error:          # the binding's own refusal, the same on both paths
            outcomes.append((type(error), str(error)))
        else:
            outcomes.append(None)
    assert outcomes[0] == outcomes[1]
    assert fast.styleSheet() == slow.styleSheet()
    assert fast.font().toString() == slow.font().toString()
    if writes[-1][0] == "border/borderColor":
        assert "border: 5px solid" in fast.styleSheet()   # the width's text form, not its format()


def test_a_class_patch_between_steps_is_an_override(parent_widget, monkeypatch):
    """One built step put in place of another is not the step the class was built with."""
    button = PressControl.PressControl(parent_widget, **ARGS)
    calls = []

    def update_border(self):
        calls.append("update_border")
    monkeypatch.setattr(PressControl.PressControl, "update_border", PressControl.PressControl.update_text)
    with pytest.raises(TypeError):
        button.set_property("textFont/fontSize", 20)   # update_text(self) lacks its text: it was called
    monkeypatch.setattr(PressControl.PressControl, "update_border", update_border)
    button.set_property("textFont/fontSize", 21)
    assert calls == ["update_border"]


@pytest.mark.parametrize("path, value", [
    ("textFont/fontSize", 12.5),
    ("textFont/fontSize", 2 ** 40),
    ("textFont/bold", "yes"),
    ("textFont/fontFamily", 7),
])
def test_a_value_of_an_unexpected_type_gets_the_bindings_own_error(parent_widget, path, value):
    from PyQt5.QtGui import QFont
    button = PressControl.PressControl(parent_widget, **ARGS)
    family, size = "DejaVu Sans", 12
    kind = {"fontSize": "size", "bold": "bold", "fontFamily": "family"}[path.split("/")[1]]
    if kind == "size":
        size = value
    elif kind == "family":
        family = value
    try:
        font = QFont(family, size)
        font.setBold(value if kind == "bold" else False)
    except Exception as expected:
        with pytest.raises(type(expected)) as got:
            button.set_property(path, value)
        assert str(got.value) == str(expected)
    else:
        # a binding that takes the value (older PyQt5 truncates a float size) gives the button that font
        button.set_property(path, value)
        got = button.font()
        assert (got.family(), got.pointSize(), got.bold()) == (font.family(), font.pointSize(), font.bold())
