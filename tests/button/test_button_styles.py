"""Font, style-sheet, alignment and picture operations of the push button."""

import pytest
from PyQt5.QtGui import QColor, QFont
from PyQt5.QtWidgets import QPushButton

from button_support import BORDER, CENTRED, COLOURS, REBUILT, described

RADII = ("border-top-left-radius: 3px;border-top-right-radius: 4px;"
         "border-bottom-left-radius: 1px;border-bottom-right-radius: 2px;")
NO_RADIUS = "border-radius: 0px;"


def padded(top, bottom, left, right, align):
    return (f"padding-top: {top}; padding-bottom: {bottom}; padding-left: {left}; padding-right: {right}; "
            f"text-align: {align};")


@pytest.mark.parametrize("alignment, rules", [
    ("TopLeft", padded("0px", "auto", "0px", "auto", "left")),
    ("TopCenter", padded("0px", "auto", "auto", "auto", "center")),
    ("TopRight", padded("0px", "auto", "auto", "0px", "right")),
    ("MiddleLeft", "text-align: left;"),
    ("MiddleCenter", "text-align: center;"),
    ("MiddleRight", "text-align: right;"),
    ("BottomLeft", padded("auto", "0px", "0px", "auto", "left")),
    ("BottomCenter", padded("auto", "0px", "auto", "auto", "center")),
    ("BottomRight", padded("auto", "0px", "auto", "0px", "right")),
    ("TopCentre", padded("auto", "auto", "auto", "auto", "center")),       # misspelt: not in the table
    ("middleleft", padded("auto", "auto", "auto", "auto", "center")),      # case counts, also for "Middle"
    ("UpperMiddle", "text-align: center;"),                                # not in the table, holds "Middle"
    ("", padded("auto", "auto", "auto", "auto", "center")),
])
def test_sheet_after_construction_per_alignment(make, alignment, rules):
    assert make(text_font_align=alignment).styleSheet() == REBUILT + rules


@pytest.mark.parametrize("border, rules", [
    (dict(border_enabled=True, border_size=3, border_radius_enabled=True), "border: 3px solid red;" + RADII),
    (dict(border_enabled=True, border_size=3, border_radius_enabled=False), "border: 3px solid red;" + NO_RADIUS),
    (dict(border_enabled=True, border_size=0, border_radius_enabled=True), "border: none;" + RADII),
    (dict(border_enabled=True, border_size=-2, border_radius_enabled=False), "border: none;" + NO_RADIUS),
    (dict(border_enabled=True, border_size=2.5, border_radius_enabled=False), "border: 2.5px solid red;" + NO_RADIUS),
    # the border off reads nothing else of the group: not even a size that cannot be compared
    (dict(border_enabled=False, border_size="x", border_radius_enabled=True), "border: none;" + NO_RADIUS),
    # truth values are tested as the interpreter does: any non-empty text is true
    (dict(border_enabled="False", border_size=1, border_radius_enabled=""), "border: 1px solid red;" + NO_RADIUS),
    (dict(border_enabled=1, border_size=1, border_radius_enabled=[0], bl=0, br=0, tl=0, tr=0),
     "border: 1px solid red;border-top-left-radius: 0px;border-top-right-radius: 0px;"
     "border-bottom-left-radius: 0px;border-bottom-right-radius: 0px;"),
])
def test_sheet_after_construction_per_border_setting(make, border, rules):
    assert make(**border).styleSheet() == COLOURS + rules + CENTRED


def test_qt_paints_what_the_sheet_says(make):
    # Qt drops declarations it cannot parse; a rendered button shows the rules arrived intact.
    button = make(back_color="#00ff00", border_size=4, border_color="#ff0000", border_radius_enabled=False,
                  text="", width=80, height=40)
    picture = button.grab().toImage()
    assert QColor(picture.pixel(40, 20)).name() == "#00ff00"
    assert QColor(picture.pixel(1, 20)).name() == "#ff0000"


def test_create_font_reads_the_tree_and_changes_nothing(button):
    button.properties["textFont"].update(fontFamily="DejaVu Serif", fontSize=17, bold=True, italic=False,
                                         underline=False)
    font = button.create_font()
    assert isinstance(font, QFont) and font is not button.create_font()
    assert described(font) == ("DejaVu Serif", 17, True, False, False)
    assert button.font().family() == "DejaVu Sans" and button.styleSheet() == REBUILT + CENTRED


def test_update_style_replaces_and_update_border_appends(button):
    button.properties["backColor"] = "navy"
    button.update_style()
    assert button.styleSheet() == "background-color: navy;color: white;font-size: 12px;"
    button.update_border()
    button.update_border()
    assert button.styleSheet() == "background-color: navy;color: white;font-size: 12px;" + BORDER + BORDER
    button.update_style()
    assert BORDER not in button.styleSheet()


def test_update_styles_rebuilds_font_and_sheet_and_drops_appended_rules(button, fonts_set):
    button.set_image("a.png")
    button.update_alignment("TopLeft")
    button.properties["textFont"]["fontSize"] = 20
    button.update_styles()
    assert button.styleSheet() == COLOURS.replace("12px", "20px") + BORDER
    assert [described(f)[1] for f in fonts_set] == [20]


@pytest.mark.parametrize("broken, kept_sheet", [
    (("textFont", "fontSize", "big"), ""),                    # the font fails after the sheet was emptied
    (("border", "borderSize", "3"), COLOURS),                # the border fails after the colour rules
])
def test_update_styles_failure_leaves_the_steps_already_done(button, broken, kept_sheet):
    group, key, value = broken
    button.properties[group][key] = value
    with pytest.raises(TypeError):
        button.update_styles()
    assert button.styleSheet() == kept_sheet


@pytest.mark.parametrize("value, caption", [(42, "42"), (None, "None"), ("Bye", "Bye")])
def test_update_text_stores_the_value_and_shows_its_text(button, value, caption):
    assert button.update_text(value) is None
    assert button.properties["text"] is value
    assert QPushButton.text(button) == caption
    assert button.text == "Hello"


def test_update_text_creates_the_key_when_missing(button):
    del button.properties["text"]
    button.update_text("again")
    assert list(button.properties)[-1] == "text"


def test_alignment_rules_append_and_the_last_one_shows(button):
    button.update_alignment("TopLeft")
    button.update_alignment("BottomRight")
    assert button.styleSheet() == (REBUILT + CENTRED + padded("0px", "auto", "0px", "auto", "left")
                                   + padded("auto", "0px", "auto", "0px", "right"))
    assert button.properties["textFont"]["textAlign"] == "MiddleCenter"    # the caller stores the name


@pytest.mark.parametrize("alignment", [5, None, ["TopLeft"], {"a": 1}])
def test_alignment_that_is_no_text_raises_and_appends_nothing(button, alignment):
    with pytest.raises(TypeError):
        button.update_alignment(alignment)
    assert button.styleSheet() == REBUILT + CENTRED


def test_set_image_stores_and_appends_the_path_unchanged(button):
    path = "my pics/logo (1).png"
    button.set_image(path)
    button.set_image("second.png")
    assert button.properties["image"]["imageName"] == "second.png"
    assert button.properties["image"]["enabled"] is False
    assert button.styleSheet() == (REBUILT + CENTRED + "background-image: url(my pics/logo (1).png);"
                                   + "background-image: url(second.png);")


@pytest.mark.parametrize("enabled, rule", [
    (True, "background-image: url(bg.png);"),
    ("yes", "background-image: url(bg.png);"),
    (False, "background-image: none;"),
    ("", "background-image: none;"),
])
def test_set_image_visibility_appends_without_storing(button, enabled, rule):
    button.set_image_visibility(enabled)
    assert button.styleSheet() == REBUILT + CENTRED + rule
    assert button.properties["image"]["enabled"] is False


def test_visibility_of_a_picture_never_named(make):
    button = make(bg_image_name=None)
    button.set_image_visibility(True)
    assert button.styleSheet().endswith("background-image: url(None);")


def test_picture_operations_without_the_image_group(button):
    del button.properties["image"]
    with pytest.raises(KeyError):
        button.set_image("x.png")
    with pytest.raises(KeyError):
        button.set_image_visibility(True)
    button.set_image_visibility(False)                 # the tree is not read
    assert button.styleSheet() == REBUILT + CENTRED + "background-image: none;"
