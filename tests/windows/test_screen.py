import gc

import pytest
from PyQt5.QtWidgets import QMainWindow

import WindowModule
from tessal.shared import utils


@pytest.fixture
def host(qapp):
    window = QMainWindow()
    window.setWindowTitle("before")
    window.setStyleSheet("color: blue;")
    yield window
    window.deleteLater()


def make(host, back_color="#336699", callback=None, **kw):
    return WindowModule.Screen(host, "home", "Home", 640, 480, back_color, on_load_callback=callback, **kw)


def test_construction_configures_the_host_window_and_keeps_settings(host):
    screen = make(host)
    assert host.windowTitle() == "Home"
    assert host.geometry().getRect() == (100, 100, 640, 480)
    assert host.styleSheet() == "background-color: #336699;"       # raw, not converted
    assert (screen.id, screen.title, screen.width, screen.height) == ("home", "Home", 640, 480)
    assert screen.back_color == utils.color_to_rgba("#336699")
    assert list(screen.properties.items()) == [
        ("id", "home"), ("width", 640), ("height", 480), ("backColor", "rgba(51, 102, 153, 1.0)"), ("title", "Home")]
    # the screen's own window has no parent and got nothing of the host's settings
    assert screen.parent() is None and screen.windowTitle() == ""
    assert WindowModule.Screen.last_window_shown_id == 1


@pytest.mark.parametrize("back_color, sheet", [
    (None, "color: blue;"),               # untouched
    ("", "background-color: ;"),           # empty text is not None
    ("red", "background-color: red;"),
])
def test_background_style_sheet(host, back_color, sheet):
    screen = make(host, back_color)
    assert host.styleSheet() == sheet
    assert screen.properties["backColor"] == utils.color_to_rgba(back_color)
    assert host.geometry().getRect() == (100, 100, 640, 480)


def test_load_callback_runs_before_the_host_window_is_touched(host):
    seen = []
    make(host, callback=lambda: seen.append(host.windowTitle()))
    assert seen == ["before"]


def test_failing_load_callback_leaves_host_window_alone(host):
    def boom():
        raise LookupError("no data")
    with pytest.raises(LookupError):
        make(host, callback=boom)
    assert host.windowTitle() == "before"


def test_bad_colour_and_bad_parent_raise(qapp, host):
    with pytest.raises(ValueError):
        make(host, back_color="not-a-colour")
    with pytest.raises(AttributeError):
        WindowModule.Screen(object(), "x", "t", 1, 1, None)


def test_set_and_get_property_on_the_flat_tree(host):
    screen = make(host)
    screen.set_property("id", "other")
    screen.set_property("textFont/textAlign", "MiddleLeft")
    screen.set_property("backColor", "yellow")
    assert screen.get_property("id") == "home"
    assert screen.get_property("textFont/textAlign") == "MiddleLeft"
    assert "textFont" not in screen.properties
    assert screen.get_property("backColor") == "yellow"
    with pytest.raises(KeyError) as info:
        screen.get_property("never")
    assert info.value.args == ("never",)


@pytest.mark.parametrize("name, value, rect, title, sheet", [
    ("title", "Renamed", (100, 100, 640, 480), "Renamed", "background-color: #336699;"),
    ("width", 1024, (0, 0, 1024, 480), "Home", "background-color: #336699;"),
    ("height", "300", (0, 0, 640, 300), "Home", "background-color: #336699;"),
    ("backColor", "green", (100, 100, 640, 480), "Home", "background-color: green;"),
    ("backColor", None, (100, 100, 640, 480), "Home", "background-color: #336699;"),
    ("other", 5, (100, 100, 640, 480), "Home", "background-color: #336699;"),
])
def test_set_property_applies_to_the_host_window(host, name, value, rect, title, sheet):
    screen = make(host)
    screen.set_property(name, value)
    assert (host.geometry().getRect(), host.windowTitle(), host.styleSheet()) == (rect, title, sheet)
    assert screen.width == 640 and screen.title == "Home"        # attributes keep the constructor's values


def test_bad_size_is_refused_clearly(host):
    screen = make(host)
    with pytest.raises(ValueError, match="geometry"):
        screen.set_property("width", "wide")
    assert screen.get_property("width") == "wide"      # stored before it is applied


def test_screen_does_not_keep_the_host_window_alive(qapp):
    host = QMainWindow()
    screen = make(host)
    del host
    gc.collect()
    screen.set_property("title", "gone")             # nothing to apply to, nothing raised
    assert screen.get_property("title") == "gone"
