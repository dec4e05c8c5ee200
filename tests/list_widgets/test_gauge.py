"""The progress bar: construction, style texts, completion signal, range and value writes, set_property."""

import types

import pytest
from PyQt5.QtCore import Qt

import GaugeControl
from tessal.shared import utils

STYLE = ("\n            QProgressBar {\n"
         "                background: {back};\n"
         "            }\n"
         "            QProgressBar::chunk {\n"
         "                background-color: {fore};\n"
         "            }\n"
         "        ")
ROUNDED = ("QProgressBar { border: 2px solid red;border-top-left-radius: 3px;border-top-right-radius: 4px;"
           "border-bottom-left-radius: 1px;border-bottom-right-radius: 2px; } ")
PLAIN = "QProgressBar { border: none;border-radius: 0px; } "


def style(back="#222222", fore="lime"):
    return STYLE.replace("{back}", str(back)).replace("{fore}", str(fore))


@pytest.fixture
def completed(emissions):
    def watch(gauge):
        got = emissions()
        gauge.progressCompleted.connect(lambda: got.append("done"))
        return got
    return watch


def test_fixed_parts_of_the_style_are_164_characters():
    assert len(style(back="", fore="")) == 164


def test_construction(make_gauge):
    row_col = [2, 3]
    gauge = make_gauge(rowCol=row_col)
    assert list(vars(gauge)) == ["id", "minimum_value", "maximum_value", "_value", "step", "back_color",
                                 "fore_color", "text_font", "rowCol", "pos_x", "pos_y", "width", "height",
                                 "properties"]
    assert (gauge.back_color, gauge.fore_color) == (utils.color_to_rgba("#222222"), utils.color_to_rgba("lime"))
    assert (gauge.minimum_value, gauge.maximum_value, gauge._value, gauge.rowCol) == (0, 100, 50, row_col)
    tree = gauge.properties
    assert list(tree) == ["id", "width", "height", "backColor", "posX", "posY", "foreColor", "maximum", "minimum",
                          "value", "step", "border"]
    assert (tree["backColor"], tree["foreColor"]) == ("#222222", "lime")
    assert list(tree["border"]) == ["radius", "borderEnabled", "borderSize", "borderColor"]
    assert list(tree["border"]["radius"]) == ["bottomLeft", "bottomRight", "topLeft", "topRight", "enabled"]
    assert (gauge.minimum(), gauge.maximum(), gauge.value()) == (0, 100, 50)
    assert gauge.alignment() == Qt.AlignCenter and not gauge.isTextVisible()
    assert gauge.geometry().getRect() == (5, 6, 200, 20)
    assert gauge.styleSheet() == style() + ROUNDED


@pytest.mark.parametrize("changes, block", [
    (dict(border_enabled=False), PLAIN),
    (dict(border_size=0), "QProgressBar { border: none;border-top-left-radius: 3px;border-top-right-radius: 4px;"
                          "border-bottom-left-radius: 1px;border-bottom-right-radius: 2px; } "),
    (dict(border_radius_enabled=False), "QProgressBar { border: 2px solid red;border-radius: 0px; } "),
])
def test_border_block(make_gauge, changes, block):
    assert make_gauge(**changes).styleSheet() == style() + block


def test_colour_conversion_runs_through_the_module_name(make_gauge, monkeypatch):
    seen = []
    monkeypatch.setattr(GaugeControl, "utils", types.SimpleNamespace(color_to_rgba=lambda c: seen.append(c) or c))
    make_gauge()
    assert seen == ["#222222", "lime"]


def test_created_at_maximum_emits_nothing(make_gauge, completed):
    gauge = make_gauge(value=100)
    got = completed(gauge)
    gauge.set_progress(100)
    assert got == []


def test_completion_once_per_reaching_the_maximum(make_gauge, completed):
    gauge = make_gauge()
    got = completed(gauge)
    order = []
    gauge.progressCompleted.connect(lambda: order.append("slot"))
    gauge.set_progress(100)
    order.append("returned")
    assert got == ["done"] and order == ["slot", "returned"]
    gauge.set_progress(100)
    assert got == ["done"]
    gauge.set_progress(99)
    gauge.set_progress(100)
    assert got == ["done", "done"]


def test_completion_follows_the_current_maximum(make_gauge, completed):
    gauge = make_gauge()
    got = completed(gauge)
    gauge.set_range(0, 60)
    gauge.set_progress(60)
    assert got == ["done"]
    gauge.check_complete(60)             # by the host, whatever the bar shows
    gauge.check_complete(100)
    assert got == ["done", "done"]


@pytest.mark.parametrize("value", [101, -1])
def test_set_progress_out_of_range(make_gauge, value):
    gauge = make_gauge()
    with pytest.raises(ValueError) as caught:
        gauge.set_progress(value)
    assert caught.value.args == ("Value out of range!",)
    assert gauge.value() == 50 and gauge.properties["value"] == 50


def test_set_progress_leaves_the_tree(make_gauge):
    gauge = make_gauge()
    gauge.set_progress(70)
    assert gauge.value() == 70 and gauge.get_property("value") == 50 and gauge._value == 50
    gauge.set_progress(0)
    assert gauge.value() == 0


def test_set_property_value(make_gauge, completed):
    gauge = make_gauge()
    got = completed(gauge)
    gauge.setStyleSheet("marker")
    gauge.set_property("value", 100)
    assert gauge.value() == 100 and gauge.get_property("value") == 100 and got == ["done"]
    assert gauge.styleSheet() == style() + ROUNDED
    with pytest.raises(ValueError, match="^Value out of range!$"):
        gauge.set_property("value", 1000)
    assert gauge.value() == 100 and gauge.get_property("value") == 100


def test_range_paths(make_gauge, completed):
    gauge = make_gauge()
    got = completed(gauge)
    gauge.set_property("maximum", 50)
    assert (gauge.minimum(), gauge.maximum()) == (0, 50) and gauge.maximum_value == 100
    assert gauge.get_property("maximum") == 50
    gauge.set_property("minimum", 10)
    assert (gauge.minimum(), gauge.maximum()) == (10, 50)
    assert got == []                     # the bar already showed 50: no value change


def test_other_paths(make_gauge):
    gauge = make_gauge()
    gauge.set_property("zIndex", 3)
    assert gauge.properties["zIndex"] == 3 and gauge.styleSheet() == style() + ROUNDED
    gauge.set_property("backColor", "navy")
    assert gauge.styleSheet() == style(back="navy") + ROUNDED
    gauge.set_property("width", 120)
    assert gauge.maximumWidth() == 120 and gauge.width == 200
    gauge.set_property("posX", 30)
    assert (gauge.x(), gauge.y()) == (30, 6)
    for missing in ["textFont/fontSize", "border/enabled"]:
        with pytest.raises(KeyError) as caught:
            gauge.get_property(missing)
        assert caught.value.args == (f"Property '{missing}' not found in properties.",)


def test_update_border_appends_and_update_styles_rebuilds(make_gauge):
    gauge = make_gauge()
    gauge.update_border()
    assert gauge.styleSheet() == style() + ROUNDED + ROUNDED
    gauge.update_styles()
    assert gauge.styleSheet() == style() + ROUNDED
