"""The list box: construction, property tree, style texts, set/get_property, update_items, clicks."""

import types

import pytest
from PyQt5 import sip
from PyQt5.QtCore import QPoint, Qt
from PyQt5.QtTest import QTest

import ItemRosterControl
from support import deleted_text
from tessal.shared import utils

BLOCK = ("\n            QListWidget {\n"
         "                background-color: {back};\n"
         "                color: {fore};\n"
         "                font-size: {size}px;\n"
         "                padding: 5px;\n"
         "            }            \n"
         "        ")
ROUNDED = ("QListWidget { border: 2px solid red;border-top-left-radius: 3px;border-top-right-radius: 4px;"
           "border-bottom-left-radius: 1px;border-bottom-right-radius: 2px; } ")


def block(back=None, fore=None, size=12):
    back = back or utils.color_to_rgba("#112233")
    fore = fore or utils.color_to_rgba("white")
    return BLOCK.replace("{back}", str(back)).replace("{fore}", str(fore)).replace("{size}", str(size))


def rows(box):
    return [box.item(i).text() for i in range(box.count())]


def test_attributes_and_tree(make_list):
    items = [" a ", ""]
    row_col = [1, 2]
    box = make_list(items, rowCol=row_col)
    assert list(vars(box)) == ["id", "back_color", "fore_color", "text_items", "type", "zIndex", "rowCol", "width",
                               "height", "pos_x", "pos_y", "properties"]
    assert (box.back_color, box.fore_color, box.width, box.height) == ("#112233", "white", 200, 150)
    assert box.rowCol is row_col and box.text_items is items
    tree = box.properties
    assert list(tree) == ["id", "width", "height", "backColor", "posX", "posY", "border", "textFont", "foreColor",
                          "text_items"]
    assert tree["backColor"] == utils.color_to_rgba("#112233") and tree["foreColor"] == utils.color_to_rgba("white")
    assert tree["border"] == {"radius": {"bottomLeft": 1, "bottomRight": 2, "topLeft": 3, "topRight": 4,
                                         "enabled": True},
                              "borderEnabled": True, "borderSize": 2, "borderColor": "red"}
    assert list(tree["textFont"].items()) == [("bold", False), ("italic", True), ("underline", False),
                                              ("fontSize", 12), ("fontFamily", "DejaVu Sans"),
                                              ("textAlign", "MiddleLeft")]
    # The host's own list, entries as given: nothing stripped or dropped.
    assert tree["text_items"] is items and rows(box) == [" a ", ""]
    assert box.geometry().getRect() == (5, 6, 200, 150)
    assert box.font().family() == "DejaVu Sans" and box.font().italic()


@pytest.mark.parametrize("items", [None, []])
def test_no_items_gives_an_empty_list_held_by_tree_and_attribute(make_list, items):
    box = make_list(items)
    assert box.count() == 0
    assert box.properties["text_items"] == [] and box.properties["text_items"] is box.text_items
    box.add_item("a")
    assert box.properties["text_items"] == ["a"] and rows(box) == ["a"]


def test_colours_converted_back_then_fore(make_list, monkeypatch):
    seen = []
    monkeypatch.setattr(ItemRosterControl, "utils",
                        types.SimpleNamespace(color_to_rgba=lambda c: seen.append(c) or f"<{c}>"))
    box = make_list()
    assert seen == ["#112233", "white"]
    assert box.get_property("backColor") == "<#112233>" and box.get_property("border/borderColor") == "red"


@pytest.mark.parametrize("border, expected", [
    (dict(), ROUNDED),
    (dict(border_enabled=False), "QListWidget { border: none;border-radius: 0px; } "),
    (dict(border_size=0, border_radius_enabled=False), "QListWidget { border: none;border-radius: 0px; } "),
    (dict(bl=4, br=4, tl=4, tr=4), "QListWidget { border: 2px solid red;border-top-left-radius: 4px;"
                                   "border-top-right-radius: 4px;border-bottom-left-radius: 4px;"
                                   "border-bottom-right-radius: 4px; } "),
])
def test_style_sheet_is_the_block_then_the_border(make_list, border, expected):
    assert make_list(**border).styleSheet() == block() + expected


def test_update_border_appends_one_more_block(make_list):
    box = make_list()
    box.update_border()
    assert box.styleSheet() == block() + ROUNDED + ROUNDED


@pytest.mark.parametrize("path, value, sheet", [
    ("backColor", "#000000", block(back="#000000") + ROUNDED),
    ("textFont/fontSize", 20, block(size=20) + ROUNDED),
    ("border/borderEnabled", False, block() + "QListWidget { border: none;border-radius: 0px; } "),
    ("zIndex", 3, block() + ROUNDED),
])
def test_set_property_stores_and_rebuilds(make_list, path, value, sheet):
    box = make_list(["a"])
    box.set_property(path, value)
    assert box.get_property(path) == value
    assert box.styleSheet() == sheet


def test_set_property_font_size_sets_the_font(make_list):
    box = make_list()
    box.set_property("textFont/fontSize", 20)
    assert box.font().pointSize() == 20


def test_size_and_position_come_from_the_tree(make_list):
    box = make_list()
    box.set_property("width", 300)
    assert (box.minimumWidth(), box.maximumWidth(), box.maximumHeight()) == (300, 300, 150)
    assert box.width == 200
    box.set_property("posY", 40)
    assert (box.x(), box.y()) == (5, 40)


def test_set_property_text_items_goes_to_update_items_only(make_list):
    box = make_list(["a"])
    box.setStyleSheet("marker")
    box.set_property("text_items", ["x", " y "])
    assert rows(box) == ["x", "y"] and box.properties["text_items"] == ["x", "y"]
    assert box.styleSheet() == "marker"
    with pytest.raises(ValueError, match="^The input must be a list of strings.$"):
        box.set_property("text_items", ("z",))
    assert rows(box) == ["x", "y"] and box.properties["text_items"] == ["x", "y"]


def test_update_items_cleans_and_holds_a_new_list(make_list):
    host = ["old"]
    box = make_list(host)
    given = ["  a ", "", "b", 3, "   ", None, "a"]
    box.update_items(given)
    assert rows(box) == ["a", "b", "a"]
    held = box.properties["text_items"]
    assert held == ["a", "b", "a"] and held is not given and host == ["old"] and box.text_items is host
    box.update_items([])
    assert rows(box) == [] and box.properties["text_items"] == []


class Items(list):
    pass


def test_update_items_takes_list_subclasses(make_list):
    box = make_list(["a"])
    box.update_items(Items(["q"]))
    assert rows(box) == ["q"] and type(box.properties["text_items"]) is list


class Refusing(str):
    def strip(self):
        raise LookupError("strip refused")


class BadIteration(list):
    def __iter__(self):
        raise LookupError("iteration refused")


# A refused value changes nothing: rows, current row and the held list stay as they were.
@pytest.mark.parametrize("bad, error", [
    (("a",), ValueError), ("ab", ValueError), (None, ValueError), ({"a": 1}, ValueError),
    ((x for x in ["a"]), ValueError),
    (["ok", Refusing(" b ")], LookupError), (BadIteration(["b"]), LookupError),
])
def test_update_items_refused_changes_nothing(make_list, bad, error):
    box = make_list(["a", "q"])
    held = box.properties["text_items"]
    box.select_item(1)
    with pytest.raises(error) as caught:
        box.update_items(bad)
    if error is ValueError:
        assert str(caught.value) == "The input must be a list of strings."
    assert rows(box) == ["a", "q"] and box.currentRow() == 1
    assert box.properties["text_items"] is held and held == ["a", "q"]


def test_get_property(make_list):
    box = make_list(["a", "b"])
    assert box.get_property("itemSelected") is None
    box.select_item(0)
    assert box.get_property("itemSelected") == "a"
    assert box.get_property("border/radius") is box.properties["border"]["radius"]
    assert box.get_property("text_items") is box.properties["text_items"]
    for missing in ["nothing", "border/enabled", "textFont/nothing/deeper"]:
        with pytest.raises(KeyError) as caught:
            box.get_property(missing)
        assert caught.value.args == (f"Property '{missing}' not found in properties.",)


def test_clicks_emit_the_row_text(make_list, parent, emissions, qtbot):
    box = make_list(["a", "b"])
    parent.show()
    qtbot.waitExposed(parent)
    got = emissions()
    box.itemSelected.connect(got)
    QTest.mouseClick(box.viewport(), Qt.LeftButton, pos=box.visualItemRect(box.item(1)).center())
    assert got == ["b"]
    below_the_rows = QPoint(10, box.viewport().height() - 10)
    QTest.mouseClick(box.viewport(), Qt.LeftButton, pos=below_the_rows)
    assert got == ["b"]


def test_a_refused_entry_leaves_no_widget_behind(make_list, parent):
    with pytest.raises(TypeError):
        make_list(["a", 5])
    assert [c for c in parent.children() if isinstance(c, ItemRosterControl.ItemRosterControl)] == []


# ---- host code that deletes the widget mid-operation ------------------------------------

class DeletesOnStrip(str):
    def strip(self):
        sip.delete(self.box)
        return str.strip(self)


class DeletesOnIteration(list):
    def __iter__(self):
        yield self[0]
        sip.delete(self.box)
        yield from self[1:]


class DeletesOnEquality(str):
    def __eq__(self, other):
        sip.delete(self.box)
        return str.__eq__(self, other)
    __hash__ = str.__hash__


def filling(parent, then_more):
    """Row texts that delete the list box being filled after the first one."""
    yield "a"
    sip.delete(parent.findChildren(ItemRosterControl.ItemRosterControl)[-1])
    if then_more:
        yield "b"


@pytest.mark.parametrize("then_more", [True, False])
def test_a_generator_deleting_the_box_under_construction(make_list, parent, then_more):
    with pytest.raises(RuntimeError) as caught:
        make_list(filling(parent, then_more))
    assert str(caught.value) == deleted_text(make_list())


def with_box(value, box):
    for entry in [value] + (value[:] if isinstance(value, list) else []):
        if isinstance(entry, (DeletesOnStrip, DeletesOnIteration, DeletesOnEquality)):
            entry.box = box
    return value


@pytest.mark.parametrize("call", [
    lambda b: b.update_items(with_box(DeletesOnIteration(["x", "y", "z"]), b)),
    lambda b: b.update_items(with_box(["x", DeletesOnStrip(" y "), "z"], b)),
    lambda b: b.set_property("text_items", with_box([DeletesOnStrip("y")], b)),
    lambda b: (b.properties["text_items"].insert(0, with_box(DeletesOnEquality("q"), b)), b.remove_item("b")),
    lambda b: (b.properties["text_items"].insert(0, with_box(DeletesOnEquality("q"), b)), b.update_item("b", "z")),
])
def test_host_code_deleting_the_box_gives_the_binding_error(make_list, call):
    box = make_list(["a", "b"])
    with pytest.raises(RuntimeError) as caught:
        call(box)
    assert str(caught.value) == deleted_text(box)
