"""TickControl: the check-state table, write-back of reported states, property paths and styles."""

import pytest
from PyQt5.QtCore import Qt
from PyQt5.QtWidgets import QCheckBox

import TickControl
from choice_support import TICK_ARGS, colour_rule, described

RULE = colour_rule("#112233", "white", 12)


@pytest.mark.parametrize("checked, check_state, shown", [
    (True, "Checked", Qt.Checked),
    (True, "checked", Qt.Checked),
    (True, "UNCHECKED", Qt.Unchecked),
    (True, "Indeterminate", Qt.PartiallyChecked),
    (True, "inDETerminate", Qt.PartiallyChecked),
    (True, "maybe", Qt.Unchecked),
    (1, "Checked", Qt.Checked),
    (1.0, "Checked", Qt.Checked),
    (False, "Checked", Qt.Unchecked),
    (None, "Checked", Qt.Unchecked),
    (2, "Checked", Qt.Unchecked),
    ("True", "Checked", Qt.Unchecked),
    (False, None, Qt.Unchecked),       # not read when checked is not true
])
def test_check_state_table_at_construction(make_tick, checked, check_state, shown):
    box = make_tick(checked=checked, check_state=check_state)
    assert box.checkState() == shown
    # nothing is written back during construction
    assert box.get_property("checked") is checked
    assert box.get_property("checkState") is check_state


@pytest.mark.parametrize("check_state", [None, 3])
def test_state_name_without_upper_raises_when_checked(make_tick, parent, check_state):
    with pytest.raises(AttributeError, match="upper"):
        make_tick(checked=True, check_state=check_state)
    assert not [c for c in parent.children() if isinstance(c, TickControl.TickControl)]


def test_construction_builds_tree_attributes_and_widget(make_tick, parent):
    box = make_tick()
    assert isinstance(box, QCheckBox) and box.parent() is parent
    assert list(box.properties) == ["id", "width", "height", "backColor", "posX", "posY", "checkState", "checked",
                                    "image", "background", "bgImageName", "textFont", "text", "foreColor"]
    assert box.properties["image"] == {"enabled": False, "imageName": "", "imageAlign": "", "width": 140,
                                       "height": 30}
    assert box.properties["textFont"] == {"bold": True, "italic": False, "underline": True, "fontSize": 12,
                                          "fontFamily": "DejaVu Sans", "textAlign": "MiddleLeft"}
    assert (box.id, box.checked, box.check_state, box.text_font, box.pos_x, box.pos_y, box.text_value) == \
        ("t1", True, "Checked", "DejaVu Sans", 5, 6, "Remember me")
    assert box.text() == "Remember me"
    assert box.geometry().getRect() == (5, 6, 140, 30)
    assert box.minimumSize() == box.maximumSize() == box.size()
    assert box.styleSheet() == RULE
    assert described(box.font())[0] == "DejaVu Sans"


def test_clicks_write_the_pair_back(make_tick, qtbot):
    box = make_tick(checked=False, check_state="whatever")
    box.show()
    qtbot.mouseClick(box, Qt.LeftButton, pos=box.rect().center())
    assert box.checkState() == Qt.Checked
    assert (box.get_property("checked"), box.get_property("checkState")) == (True, "Checked")
    qtbot.mouseClick(box, Qt.LeftButton, pos=box.rect().center())
    assert (box.get_property("checked"), box.get_property("checkState")) == (False, "Unchecked")


@pytest.mark.parametrize("state, pair", [
    (Qt.Checked, (True, "Checked")),
    (Qt.Unchecked, (False, "Unchecked")),
    (Qt.PartiallyChecked, (True, "Indeterminate")),
    (7, ("kept", "kept name")),
])
def test_on_state_changed_write_back_table(make_tick, state, pair):
    box = make_tick()
    box.properties.update(checked="kept", checkState="kept name")
    assert box.on_state_changed(state) is None
    assert (box.properties["checked"], box.properties["checkState"]) == pair


def test_partial_state_set_by_the_host_is_written_back(make_tick):
    box = make_tick(checked=False, check_state="x")
    box.setCheckState(Qt.PartiallyChecked)
    assert (box.get_property("checked"), box.get_property("checkState")) == (True, "Indeterminate")


def test_state_changed_reaches_host_slots_too(make_tick):
    box = make_tick()
    seen = []
    box.stateChanged.connect(seen.append)
    box.set_property("checked", False)
    assert seen == [Qt.Unchecked]


def test_checked_false_then_true_keeps_box_unchecked_until_name_set(make_tick):
    box = make_tick()
    box.set_property("checked", False)
    assert box.checkState() == Qt.Unchecked
    assert box.get_property("checkState") == "Unchecked"
    box.set_property("checked", True)
    assert box.checkState() == Qt.Unchecked           # the stored name is "Unchecked"
    box.set_property("checkState", "Checked")
    assert box.checkState() == Qt.Checked
    assert (box.get_property("checked"), box.get_property("checkState")) == (True, "Checked")


def test_name_set_while_unchecked_waits_for_checked(make_tick):
    box = make_tick(checked=False, check_state="Unchecked")
    box.set_property("checkState", "Checked")
    assert box.checkState() == Qt.Unchecked
    assert box.get_property("checkState") == "Checked"
    box.set_property("checked", True)
    assert box.checkState() == Qt.Checked


def test_indeterminate_through_property_is_written_back(make_tick):
    box = make_tick()
    box.set_property("checkState", "INDETERMINATE")
    assert box.checkState() == Qt.PartiallyChecked
    assert box.get_property("checkState") == "Indeterminate"


def test_unchanged_state_reports_nothing_and_keeps_name(make_tick):
    box = make_tick()
    seen = []
    box.stateChanged.connect(seen.append)
    box.set_property("checkState", "checked")
    assert seen == []
    assert box.get_property("checkState") == "checked"


def test_bad_name_through_property_is_stored_then_raises(make_tick):
    box = make_tick()
    box.setStyleSheet("color: red;")
    with pytest.raises(AttributeError):
        box.set_property("checkState", None)
    assert box.get_property("checkState") is None
    assert box.styleSheet() == RULE


def test_set_checkbox_state_ignores_value_when_not_checked(make_tick):
    box = make_tick(checked=False, check_state="x")
    assert box.set_checkbox_state(None) is None
    assert box.checkState() == Qt.Unchecked


@pytest.mark.parametrize("path, value, check", [
    ("text", 42, lambda b: b.text() == "42" and b.get_property("text") == 42),
    ("width", 200, lambda b: b.size().width() == 200),
    ("height", 44, lambda b: b.size().height() == 44),
    ("posX", 30, lambda b: b.pos().x() == 30 and b.pos().y() == 6),
    ("posY", 31, lambda b: b.pos().y() == 31),
    ("image/width", 999, lambda b: b.size().width() == 140 and b.get_property("image/width") == 999),
    ("textFont/fontSize", 20, lambda b: b.font().pointSize() == 20 and "font-size: 20px;" in b.styleSheet()),
    ("textFont/bold", False, lambda b: not b.font().bold()),
    ("backColor", "navy", lambda b: b.styleSheet() == colour_rule("navy", "white", 12)),
    ("zIndex", 5, lambda b: b.get_property("zIndex") == 5 and b.styleSheet() == RULE),
    ("a/b/c", 1, lambda b: b.properties["a"] == {"b": {"c": 1}}),
])
def test_set_property_paths(make_tick, path, value, check):
    box = make_tick()
    box.setStyleSheet("border: 1px solid red;")     # gone after any write: the sheet is rebuilt
    assert box.set_property(path, value) is None
    assert check(box)
    if path not in ("textFont/fontSize", "backColor"):
        assert box.styleSheet() == RULE


def test_update_styles_has_no_border_step(make_tick):
    box = make_tick()
    box.setStyleSheet("z-index: 3; border: 2px solid red;")
    box.properties["textFont"]["fontFamily"] = "DejaVu Serif"
    box.update_styles()
    assert box.styleSheet() == RULE
    assert box.font().family() == "DejaVu Serif"


def test_walk_through_a_plain_value_raises(make_tick):
    box = make_tick()
    with pytest.raises(TypeError):
        box.set_property("text/x", 1)
    with pytest.raises(KeyError, match="Property 'nope/x' not found in properties."):
        box.get_property("nope/x")


def test_font_from_tree(make_tick):
    box = make_tick()
    assert described(box.create_font()) == ("DejaVu Sans", 12, True, False, True)


def test_argument_errors(parent):
    args = dict(TICK_ARGS)
    del args["checked"]
    with pytest.raises(TypeError, match="checked"):
        TickControl.TickControl(parent, **args)
    with pytest.raises(TypeError):
        TickControl.TickControl(parent, **TICK_ARGS, rowCol=None)


def test_geometry_error_is_the_binding_error(make_tick, parent):
    with pytest.raises(TypeError, match="setFixedSize"):
        make_tick(width="wide")
    with pytest.raises(TypeError, match="setFixedSize"):
        make_tick().set_property("width", "wide")


def test_class_shape_and_docs():
    cls = TickControl.TickControl
    own = [n for n in vars(cls) if not n.startswith("__") or n == "__init__"]
    assert own == ["__init__", "on_state_changed", "update_text", "create_font", "update_style", "update_styles",
                   "set_checkbox_state", "set_property", "get_property"]
    assert cls.on_state_changed.__doc__ == "Callback for state changes."
    assert cls.set_property.__doc__ == "Dynamically update a property and apply changes."
    assert cls.set_checkbox_state.__doc__ == ("\n        Set the state of the checkbox.\n"
                                              "        state: Qt.Checked, Qt.Unchecked, or Qt.PartiallyChecked\n"
                                              "        ")
    assert cls.__init__.__doc__ is None and cls.update_styles.__doc__ is None
