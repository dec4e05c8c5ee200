"""The colour picker: placement, the colour dialogs (answered by the test), and
the container's colour."""
import tkinter

import pytest

import SwatchControl


@pytest.fixture
def picker(container):
    return SwatchControl.SwatchControl(container, "p1", "#ff0000", "swatch", 1)


@pytest.fixture
def dialog(monkeypatch):
    """Answers the colour dialog with the queued result and records how it was opened."""
    calls, answers = [], []

    def askcolor(**kw):
        calls.append(kw)
        return answers.pop(0)
    monkeypatch.setattr(SwatchControl.colorchooser, "askcolor", askcolor)
    return calls, answers


def geometry(w):
    w.update()
    return w.winfo_manager(), (w.winfo_x(), w.winfo_y(), w.winfo_width(), w.winfo_height())


def test_construction(picker, container):
    assert (picker.id, picker.back_color, picker.type, picker.zIndex, picker.frame) == (
        "p1", "#ff0000", "swatch", 1, container)
    assert picker.master is container and picker.properties == {}
    assert picker.cget("bg") == "#ff0000" and picker.cget("bd") == 0 and picker.winfo_manager() == ""
    assert not hasattr(picker, "pos_x")


def test_display_keeps_values_not_given(picker):
    picker.display_color_picker(10, 20, 100, 40)
    picker.display_color_picker(pos_y=60)
    assert geometry(picker) == ("place", (10, 60, 100, 40))
    picker.display_color_picker(width=0)
    assert picker.place_info()["width"] == "0" and picker.width == 0


def test_display_needs_all_four_once(picker):
    with pytest.raises(AttributeError, match="pos_x"):
        picker.display_color_picker()
    with pytest.raises(AttributeError, match="width"):
        picker.display_color_picker(1, 2)
    assert (picker.pos_x, picker.pos_y) == (1, 2) and picker.winfo_manager() == ""


def test_place_takes_keywords_only(picker):
    with pytest.raises(TypeError):
        picker.place(5)
    picker.place(x=3, y=4, width=10, height=10)
    assert geometry(picker) == ("place", (3, 4, 10, 10))


def test_two_pickers_stack_by_value(container):
    one = SwatchControl.SwatchControl(container, "a", "red", "t", 1)
    two = SwatchControl.SwatchControl(container, "b", "blue", "t", 2)
    two.display_color_picker(0, 0, 50, 50)
    one.display_color_picker(0, 100, 50, 50)
    assert container.winfo_children() == [two, one]
    two.display_color_picker(pos_y=200)
    container.update()
    two.set_zindex()                            # lowest by position; nothing has a value above 2
    assert container.winfo_children() == [two, one]
    two.display_color_picker(pos_y=50)
    container.update()
    one.display_color_picker()                  # one is lower on screen, but two goes below it
    assert container.winfo_children() == [two, one]


def test_trigger_applies_the_chosen_colour(picker, dialog, capsys):
    calls, answers = dialog
    answers += [((0, 255, 0), "#00ff00"), (None, None)]
    picker.trigger_color_picker()
    assert calls == [{"title": "Choose color"}]
    assert capsys.readouterr().out == "Selected color: #00ff00\n"
    assert picker.back_color == "#00ff00" and picker.cget("bg") == "#00ff00"
    picker.trigger_color_picker()
    assert capsys.readouterr().out == "" and picker.cget("bg") == "#00ff00"
    assert picker.get_property("value") == "#00ff00"


def test_choose_reports_and_focuses_the_container(picker, container, dialog, capsys):
    calls, answers = dialog
    focused = []
    container.focus_set = lambda: focused.append(True)
    answers += [((0, 0, 255), "#0000ff"), (None, None)]
    picker.choose_color()
    assert calls == [{"parent": picker}] and focused == [True]
    assert capsys.readouterr().out == "You chose color: #0000ff\n"
    assert picker.cget("bg") == "#ff0000" and picker.back_color == "#ff0000"
    picker.choose_color()
    assert capsys.readouterr().out == "" and focused == [True]


def test_parent_colour(picker, container):
    picker.set_parent_color("#123456")
    assert container.cget("bg") == "#123456" and picker.cget("bg") == "#ff0000"
    with pytest.raises(tkinter.TclError):
        picker.set_parent_color("no such colour")


def test_value_is_the_current_colour(picker):
    assert picker.get_property("value") == "#ff0000"
    picker.properties["value"] = "stored"
    assert picker.get_property("value") == "#ff0000"
    with pytest.raises(Exception, match="^Property backColor is not supported$"):
        picker.set_property("backColor", "red")
    assert picker.get_property("backColor") == "red" and picker.cget("bg") == "#ff0000"


def test_bad_colour_makes_no_frame(container):
    with pytest.raises(tkinter.TclError):
        SwatchControl.SwatchControl(container, "p", "not a colour", "t", 1)
    assert container.winfo_children() == []
