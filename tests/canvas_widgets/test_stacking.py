"""The stacking operation: re-stack the container's children by vertical
position, then move below the widget every sibling with a greater zIndex."""
import tkinter

import pytest

import MovieControl
import PlotControl
import SliderControl
import SpinnerControl
import SwatchControl


def stacking(parent):
    """Children bottom to top (Tk lists them in stacking order)."""
    return parent.winfo_children()


def sibling(parent, kind, y, z=None):
    w = kind(parent, width=20, height=10)
    w.place(x=0, y=y)
    if z is not None:
        w.zIndex = z
    return w


def swatch(parent, y, z):
    s = SwatchControl.SwatchControl(parent, "s", "#ff0000", "t", z)
    s.place(x=30, y=y, width=20, height=10)
    return s


@pytest.mark.parametrize("kind_a, kind_c", [
    (tkinter.Frame, tkinter.Canvas), (tkinter.Canvas, tkinter.Canvas), (tkinter.Canvas, tkinter.Frame)])
@pytest.mark.parametrize("own, expected", [(1, "CAS"), (9, "CSA"), (5, "CSA"), (4, "CAS"), (7, "CSA")])
def test_siblings_with_greater_value_go_directly_below(container, kind_a, kind_c, own, expected):
    a = sibling(container, kind_a, 10, 5)
    c = sibling(container, kind_c, 100, 7)
    s = swatch(container, 50, own)
    names = {str(a): "A", str(s): "S", str(c): "C"}
    container.update()
    s.set_zindex()
    assert "".join(names[str(w)] for w in stacking(container)) == expected


def test_children_without_value_and_same_height(container):
    s = swatch(container, 50, 0)
    plain_frame = sibling(container, tkinter.Frame, 50)        # listed after s, same height
    plain_canvas = sibling(container, tkinter.Canvas, 0)
    container.update()
    s.set_zindex()
    assert stacking(container) == [plain_frame, s, plain_canvas]
    s.zIndex = -100                                              # no value: never moved below
    s.set_zindex()
    assert stacking(container) == [s, plain_frame, plain_canvas]


def test_only_child_is_lowered(tk_window):
    host = tkinter.Frame(tk_window)
    host.place(x=0, y=0, width=100, height=100)
    s = swatch(host, 5, 1)
    s.set_zindex()
    assert stacking(host) == [s]


def test_slider_canvas_stacks_among_its_container_children(container):
    s = SliderControl.SliderControl(container, "s", "#ffffff", "#000000", None, 200, 30, "t", 0, 0, 0, 10, 1, 3)
    s.set_property("zIndex", 3)
    low_value = sibling(container, tkinter.Canvas, 100, 2)
    high_value = sibling(container, tkinter.Canvas, 200, 4)
    container.update()
    s.set_zindex()
    assert stacking(container) == [low_value, high_value, s]


def test_spinner_place_stacks_its_canvas(container, loaders):
    one = SpinnerControl.SpinnerControl(container, "a", None, "t", 0, 0, 60, 60, "Ring", 1)
    two = SpinnerControl.SpinnerControl(container, "b", None, "t", 0, 100, 60, 60, "Circle", 2)
    loaders += [one.loader, two.loader]
    container.update()
    one.place(x=10, y=200)          # now the lowest by position; two still goes below it
    container.update()
    assert one.loader.place_info()["y"] == "200"
    assert stacking(container) == [two.loader, one.loader]
    one.set_property("zIndex", 3)
    two.place(y=300)
    container.update()
    assert stacking(container) == [one.loader, two.loader]


def test_failures(container):
    class NotAWidget:
        zIndex = 1
    with pytest.raises(AttributeError, match="winfo_parent"):
        SwatchControl.SwatchControl.set_zindex(NotAWidget())

    s = swatch(container, 50, 1)
    a = sibling(container, tkinter.Frame, 10, 5)
    c = sibling(container, tkinter.Frame, 100, "high")
    container.update()
    with pytest.raises(TypeError):
        s.set_zindex()
    assert stacking(container) == [c, s, a]      # the lowering by position stays
    del s.zIndex
    c.zIndex = 2
    with pytest.raises(AttributeError, match="zIndex"):
        s.set_zindex()


# ---- Holders: the spinner's canvas stands for it; a chart's surface and a video frame carry no value ----

CHART = ('{"type": "bar", "data": [1], "xAxisLabel": "x", "yAxisLabel": "y", '
         '"showXAxisLabel": true, "showYAxisLabel": false}')


def spinner(parent, z):
    s = SpinnerControl.SpinnerControl(parent, "sp", None, "t", 0, 60, 40, 40, "Ring", z)
    s.loader.stop()
    return s, s.loader


def movie(parent, z):
    m = MovieControl.MovieControl(parent, "v", 40, 40, "video", 0, 60, "clip.mp4", z)
    return m, m.video_frame


def chart(parent, z):
    c = PlotControl.PlotControl(parent, "c", "#fff", 40, 40, "chart", 0, 60, CHART, z)
    return c, c.canvas.get_tk_widget()


def test_the_spinners_canvas_carries_its_value_from_the_start_and_follows_it(container):
    holder, widget = spinner(container, 5)
    assert widget.zIndex == 5
    s = swatch(container, 100, 1)                 # by position s ends lowest; by value the spinner's goes below it
    container.update()
    s.set_zindex()
    assert stacking(container) == [widget, s]
    holder.set_property("zIndex", 0)
    assert widget.zIndex == 0
    s.set_zindex()
    assert stacking(container) == [s, widget]


@pytest.mark.parametrize("make", [movie, chart])
def test_siblings_stack_a_charts_or_video_players_widget_by_position_only(container, make):
    holder, widget = make(container, 5)
    assert not hasattr(widget, "zIndex")
    s = swatch(container, 100, 1)                 # the holder's greater value does not put its widget below s
    container.update()
    s.set_zindex()
    assert stacking(container) == [s, widget]
    holder.zIndex = 9
    s.set_zindex()
    assert stacking(container) == [s, widget] and not hasattr(widget, "zIndex")

    own = tkinter.Frame(container)                # a track bar whose value was never set, beside the widget
    _, beside = make(own, 5)
    slider = SliderControl.SliderControl(own, "t", "#ffffff", "#000000", None, 200, 30, "t", 0, 0, 0, 10, 1, 3)
    container.update()
    slider.set_zindex()
    assert stacking(own) == [beside, slider]


@pytest.mark.parametrize("make", [spinner, movie, chart])
def test_a_holder_stacks_its_widget_by_its_own_value_without_writing_it(container, make):
    holder, widget = make(container, 2)
    above = sibling(container, tkinter.Frame, 0, 8)
    beneath = sibling(container, tkinter.Frame, 200, 1)
    container.update()
    holder.set_zindex()
    assert stacking(container) == [beneath, above, widget]
    assert getattr(widget, "zIndex", None) == (2 if make is spinner else None)
    widget.zIndex = 30                            # the host's own write to the widget stays
    holder.set_zindex()
    assert widget.zIndex == 30


@pytest.mark.parametrize("make", [movie, chart])
def test_a_holder_without_a_value_fails_as_a_widget_without_one(container, make):
    holder, widget = make(container, 4)
    sibling(container, tkinter.Frame, 0, 8)
    del holder.zIndex
    container.update()
    with pytest.raises(AttributeError, match="zIndex"):
        holder.set_zindex()
    holder.zIndex = 6
    holder.set_zindex()
    assert vars(holder)["zIndex"] == 6 and not hasattr(widget, "zIndex")
