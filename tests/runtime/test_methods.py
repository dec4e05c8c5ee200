"""Methods of the component classes bind and check their arguments as Python functions do."""

import pytest

import WindowModule
import ZoneControl
from support import python_peer


@python_peer("Screen.__init__")
def py_screen_init(self, parent, id, title, width, height, back_color, on_load_callback=None):
    pass


@python_peer("ZoneControl.set_property")
def py_zone_set_property(self, property_name, value):
    pass


def type_error(call):
    with pytest.raises(TypeError) as info:
        call()
    return str(info.value)


@pytest.mark.parametrize("args, kwargs", [
    ((), {}),
    ((1,), {}),
    ((1, 2, 3, 4, 5), {}),
    ((1, 2, 3, 4, 5, 6, 7, 8), {}),
    ((1, 2, 3, 4, 5, 6), {"color": 1}),
    ((1, 2, 3, 4, 5, 6), {"title": 1}),
    ((1, 2, 3, 4, 5, 6, 7, 8, 9), {"parent": 1}),
    ((1,), {"height": 2, "width": 3}),
])
def test_argument_errors_read_as_the_interpreters(qapp, args, kwargs):
    # the method is taken unbound so the same arguments reach both functions
    expected = type_error(lambda: py_screen_init(None, *args, **kwargs))
    assert type_error(lambda: WindowModule.Screen.__init__(None, *args, **kwargs)) == expected


def test_methods_bind_to_the_instance(tk_window):
    zone = ZoneControl.ZoneControl(tk_window, "z", "#000000", 10, 10, "panel", 0, 0, "", 0)
    bound = zone.set_property
    assert bound.__self__ is zone
    assert bound.__name__ == "set_property"
    assert type_error(lambda: zone.set_property("x")) == type_error(lambda: py_zone_set_property(zone, "x"))
    assert ZoneControl.ZoneControl.set_property.__doc__ is None


def test_class_namespace_is_in_declared_order():
    names = [n for n in vars(ZoneControl.ZoneControl) if not n.startswith("__") or n == "__init__"]
    assert names == ["__init__", "process_set_property", "set_property", "get_property", "display"]
    assert ZoneControl.ZoneControl.__module__ == "ZoneControl"
    assert ZoneControl.ZoneControl.__qualname__ == "ZoneControl"


def test_qt_calls_a_compiled_override(qapp):
    import sys
    from support import MODULES
    sys.path.insert(0, str(MODULES.parent / "test_modules"))
    import RtProbe
    probe = RtProbe.Probe()
    probe.resize(123, 45)
    probe.show()
    qapp.processEvents()
    assert probe.resized == (123, 45)
    assert RtProbe.Probe.resizeEvent.__doc__ == "Records the new size."
    probe.close()
