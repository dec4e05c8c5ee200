import pytest

import ArrangerControl
import ZoneControl
from tessal.shared import utils


def zone(parent, rowCol=None, colour="rgba(0, 128, 0, 1.0)"):
    return ZoneControl.ZoneControl(parent, "z1", colour, 200, 100, "panel", 10, 20, "caption", 3, rowCol)


def arranger(parent, rowCol=None):
    return ArrangerControl.ArrangerControl(parent, "grid", "blue", 120, 80, 30, 40, rowCol)


def placed(widget):
    widget.update()
    info = widget.place_info()
    return widget.winfo_manager(), {k: info.get(k) for k in ("x", "y", "width", "height")}


# --- panel container -----------------------------------------------------------------------

def test_zone_construction_keeps_settings_and_places_itself(tk_window):
    z = zone(tk_window)
    assert [(k, v) for k, v in vars(z).items() if not k.startswith("_") and k not in ("master", "tk", "widgetName",
                                                                                          "children")] == [
        ("id", "z1"), ("back_color", "#008000"), ("width", 200), ("height", 100), ("type", "panel"),
        ("pos_x", 10), ("pos_y", 20), ("text", "caption"), ("zIndex", 3), ("rowCol", None),
        ("border", {}), ("image", {}), ("textFont", {}), ("chartOptions", {})]
    assert len({id(z.border), id(z.image), id(z.textFont), id(z.chartOptions)}) == 4
    assert z.cget("bg") == "#008000"
    assert placed(z) == ("place", {"x": "10", "y": "20", "width": "200", "height": "100"})
    assert (z.winfo_x(), z.winfo_y(), z.winfo_width(), z.winfo_height()) == (10, 20, 200, 100)


def test_zone_in_grid_cell_takes_the_cell_with_no_requested_size(tk_window):
    z = zone(tk_window, [2, 1])
    z.update()
    assert z.winfo_manager() == "grid"
    assert (z.grid_info()["column"], z.grid_info()["row"]) == (2, 1)
    assert z.cget("width") == 0 and z.cget("height") == 0


@pytest.mark.parametrize("name, value, manager, geometry", [
    ("pos_x", 40, "place", {"x": "40", "y": "20", "width": "200", "height": "100"}),
    ("pos_y", 25, "place", {"x": "10", "y": "25", "width": "200", "height": "100"}),
    ("width", 300, "place", {"x": "10", "y": "20", "width": "300", "height": "100"}),
    ("col", 3, "place", {"x": "10", "y": "20", "width": "200", "height": "100"}),
    ("anything", "x", "place", {"x": "10", "y": "20", "width": "200", "height": "100"}),
])
def test_zone_set_property_in_placed_mode(tk_window, name, value, manager, geometry):
    z = zone(tk_window)
    z.set_property(name, value)
    assert getattr(z, name) == value
    assert placed(z) == (manager, geometry)


def test_zone_set_property_in_grid_mode(tk_window):
    z = zone(tk_window, [0, 0])
    z.set_property("col", 3)
    z.set_property("row", 2)
    z.set_property("pos_x", 99)       # grid mode: stored only
    z.update()
    assert (z.grid_info()["column"], z.grid_info()["row"], z.winfo_manager()) == (3, 2, "grid")
    assert z.rowCol == [0, 0] and z.col == 3
    z.set_property("width", 150)
    assert z.cget("width") == 150 and z.winfo_manager() == "grid"


def test_zone_back_color_is_converted_for_tk_but_stored_raw(tk_window):
    z = zone(tk_window)
    assert z.get_property("back_color") == "#008000"
    z.set_property("back_color", "rgba(255, 0, 0, 0.5)")
    assert z.get_property("back_color") == "rgba(255, 0, 0, 0.5)"
    assert z.cget("bg") == "#ff0000"


def test_zone_attribute_paths(tk_window):
    z = zone(tk_window)
    calls = []
    original = z.process_set_property
    z.process_set_property = lambda *a: (calls.append(a), original(*a))
    z.set_property("textFont/fontSize", 12)
    assert z.textFont == {"fontSize": 12}
    assert calls == [("textFont", 12, "fontSize")]
    assert z.get_property("textFont/fontSize") == 12
    with pytest.raises(KeyError) as info:
        z.get_property("textFont/bold")
    assert info.value.args == ("bold",)


@pytest.mark.parametrize("name, error", [
    ("a/b/c", ValueError),           # two "/" is neither form
    ("missing/key", AttributeError),
    ("width/key", TypeError),        # a number holds no items
    ("rowCol/key", TypeError),
])
def test_zone_bad_property_names_store_nothing(tk_window, name, error):
    z = zone(tk_window)
    before = dict(vars(z))
    with pytest.raises(error):
        z.set_property(name, 1)
    assert vars(z) == before


def test_zone_rowcol_switches_modes(tk_window):
    z = zone(tk_window)
    z.set_property("rowCol", [1, 1])      # grid mode from now on, but nothing moves
    assert placed(z)[0] == "place"
    z.set_property("rowCol", None)        # placed again, at the attributes
    assert placed(z) == ("place", {"x": "10", "y": "20", "width": "200", "height": "100"})
    g = zone(tk_window, [1, 0])
    g.display()                           # always placed, also in grid mode
    assert placed(g)[0] == "place" and g.rowCol == [1, 0]


def test_zone_process_set_property_called_by_the_host(tk_window):
    z = zone(tk_window)
    z.process_set_property("pos_y", 25)
    assert placed(z)[1]["y"] == "25" and z.pos_y == 20


def test_zone_tk_rejects_bad_values_after_the_store(tk_window):
    z = zone(tk_window)
    with pytest.raises(Exception) as info:
        z.set_property("width", "wide")
    assert type(info.value).__name__ == "TclError"
    assert z.width == "wide"


# --- layout container ----------------------------------------------------------------------

def test_arranger_construction(tk_window):
    a = arranger(tk_window)
    assert a.id is None
    assert (a.layout_type, a.width, a.height, a.backColor, a.posX, a.posY, a.rowCol) == (
        "grid", 120, 80, utils.rgba_to_rgb("blue"), 30, 40, None)
    assert a.cget("bg") == "#0000ff" and (a.cget("width"), a.cget("height")) == (120, 80)
    assert placed(a) == ("place", {"x": "30", "y": "40", "width": "120", "height": "80"})


def test_arranger_in_grid_cell_keeps_its_requested_size(tk_window):
    a = arranger(tk_window, [0, 3])
    a.update()
    assert a.winfo_manager() == "grid"
    assert (a.grid_info()["column"], a.grid_info()["row"]) == (0, 3)
    assert (a.winfo_width(), a.winfo_height()) == (120, 80)


def test_arranger_snake_and_camel_names(tk_window):
    a = arranger(tk_window)
    a.set_property("pos_x", 40)            # applied now, posX unchanged
    assert a.pos_x == 40 and a.posX == 30 and placed(a)[1]["x"] == "40"
    a.display()
    assert placed(a)[1]["x"] == "30"
    a.set_property("posX", 50)             # stored only, applied by display()
    assert placed(a)[1]["x"] == "30"
    a.display()
    assert placed(a)[1]["x"] == "50"
    a.set_property("back_color", "red")
    assert a.cget("bg") == "#ff0000" and a.back_color == "red" and a.get_property("backColor") == "#0000ff"
    a.set_property("backColor", "lime")    # no colour change, ever
    a.display()
    assert a.cget("bg") == "#ff0000"


def test_arranger_width_shows_after_display_when_placed(tk_window):
    a = arranger(tk_window)
    a.set_property("width", 300)
    assert a.cget("width") == 300 and placed(a)[1]["width"] == "120"
    a.display()
    assert placed(a)[1]["width"] == "300"


def test_arranger_leaves_grid_for_pos_and_follows_rowcol_on_display(tk_window):
    a = arranger(tk_window, [0, 0])
    a.set_property("pos_x", 40)
    assert placed(a) == ("place", {"x": "40", "y": "0", "width": "", "height": ""})
    a.set_property("col", 2)
    a.set_property("rowCol", [1, 0])
    assert (a.col, placed(a)[0]) == (2, "place")
    a.display()
    assert a.winfo_manager() == "grid" and a.grid_info()["column"] == 1
    a.set_property("rowCol", None)
    a.display()
    assert placed(a)[0] == "place"


def test_arranger_paths_need_a_dictionary_first(tk_window):
    a = arranger(tk_window)
    with pytest.raises(AttributeError):
        a.set_property("style/color", "red")
    with pytest.raises(TypeError):
        a.set_property("width/x", 1)
    a.set_property("style", {})
    a.set_property("style/color", "red")
    assert a.get_property("style/color") == "red"
    a.set_property("id", "mine")
    assert a.get_property("id") == "mine"
