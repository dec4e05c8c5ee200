"""The Tk widgets' property operations: the dictionary, paths, process attributes,
and named branches that return normally."""
import pytest

import SliderControl
import SpinnerControl
import SwatchControl


@pytest.fixture
def picker(container):
    return SwatchControl.SwatchControl(container, "p", "#ff0000", "t", 1)


def not_supported(name):
    return pytest.raises(Exception, match=f"^Property {name} is not supported$")


def test_id_is_ignored(picker):
    picker.set_property("id", 7)
    assert picker.properties == {}
    with pytest.raises(KeyError) as info:
        picker.get_property("id")
    assert info.value.args == ("id",)


def test_generic_names_store_then_raise(picker):
    with pytest.raises(KeyError) as info:
        picker.set_property("a/b", 1)
    assert info.value.args == ("a",) and picker.properties == {}

    with not_supported("a"):
        picker.set_property("a", {})
    with pytest.raises(Exception, match="^Sub-property b is not supported for property a$"):
        picker.set_property("a/b", 3)
    assert picker.get_property("a/b") == 3 and picker.get_property("a") == {"b": 3}

    picker.properties["a"]["b"] = {}
    with pytest.raises(Exception, match="^Sub-property c is not supported for property a$"):
        picker.set_property("a/b/c", 4)
    assert picker.get_property("a/b/c") == 4

    with not_supported("a"):                    # an empty sub-property counts as none
        picker.set_property("a/", 5)
    assert picker.properties["a"][""] == 5

    with not_supported("backColor"):
        picker.set_property("backColor", "blue")
    assert picker.get_property("backColor") == "blue" and picker.cget("bg") == "#ff0000"


def test_values_that_hold_no_items_store_nothing(picker):
    with not_supported("n"):
        picker.set_property("n", 5)
    with pytest.raises(TypeError):
        picker.set_property("n/x", 1)
    with pytest.raises(TypeError):
        picker.get_property("n/x")
    assert picker.properties == {"n": 5}


def test_process_attributes_take_the_value(picker):
    setattr(picker, "__color", None)
    picker.set_property("color", "red")
    assert picker.properties["color"] == "red" and getattr(picker, "__color") == "red"

    setattr(picker, "__color", {})
    picker.properties["color"] = {}
    picker.set_property("color/r", 5)
    assert picker.properties["color"] == {"r": 5} and getattr(picker, "__color") == {"r": 5}

    with not_supported("size"):
        picker.process_set_property("size", 3)
    assert not hasattr(picker, "__size") and "size" not in picker.properties


def test_host_process_step_is_used(picker):
    calls = []
    picker.process_set_property = lambda *a: calls.append(a)
    picker.set_property("x", 1)
    picker.properties["g"] = {"h": {}}
    picker.set_property("g/h/i", 2)
    assert calls == [("x", 1, None), ("g", 2, "i")]


@pytest.mark.parametrize("name, value", [("value", 40), ("type", "big"), ("posX", 5), ("posY", 6),
                                         ("width", 250), ("height", 40), ("zIndex", 3)])
def test_slider_branches_return_normally(container, name, value):
    s = SliderControl.SliderControl(container, "s", "#ffffff", "#000000", None, 200, 30, "t", 0, 0, 0, 100, 1, 0)
    s.set_property(name, value)
    assert s.get_property(name) == value and s.properties == {}


@pytest.mark.parametrize("name, value", [("loaderStyle", "Circle"), ("gifImage", "a.gif"), ("type", "x"),
                                         ("posX", 50), ("posY", 60), ("width", 80), ("height", 90),
                                         ("zIndex", 4)])
def test_spinner_branches_return_normally(container, loaders, name, value):
    sp = SpinnerControl.SpinnerControl(container, "sp", None, "t", 20, 30, 100, 100, "Ring", 1)
    loaders.append(sp.loader)
    sp.set_property(name, value)
    assert sp.get_property(name) == value and sp.properties == {}
    assert not hasattr(sp, name) and not hasattr(sp, "__" + name)


def test_non_text_names(picker):
    with pytest.raises(TypeError):
        picker.set_property(5, 1)
    picker.properties[5] = "five"
    with pytest.raises(TypeError):
        picker.get_property(5)
