"""The track bar: geometry of track and thumb, presses and drags, value setting
and clamping, and geometry changes through its properties."""
import tkinter
from decimal import Decimal
from fractions import Fraction

import pytest

import SliderControl


def make(parent, rowCol=None, **changes):
    args = dict(frame=parent, id="s1", back_color="rgba(255, 0, 0, 1.0)", fore_color="blue", text_font="Arial",
                width=200, height=30, type="track", pos_x=10, pos_y=20, minimum=0, maximum=100, step=10,
                zIndex=2, rowCol=rowCol)
    args.update(changes)
    return SliderControl.SliderControl(**args)


@pytest.fixture
def holder(tk_window):
    frame = tkinter.Frame(tk_window, bg="#336699")
    return frame


@pytest.fixture
def slider(holder):
    s = make(holder)
    holder.update()
    return s


def thumb(s):
    return s.coords(s.thumb)


def press(s, x, event="<Button-1>"):
    s.event_generate(event, x=x, y=15)


def track_line(s):
    """The newest track: the last line item."""
    return [item for item in s.find_all() if s.type(item) == "line"][-1]


def track(s):
    return s.coords(track_line(s))


def test_construction(slider, holder):
    s = slider
    assert track(s) == [10.0, 15.0, 190.0, 15.0] and s.itemcget(track_line(s), "width") == "5.0"
    assert s.itemcget(track_line(s), "fill") == "#ff0000"
    assert thumb(s) == [0.0, 5.0, 20.0, 25.0]
    assert s.itemcget(s.thumb, "fill") == "#0000ff" and s.itemcget(s.thumb, "outline") == ""
    assert s.get_property("value") == 0 and type(s.value) is int
    assert (s.id, s.minimum, s.maximum, s.step, s.pointer_radius, s.line_height, s.pos_x, s.pos_y) == (
        "s1", 0, 100, 10, 10, 5, 10, 20)
    assert s.properties == {}
    info = holder.place_info()
    assert (info["x"], info["y"], info["width"], info["height"]) == ("10", "20", "200", "30")
    assert s.winfo_manager() == "pack" and s.cget("bg") == "#336699"
    assert (s.winfo_width(), s.winfo_height()) == (200, 30)
    assert len(s.find_all()) == 2


@pytest.mark.parametrize("steps, box, value", [
    ([("<Button-1>", 100)], [90.0, 5.0, 110.0, 25.0], 50.0),
    ([("<Button-1>", 5)], [0.0, 5.0, 20.0, 25.0], 0.0),
    ([("<Button-1>", 5), ("<B1-Motion>", 250)], [180.0, 5.0, 200.0, 25.0], 100.0),
    ([("<Button-1>", 60), ("<B1-Motion>", 145)], [135.0, 5.0, 155.0, 25.0], 75.0),
])
def test_press_and_drag(slider, steps, box, value):
    for event, x in steps:
        press(slider, x, event)
    assert thumb(slider) == box and slider.value == value and type(slider.value) is float


@pytest.mark.parametrize("call, expected, centre", [
    (lambda s: s.set(40), 40.0, 82.0),
    (lambda s: s.set(150), 100.0, 190.0),
    (lambda s: s.set(-20), 0.0, 10.0),
    (lambda s: s.update_progress(150), 100.0, 190.0),
    (lambda s: s.update_progress(-5), 0.0, 10.0),
    (lambda s: (s.set(95), s.step_progress()), 100.0, 190.0),
    (lambda s: (s.set(30), s.step_progress()), 40.0, 82.0),
])
def test_setting_the_value_clamps(slider, call, expected, centre):
    call(slider)
    assert slider.value == pytest.approx(expected) and type(slider.value) is float
    assert thumb(slider)[0] + 10 == pytest.approx(centre)


def test_mapping_is_not_rounded(slider):
    slider.set(55)
    assert slider.value == 55.00000000000001
    assert slider.calculate_thumb_x(150) == 280.0


def test_value_property(slider):
    slider.set_property("value", 40)
    assert slider.get_property("value") == 40.0 and thumb(slider)[0] == 72.0


def test_width_and_height_move_the_container_and_redraw(slider, holder):
    slider.set_property("width", 300)
    slider.set_property("height", 40)
    slider.set_property("posX", 30)
    holder.update()
    info = holder.place_info()
    assert (info["x"], info["y"], info["width"], info["height"]) == ("30", "20", "300", "40")
    assert track(slider) == [10.0, 20.0, 290.0, 20.0]
    assert (slider.winfo_width(), slider.winfo_height()) == (300, 40)
    press(slider, 290)
    assert slider.value == 100.0 and thumb(slider) == [280.0, 10.0, 300.0, 30.0]
    slider.set_property("width", 200)              # the thumb keeps the value at the new scale
    assert thumb(slider) == [180.0, 10.0, 200.0, 30.0] and slider.value == 100.0


def test_slider_in_grid_cell_stays_there(holder):
    s = make(holder, rowCol=[1, 2])
    holder.update()
    assert holder.winfo_manager() == "grid"
    assert (holder.grid_info()["column"], holder.grid_info()["row"]) == (1, 2)
    assert (holder.winfo_width(), holder.winfo_height()) == (200, 30)
    s.set_property("posX", 99)
    s.set_property("width", 260)
    holder.update()
    assert holder.winfo_manager() == "grid" and s.pos_x == 99
    assert (holder.winfo_width(), s.winfo_width()) == (260, 260)
    assert track(s) == [10.0, 15.0, 250.0, 15.0]


def test_equal_bounds_are_refused_before_anything_is_made(holder):
    with pytest.raises(ValueError, match="minimum"):
        make(holder, minimum=5, maximum=5)
    assert holder.winfo_children() == [] and holder.winfo_manager() == ""


def test_second_draw_adds_items_and_only_the_new_ones_move(slider):
    first_track, first_thumb = slider.find_all()
    slider.draw_track_and_thumb("#00ff00", "#000000")
    assert len(slider.find_all()) == 4 and slider.thumb != first_thumb
    press(slider, 100)
    assert slider.coords(first_thumb) == [0.0, 5.0, 20.0, 25.0] and thumb(slider) == [90.0, 5.0, 110.0, 25.0]
    slider.set_property("width", 300)
    assert slider.coords(first_track) == [10.0, 15.0, 190.0, 15.0] and track(slider) == [10.0, 15.0, 290.0, 15.0]
    assert slider.itemcget(track_line(slider), "fill") == "#00ff00"


def test_the_hosts_own_items_tagged_track_are_left_alone(slider):
    mine = slider.create_rectangle(1, 1, 5, 5, tags=("track",))
    slider.tag_lower(mine)                         # first in the display list
    slider.set_property("width", 300)
    slider.draw_track_and_thumb("#00ff00", "#000000")
    slider.set_property("height", 40)
    assert slider.coords(mine) == [1.0, 1.0, 5.0, 5.0] and slider.gettags(mine) == ("track",)
    assert track(slider) == [10.0, 20.0, 290.0, 20.0]


def test_attributes_are_the_listed_ones_and_hide_no_toolkit_method(slider):
    toolkit = set(vars(tkinter.Canvas(slider.master)))
    own = [name for name in vars(slider) if name not in toolkit]
    assert own == ["id", "width", "height", "minimum", "maximum", "step", "value", "pointer_radius", "line_height",
                   "rowCol", "pos_x", "pos_y", "properties", "thumb"]
    slider.set_property("type", "big")
    slider.set_property("zIndex", 4)
    assert not (set(vars(slider)) - toolkit) & set(dir(tkinter.Canvas))
    assert slider.type(slider.thumb) == "oval" and slider.type(track_line(slider)) == "line"


@pytest.mark.parametrize("name, value", [("type", "big"), ("zIndex", 4)])
def test_type_and_zindex_exist_once_the_host_sets_them(slider, name, value):
    with pytest.raises(KeyError) as missing:
        slider.get_property(name)
    assert missing.value.args == (name,)
    slider.set_property(name, value)
    assert slider.get_property(name) == value


ZERO_TRACK_MOVES = [
    lambda s: press(s, 15), lambda s: (press(s, 3), press(s, 17, "<B1-Motion>")),
    lambda s: s.set(50), lambda s: s.update_progress(80), lambda s: s.step_progress(),
    lambda s: s.set_property("value", 70), lambda s: s.move_thumb(25),
]


@pytest.mark.parametrize("move", ZERO_TRACK_MOVES)
@pytest.mark.parametrize("minimum, maximum", [
    (0, 100), (5, 50), (-2.5, 2.5),
    # Numbers that do not mix with floats keep their own kind: no float arithmetic reaches them.
    (Decimal(0), Decimal(100)), (Decimal("-1.5"), 3), (Fraction(1, 3), Fraction(5))])
def test_a_track_of_no_length_maps_every_move_to_the_minimum(holder, tk_root, monkeypatch, move, minimum, maximum):
    errors = []
    monkeypatch.setattr(tk_root, "report_callback_exception", lambda *e: errors.append(e[1]))
    s = make(holder, width=20, minimum=minimum, maximum=maximum)
    holder.update()
    assert track(s) == [10.0, 15.0, 10.0, 15.0]
    move(s)
    assert errors == [] and s.value == minimum
    assert type(s.value) is (float if isinstance(minimum, (int, float)) else type(minimum))
    assert thumb(s) == [0.0, 5.0, 20.0, 25.0]


def test_failures(holder):
    t = make(holder)
    with pytest.raises(TypeError):
        t.set("high")
    with pytest.raises(ValueError):
        make(holder, back_color="not a colour")
    with pytest.raises(tkinter.TclError):
        make(holder, pos_x="left")


def test_host_overrides_and_other_numbers(holder):
    s = make(holder)
    holder.update()
    moves = []
    s.move_thumb = moves.append
    press(s, 50)
    s.set(40)
    assert moves == [50, 82.0] and s.value == 40
    del s.move_thumb

    boxes = []
    real = s.coords
    s.coords = lambda *a: boxes.append(a) or real(*a)
    press(s, 100)
    assert boxes == [(s.thumb, 90, 5.0, 110, 25.0)] and s.value == 50.0

    class Stepped(SliderControl.SliderControl):
        def move_thumb(self, x):
            super().move_thumb(x - x % 10)
    t = Stepped(tkinter.Frame(holder.master), "t", "white", "black", None, 200, 30, "t", 0, 50, 0, 100, 1, 0)
    holder.update()
    t.event_generate("<Button-1>", x=107, y=15)
    assert t.value == 50.0

    f = make(tkinter.Frame(holder.master), minimum=Fraction(0), maximum=Fraction(100), width=200.0, pos_y=100)
    holder.update()
    press(f, 100)
    assert f.value == 50.0 and f.coords(f.thumb) == [90.0, 5.0, 110.0, 25.0]
