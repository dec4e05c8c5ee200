"""Construction of a push button: attributes, property tree, what the Qt widget shows, and failures."""

import types

import pytest
from PyQt5.QtCore import Qt
from PyQt5.QtWidgets import QPushButton

import PressControl
from button_support import ARGS, CENTRED, REBUILT, described
from support import python_peer
from tessal.shared import utils

ATTRIBUTES = ["id", "border_color", "bl", "br", "tl", "tr", "border_radius_enabled", "fore_color", "back_color",
              "image", "image_align", "image_enabled", "bgImagename", "border_enabled", "border_size", "text_font",
              "text_font_align", "text_size", "read_only", "width", "height", "type", "text", "pos_x", "pos_y",
              "z_index", "rowCol", "properties"]


class Tag:
    """A value the button must hold as the very object it was given."""

    def __init__(self, name):
        self.name = name

    def __str__(self):
        return self.name


def test_attributes_are_set_once_each_in_order(button):
    assert list(vars(button)) == ATTRIBUTES


def test_attributes_hold_the_arguments_themselves(make):
    tags = {name: Tag(name) for name in ("id", "bl", "br", "tl", "tr", "bg_image_name", "image_path",
                                         "image_align", "type", "z_index", "image_enabled")}
    width, height = 1000, 300          # beyond the cached small ints, so identity means something
    row_col = [1, 2]
    button = make(**tags, width=width, height=height, rowCol=row_col)

    for name in ("id", "bl", "br", "tl", "tr", "image_align", "image_enabled", "type"):
        assert getattr(button, name) is tags[name], name
    assert button.image is tags["image_path"]
    assert button.bgImagename is tags["bg_image_name"]
    assert button.z_index is tags["z_index"]
    assert button.width is width and button.height is height   # plain values, not QWidget.width()
    assert button.rowCol is row_col
    assert button.text == "Hello" and button.text_font == "DejaVu Sans"
    assert not any(hasattr(button, n) for n in ("is_text_bold", "is_text_italic", "is_text_underline"))


def test_colours_are_converted_for_the_attributes_only(button):
    assert (button.back_color, button.fore_color, button.border_color) == (
        utils.color_to_rgba("#112233"), utils.color_to_rgba("white"), utils.color_to_rgba("red"))
    tree = button.properties
    assert (tree["backColor"], tree["foreColor"], tree["border"]["borderColor"]) == ("#112233", "white", "red")


def test_colour_conversions_run_in_attribute_order_through_the_module_name(make, monkeypatch):
    seen = []
    fake = types.SimpleNamespace(color_to_rgba=lambda c: seen.append(c) or f"<{c}>")
    monkeypatch.setattr(PressControl, "utils", fake)
    button = make(border_color="b", fore_color="f", back_color="k")
    assert seen == ["b", "f", "k"]
    assert (button.border_color, button.fore_color, button.back_color) == ("<b>", "<f>", "<k>")


def test_border_size_attribute_is_zero_while_the_tree_keeps_the_argument(make):
    button = make(border_size=3)
    assert button.border_size == 0 and type(button.border_size) is int
    assert button.properties["border"]["borderSize"] == 3


def test_property_tree_keys_and_values_in_order(make):
    width, height = 1000, 300
    button = make(width=width, height=height)
    tree = button.properties
    assert list(tree) == ["id", "width", "height", "backColor", "posX", "posY", "border", "image", "textFont",
                          "text", "foreColor", "zIndex"]
    assert tree["border"] == {"radius": {"bottomLeft": 1, "bottomRight": 2, "topLeft": 3, "topRight": 4,
                                         "enabled": True},
                              "borderEnabled": True, "borderSize": 3, "borderColor": "red"}
    assert list(tree["border"]) == ["radius", "borderEnabled", "borderSize", "borderColor"]
    assert list(tree["border"]["radius"]) == ["bottomLeft", "bottomRight", "topLeft", "topRight", "enabled"]
    assert list(tree["image"].items()) == [("enabled", False), ("imageName", "bg.png"), ("imageAlign", "center"),
                                           ("width", 1000), ("height", 300)]
    assert list(tree["textFont"].items()) == [("bold", False), ("italic", True), ("underline", True),
                                              ("fontSize", 12), ("fontFamily", "DejaVu Sans"),
                                              ("textAlign", "MiddleCenter")]
    assert tree["image"]["width"] is tree["width"] is width
    assert tree["image"]["height"] is tree["height"] is height
    assert (tree["id"], tree["posX"], tree["posY"], tree["text"], tree["zIndex"]) == ("b1", 5, 6, "Hello", 2)


def test_each_button_gets_groups_of_its_own(make):
    first, second = make(), make()
    for key in ("border", "image", "textFont"):
        assert first.properties[key] is not second.properties[key]
    assert first.properties["border"]["radius"] is not second.properties["border"]["radius"]
    first.set_property("border/radius/topLeft", 30)
    assert second.get_property("border/radius/topLeft") == 3


@pytest.mark.parametrize("row_col", [None, [0, 1]])
def test_row_col_is_only_an_attribute(parent, row_col):
    positional = [ARGS[k] for k in ARGS]
    button = PressControl.PressControl(parent, *positional) if row_col is None else \
        PressControl.PressControl(parent, *positional, row_col)
    assert button.rowCol == row_col
    assert "rowCol" not in button.properties


def test_qt_widget_shows_geometry_caption_and_font(parent, make, fonts_set):
    button = make()
    assert button.parent() is parent
    assert button.geometry().getRect() == (5, 6, 120, 40)
    assert QPushButton.text(button) == "Hello"
    assert [described(f) for f in fonts_set] == [("DejaVu Sans", 12, False, True, True)]
    button.ensurePolished()
    shown = button.font()                              # the sheet's font-size is in pixels
    assert (shown.family(), shown.pixelSize(), shown.italic(), shown.underline()) == ("DejaVu Sans", 12, True, True)
    assert button.minimumSize().width() == 0          # setGeometry, not a fixed size
    assert not button.isVisible()


def test_sheet_after_construction_has_no_picture_or_z_index(make):
    button = make(image_enabled=True, bg_image_name="pic.png", z_index=7)
    assert button.styleSheet() == REBUILT + CENTRED


@pytest.mark.parametrize("read_only, translucent", [
    (False, True), (None, True), (0, True), ("", True),
    (True, False), (1, False), ("no", False),
])
def test_translucent_background_follows_not_read_only(make, read_only, translucent):
    button = make(read_only=read_only)
    assert button.testAttribute(Qt.WA_TranslucentBackground) is translucent
    assert button.read_only is read_only


@pytest.mark.parametrize("changes, error", [
    ({"back_color": "not-a-colour"}, ValueError),        # the colour conversion's own error
    ({"width": "wide"}, TypeError),                     # setGeometry
    ({"text": 42}, TypeError),                          # setText takes no number
    ({"text_size": "12"}, TypeError),                   # QFont
    ({"is_text_bold": None}, TypeError),                # QFont.setBold
    ({"border_size": "3"}, TypeError),                  # compared with 0 while the border is on
    ({"text_font_align": 5}, TypeError),                # "Middle" in 5
    ({"text_font_align": ["TopLeft"]}, TypeError),      # not usable as a table key
])
def test_failed_construction_leaves_no_widget_in_the_parent(parent, make, changes, error):
    with pytest.raises(error):
        make(**changes)
    assert parent.findChildren(QPushButton) == []
    make()
    assert len(parent.findChildren(QPushButton)) == 1


def test_border_size_is_not_compared_while_the_border_is_off(make):
    button = make(border_size="3", border_enabled=False)
    assert "border: none;border-radius: 0px;" in button.styleSheet()


@python_peer("PressControl.__init__")
def py_init(self, parent, id, back_color, fore_color, border_size, border_color, border_enabled, bl, br, tl, tr,
            border_radius_enabled, bg_image_name, image_path, image_align, text_font, text_font_align, text_size,
            is_text_bold, is_text_italic, is_text_underline, read_only, width, height, type, pos_x, pos_y, text,
            z_index, image_enabled, rowCol=None):
    pass


def type_error(call):
    with pytest.raises(TypeError) as info:
        call()
    return str(info.value)


@pytest.mark.parametrize("count, kwargs", [
    (0, {}),
    (29, {}),                                      # one required argument short
    (32, {}),                                      # one more than the signature takes
    (30, {"colour": 1}),                           # unknown keyword
    (30, {"id": "again"}),                         # given twice
    (1, {k: v for k, v in ARGS.items() if k != "text"}),
])
def test_argument_errors_read_as_the_interpreters(parent, count, kwargs):
    args = ([parent] + list(ARGS.values()) + [None, None])[:count]
    expected = type_error(lambda: py_init(None, *args, **kwargs))
    assert type_error(lambda: PressControl.PressControl(*args, **kwargs)) == expected
    assert parent.findChildren(QPushButton) == []
