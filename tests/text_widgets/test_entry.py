"""The text box: construction, style texts, border matrix, alignment, password and read-only modes."""

import pytest
from PyQt5.QtCore import QPoint, Qt
from PyQt5.QtGui import QColor
from PyQt5.QtTest import QTest
from PyQt5.QtWidgets import QLineEdit

import EntryControl
from text_support import BACK, BORDER, ENTRY_ARGS, FORE, ONE_LINE, RADII

NO_RADIUS = "border-radius: 0px;"
ATTRIBUTES = ["id", "border_color", "bl", "br", "tl", "tr", "border_radius_enabled", "text_font", "read_only",
              "width", "height", "type", "password_char", "pos_x", "pos_y", "right_to_left", "text_value", "zIndex",
              "rowCol", "border_enabled", "properties"]


def test_tree_attributes_and_widget(entry):
    assert list(entry.properties) == ["id", "width", "height", "backColor", "posX", "posY", "passwordChar",
                                      "readOnly", "rightToLeft", "border", "textFont", "text", "foreColor"]
    assert entry.properties["backColor"] == BACK and entry.properties["foreColor"] == FORE
    assert entry.properties["border"] == dict(radius=dict(bottomLeft=1, bottomRight=2, topLeft=3, topRight=4,
                                                         enabled=True),
                                              borderEnabled=True, borderSize=3, borderColor="red")
    assert list(vars(entry)) == ATTRIBUTES
    assert entry.width == 160 and entry.zIndex == 2 and entry.rowCol is None
    assert "zIndex" not in entry.properties
    assert entry.text() == "hello" and entry.get_text() == "hello"
    assert entry.geometry().getRect() == (5, 6, 160, 30)
    assert (entry.minimumSize().width(), entry.maximumSize().height()) == (160, 30)
    assert entry.styleSheet() == ONE_LINE + BORDER
    assert entry.alignment() == Qt.AlignVCenter | Qt.AlignLeft
    assert entry.echoMode() == QLineEdit.Normal and not entry.isReadOnly()


def test_argument_count_errors(parent, entry):
    values = list(ENTRY_ARGS.values())
    with pytest.raises(TypeError, match=r"__init__\(\) takes from 29 to 30 positional arguments but 31 were given"):
        EntryControl.EntryControl(parent, *values, None, 0)
    with pytest.raises(TypeError, match=r"__init__\(\) missing 1 required positional argument: 'zIndex'"):
        EntryControl.EntryControl(parent, *values[:-1])
    with pytest.raises(TypeError, match=r"get_property\(\) takes 2 positional arguments but 3 were given"):
        entry.get_property("a", "b")
    with pytest.raises(TypeError, match=r"set_property\(\) takes 3 positional arguments but 4 were given"):
        entry.set_property("a", 1, 2)
    with pytest.raises(TypeError, match=r"set_password_mode\(\) takes from 1 to 2 positional arguments but 3"):
        entry.set_password_mode(True, False)
    with pytest.raises(TypeError, match="unexpected keyword argument 'colour'"):
        entry.set_property("a", value=1, colour=2)


def test_a_failed_constructor_leaves_nothing_in_the_window(make_entry, parent):
    with pytest.raises(TypeError):
        make_entry(text_size="big")
    assert parent.findChildren(EntryControl.EntryControl) == []


@pytest.mark.parametrize("border, rules", [
    (dict(border_enabled=True, border_size=3, border_radius_enabled=True), "border: 3px solid red;" + RADII),
    (dict(border_enabled=True, border_size=3, border_radius_enabled=False), "border: 3px solid red;" + NO_RADIUS),
    (dict(border_enabled=True, border_size=0, border_radius_enabled=True), "border: none;" + RADII),
    (dict(border_enabled=True, border_size=0, border_radius_enabled=False), "border: none;" + NO_RADIUS),
    (dict(border_enabled=False, border_size="x", border_radius_enabled=True), "border: none;" + NO_RADIUS),
    (dict(border_enabled="", border_size=3, border_radius_enabled=True), "border: none;" + NO_RADIUS),
])
def test_border_matrix(make_entry, border, rules):
    assert make_entry(**border).styleSheet() == ONE_LINE + rules


def test_border_off_reads_nothing_else(entry):
    entry.properties["border"] = {"borderEnabled": False}
    entry.update_styles()
    assert entry.styleSheet() == ONE_LINE + "border: none;" + NO_RADIUS


def test_update_border_appends_and_update_style_replaces(entry):
    entry.update_border()
    assert entry.styleSheet() == ONE_LINE + BORDER + BORDER
    entry.update_style()
    assert entry.styleSheet() == ONE_LINE


@pytest.mark.parametrize("rtl, name, flags", [
    (False, "MiddleLeft", Qt.AlignVCenter | Qt.AlignLeft),
    (False, "MiddleCenter", Qt.AlignVCenter | Qt.AlignHCenter),
    (False, "MiddleRight", Qt.AlignVCenter | Qt.AlignRight),
    (True, "MiddleLeft", Qt.AlignVCenter | Qt.AlignRight),
    (True, "MiddleRight", Qt.AlignVCenter | Qt.AlignLeft),
    (True, "MiddleCenter", Qt.AlignVCenter | Qt.AlignHCenter),
    (True, "TopLeft", Qt.AlignVCenter | Qt.AlignLeft),
    (False, "BottomRight", Qt.AlignVCenter | Qt.AlignLeft),
    ("yes", "MiddleLeft", Qt.AlignVCenter | Qt.AlignRight),
])
def test_three_name_alignment_with_right_to_left(make_entry, rtl, name, flags):
    entry = make_entry(right_to_left=rtl, text_font_align=name)
    assert entry.alignment() == flags and entry.get_alignment(name) == flags


def test_right_to_left_applies_at_the_next_alignment(entry):
    entry.set_property("rightToLeft", True)
    assert entry.alignment() == Qt.AlignVCenter | Qt.AlignLeft
    assert entry.layoutDirection() == Qt.LeftToRight
    entry.set_property("textFont/textAlign", "MiddleLeft")
    assert entry.alignment() == Qt.AlignVCenter | Qt.AlignRight
    del entry.properties["rightToLeft"]                  # absent counts as false
    assert entry.get_alignment("MiddleLeft") == Qt.AlignVCenter | Qt.AlignLeft
    with pytest.raises(TypeError):
        entry.get_alignment(["MiddleLeft"])


@pytest.mark.parametrize("password_char, mode", [
    ("*", QLineEdit.Password), ("", QLineEdit.Normal), (False, QLineEdit.Normal), (None, QLineEdit.Normal),
    (1, QLineEdit.Password),
])
def test_password_mode_at_construction(make_entry, password_char, mode):
    assert make_entry(password_char=password_char).echoMode() == mode


def test_password_mode_operation_and_path(entry):
    assert entry.set_password_mode() is None
    assert entry.echoMode() == QLineEdit.Password
    entry.set_password_mode(False)
    assert entry.echoMode() == QLineEdit.Normal and entry.get_property("passwordChar") == ""
    entry.set_property("passwordChar", "#")
    assert entry.echoMode() == QLineEdit.Password and entry.properties["passwordChar"] == "#"

    class Undecidable:
        def __bool__(self):
            raise RuntimeError("no truth")
    with pytest.raises(RuntimeError):
        entry.set_password_mode(Undecidable())
    assert entry.echoMode() == QLineEdit.Password


def test_read_only(make_entry):
    entry = make_entry(read_only=True)
    assert entry.isReadOnly()
    entry.set_property("readOnly", 0)
    assert not entry.isReadOnly()


def test_live_text_and_host_text(entry, qtbot):
    entry.show()
    qtbot.waitExposed(entry)
    entry.setFocus()
    entry.end(False)
    QTest.keyClicks(entry, " world")
    assert entry.get_text() == "hello world" and entry.get_property("text") == "hello world"
    assert entry.properties["text"] == "hello"
    entry.set_property("text", 42)
    assert entry.properties["text"] == 42 and entry.get_property("text") == "42"


def test_z_index_lasts_until_the_next_write(entry):
    with pytest.raises(KeyError, match="Property 'zIndex' not found in properties."):
        entry.get_property("zIndex")
    entry.set_property("zIndex", 5)
    assert entry.get_property("zIndex") == 5
    assert entry.styleSheet() == ONE_LINE + BORDER + "z-index: 5;"
    entry.set_property("textFont/fontSize", 14)
    assert entry.styleSheet() == (ONE_LINE + BORDER).replace("12px", "14px")
    assert entry.create_font().pointSize() == 14 and entry.font().pixelSize() == 14


def test_size_position_and_groups(entry):
    entry.set_property("width", 240)
    assert (entry.minimumWidth(), entry.maximumHeight()) == (240, 30) and entry.width == 160
    entry.set_property("posX", 40)
    assert entry.pos() == QPoint(40, 6)
    entry.set_property("a/b", 1)
    assert entry.properties["a"] == {"b": 1}
    border = entry.get_property("border")
    assert border is entry.properties["border"]
    border["borderEnabled"] = False
    entry.set_property("id", "x")
    assert entry.styleSheet().endswith("border: none;" + NO_RADIUS)
    with pytest.raises(KeyError, match=r"Property '' not found in properties\."):
        entry.get_property("")


def test_a_broken_group_fails_every_write_until_repaired(entry):
    with pytest.raises(TypeError):
        entry.set_property("textFont", 3)
    assert entry.properties["textFont"] == 3
    with pytest.raises(TypeError):
        entry.set_property("id", "y")
    entry.set_property("textFont", dict(ENTRY_TEXT_FONT))
    assert entry.styleSheet() == ONE_LINE + BORDER


ENTRY_TEXT_FONT = dict(bold=False, italic=False, underline=False, fontSize=12, fontFamily="DejaVu Sans",
                       textAlign="MiddleLeft")


def test_qt_paints_the_sheet(make_entry):
    entry = make_entry(back_color="#00ff00", border_color="#ff0000", border_size=4, border_radius_enabled=False,
                       text_value="")
    picture = entry.grab().toImage()
    assert QColor(picture.pixel(80, 15)).name() == "#00ff00"
    assert QColor(picture.pixel(1, 15)).name() == "#ff0000"


def test_documentation_texts():
    cls = EntryControl.EntryControl
    assert cls.get_text.__doc__ == "Returns the current text in the input box."
    assert cls.set_password_mode.__doc__ == "Enables or disables password mode for the text box."
    assert cls.get_alignment.__doc__ == ("Return alignment flags based on alignment type, considering "
                                         "right-to-left layout.")
    assert cls.get_property.__doc__ == (
        "\n        Get a property value dynamically, supporting nested properties using '/' as a delimiter."
        "\n        E.g., 'border/radius/enabled' or 'border/enabled'."
        "\n        If the property_name is 'text', it fetches the current text using self.get_text()."
        "\n        ")
    assert cls.update_styles.__doc__ is None


def test_overridden_style_operations_are_honoured(parent):
    class Custom(EntryControl.EntryControl):
        def update_style(self):
            self.setStyleSheet("color: blue;")

    entry = Custom(parent, *ENTRY_ARGS.values())
    entry.set_property("textFont/fontSize", 14)
    assert entry.styleSheet() == "color: blue;" + BORDER
