"""The picture box: construction, picture loading from the resource folder, property paths and clicks."""

import os

import pytest
from PyQt5.QtCore import QEvent, QPoint, QPointF, Qt
from PyQt5.QtWidgets import QWidget

import ImageControl
from support import deleting_write
from tessal.shared import utils

ARGS = dict(id="p1", back_color="#112233", fore_color="white", font_color_opacity=0.5, bgImageName="red.png",
            pos_x=5, pos_y=6, type="picture", width=100, height=80, zIndex=2)
SHEET = "background-color: {};border: 0px solid black;"


@pytest.fixture
def parent(qapp, qtbot):
    widget = QWidget()
    widget.resize(300, 200)
    qtbot.addWidget(widget)
    return widget


@pytest.fixture
def folder(pictures, monkeypatch):
    monkeypatch.setattr(utils, "RESOURCES_DIR", str(pictures))
    return pictures


@pytest.fixture
def make(parent, folder):
    def make(**changes):
        return ImageControl.ImageControl(parent, **{**ARGS, **changes})
    return make


@pytest.fixture
def picture(make):
    return make()


def shown_size(label):
    pixmap = label.pixmap()
    return None if pixmap is None or pixmap.isNull() else (pixmap.width(), pixmap.height())


# ---- construction -----------------------------------------------------------------------

def test_construction_sets_attributes_tree_geometry_and_sheet(picture, parent):
    assert list(vars(picture)) == ["id", "back_color", "fore_color", "pos_x", "pos_y", "type", "width", "height",
                                   "bgImageName", "font_color_opacity", "zIndex", "rowCol", "properties"]
    assert (picture.back_color, picture.fore_color) == (utils.color_to_rgba("#112233"), utils.color_to_rgba("white"))
    assert picture.rowCol is None and picture.zIndex == 2
    assert list(picture.properties.items()) == [
        ("id", "p1"), ("width", 100), ("height", 80), ("backColor", "#112233"), ("posX", 5), ("posY", 6),
        ("image", {"enabled": False, "imageName": "", "imageAlign": "", "width": 100, "height": 80}),
        ("background", False), ("bgImageName", "red.png")]
    assert list(picture.properties["image"]) == ["enabled", "imageName", "imageAlign", "width", "height"]
    assert picture.parent() is parent
    assert (picture.x(), picture.y(), picture.minimumSize(), picture.maximumSize()) == (
        5, 6, picture.size(), picture.size())
    assert (picture.size().width(), picture.size().height()) == (100, 80)
    # The constructor's sheet takes the converted colour.
    assert picture.styleSheet() == SHEET.format(utils.color_to_rgba("#112233"))
    assert shown_size(picture) == (12, 8) and picture.hasScaledContents()


def test_grid_cell_is_only_stored(make):
    cell = [1, 2]
    assert make(rowCol=cell).rowCol is cell


def test_a_colour_that_cannot_be_converted_fails_and_leaves_no_widget(make, parent):
    with pytest.raises(ValueError):
        make(fore_color="no such colour")
    assert not [c for c in parent.children() if isinstance(c, ImageControl.ImageControl) and c.parent() is parent
                and c.isVisibleTo(parent)]
    assert not parent.findChildren(ImageControl.ImageControl)


# ---- picture loading --------------------------------------------------------------------

def test_picture_names_are_joined_with_the_folder_read_at_each_call(make, folder, tmp_path, monkeypatch, capsys):
    picture = make()
    other = tmp_path / "other"
    other.mkdir()
    (other / "red.png").write_bytes((folder / "blue.png").read_bytes())
    monkeypatch.setattr(utils, "RESOURCES_DIR", str(other))
    picture.update_image("red.png")                  # the same name, now from the other folder
    assert shown_size(picture) == (20, 10)
    picture.update_image(str(folder / "red.png"))    # an absolute path replaces the folder
    assert shown_size(picture) == (12, 8)
    assert capsys.readouterr().out == ""


@pytest.mark.parametrize("name", ["", "missing.png", "broken.png"])
def test_a_picture_that_does_not_load_prints_the_joined_path_and_keeps_the_shown_one(picture, folder, capsys, name):
    capsys.readouterr()
    picture.update_image(name)
    assert capsys.readouterr().out == f"Error: Could not load image from {os.path.join(str(folder), name)}\n"
    assert shown_size(picture) == (12, 8)


def test_an_empty_picture_name_at_construction_shows_only_the_background(make, folder, capsys):
    picture = make(bgImageName="")
    assert capsys.readouterr().out == f"Error: Could not load image from {str(folder)}{os.sep}\n"
    assert shown_size(picture) is None


def test_a_picture_name_that_is_no_text_raises(picture):
    with pytest.raises(TypeError):
        picture.update_image(5)


# ---- properties -------------------------------------------------------------------------

def test_z_index_is_appended_until_the_next_property_write(picture):
    picture.set_property("zIndex", 7)
    assert picture.styleSheet() == SHEET.format("#112233") + "z-index: 7;"
    assert picture.get_property("zIndex") == 7
    picture.set_property("background", True)
    assert picture.styleSheet() == SHEET.format("#112233")


def test_back_colour_applies_the_hosts_text_while_the_attribute_keeps_the_converted_one(picture):
    picture.set_property("backColor", "crimson")
    assert picture.styleSheet() == SHEET.format("crimson")
    assert picture.back_color == utils.color_to_rgba("#112233")
    picture.update_styles()
    assert picture.styleSheet() == SHEET.format("crimson")


@pytest.mark.parametrize("name, value, expected", [
    ("width", 140, ("size", 140, 80)),
    ("height", 30, ("size", 100, 30)),
    ("posX", 40, ("pos", 40, 6)),
    ("posY", 12, ("pos", 5, 12)),
])
def test_geometry_paths_follow_the_tree(picture, name, value, expected):
    picture.set_property(name, value)
    kind, a, b = expected
    if kind == "size":
        assert (picture.minimumWidth(), picture.minimumHeight(), picture.maximumWidth(),
                picture.maximumHeight()) == (a, b, a, b)
    else:
        assert (picture.x(), picture.y()) == (a, b)
    # The attributes and the image group keep the constructor's values.
    assert (picture.width, picture.height, picture.properties["image"]["width"]) == (100, 80, 100)


def test_bg_image_name_loads_the_picture_and_is_kept_even_when_it_fails(picture, capsys):
    picture.set_property("bgImageName", "blue.png")
    assert shown_size(picture) == (20, 10)
    picture.set_property("bgImageName", "missing.png")
    assert "Error: Could not load image from" in capsys.readouterr().out
    assert shown_size(picture) == (20, 10)
    assert picture.get_property("bgImageName") == "missing.png"
    assert picture.bgImageName == "red.png"


def test_stored_only_paths_and_new_groups(picture):
    before = shown_size(picture)
    picture.set_property("image/imageName", "blue.png")
    picture.set_property("background", True)
    picture.set_property("textFont/fontSize", 9)
    assert picture.get_property("image/imageName") == "blue.png"
    assert picture.get_property("background") is True
    assert picture.get_property("textFont") == {"fontSize": 9}
    assert shown_size(picture) == before
    assert picture.styleSheet() == SHEET.format("#112233")


@pytest.mark.parametrize("path", ["zIndex", "image/missing", "nothing"])
def test_get_property_of_a_missing_path_raises_the_key_error(picture, path):
    with pytest.raises(KeyError) as caught:
        picture.get_property(path)
    assert caught.value.args == (f"Property '{path}' not found in properties.",)


def test_set_zindex_fails_on_a_qt_label_without_changing_anything(picture):
    sheet = picture.styleSheet()
    with pytest.raises(AttributeError, match="winfo_parent"):
        picture.set_zindex()
    assert picture.styleSheet() == sheet


# ---- clicks -----------------------------------------------------------------------------

@pytest.fixture
def clicks(picture, parent, qtbot):
    parent.show()
    parent.activateWindow()
    qtbot.waitActive(parent)
    seen = []
    picture.clicked.connect(lambda: seen.append("clicked"))
    return seen


def mouse(kind, button, at=QPoint(10, 10)):
    from PyQt5.QtGui import QMouseEvent
    event_type = QEvent.MouseButtonPress if kind == "press" else QEvent.MouseButtonRelease
    return QMouseEvent(event_type, QPointF(at), button, button, Qt.NoModifier)


@pytest.mark.parametrize("press, release, at, expected", [
    (Qt.LeftButton, Qt.LeftButton, QPoint(10, 10), ["clicked"]),
    (Qt.RightButton, Qt.RightButton, QPoint(10, 10), []),
    (Qt.LeftButton, Qt.RightButton, QPoint(10, 10), []),
    (Qt.LeftButton, Qt.LeftButton, QPoint(150, 10), []),      # released outside the label
    (None, Qt.LeftButton, QPoint(10, 10), []),                 # no press: the label has no focus
])
def test_a_click_emits_only_for_a_left_press_and_release_inside(picture, clicks, press, release, at, expected):
    if press is not None:
        picture.mousePressEvent(mouse("press", press))
    picture.mouseReleaseEvent(mouse("release", release, at))
    assert clicks == expected
    assert picture.hasFocus() == (press == Qt.LeftButton)


def test_a_real_click_through_the_event_loop_emits_once(picture, clicks, qtbot):
    qtbot.mouseClick(picture, Qt.LeftButton, pos=QPoint(20, 20))
    assert clicks == ["clicked"]
    qtbot.mouseClick(picture, Qt.RightButton, pos=QPoint(20, 20))
    assert clicks == ["clicked"]


def test_the_rebuild_clears_then_sets_the_sheet_through_an_overridden_set_style_sheet(parent, folder):
    sheets = []

    class Recorded(ImageControl.ImageControl):
        def setStyleSheet(self, text):
            sheets.append(text)
            super().setStyleSheet(text)

    picture = Recorded(parent, **ARGS)
    sheets.clear()
    picture.set_property("backColor", "navy")
    assert sheets == ["", SHEET.format("navy")]


@pytest.mark.parametrize("shown", [False, True])
def test_a_tree_without_back_colour_fails_the_rebuild_with_the_sheet_cleared(picture, parent, shown):
    if shown:
        parent.show()
    del picture.properties["backColor"]
    with pytest.raises(KeyError):
        picture.set_property("posX", 30)
    assert picture.styleSheet() == "" and picture.x() == 5
    picture.set_property("backColor", "teal")
    assert picture.styleSheet() == SHEET.format("teal")


def test_a_new_back_colour_is_painted_on_a_shown_picture_box(make, parent, qtbot, capsys):
    picture = make(bgImageName="")
    parent.show()
    qtbot.waitExposed(parent)
    for colour, rgb in [("#ff0000", (255, 0, 0)), ("#00ff00", (0, 255, 0)), ("rgb(0, 0, 255)", (0, 0, 255))]:
        picture.set_property("backColor", colour)
        pixel = picture.grab().toImage().pixelColor(50, 40)
        assert (pixel.red(), pixel.green(), pixel.blue()) == rgb


@pytest.mark.parametrize("path", ["backColor", "zIndex"])
@pytest.mark.parametrize("deleted", ["widget", "parent"])
def test_a_value_that_deletes_the_picture_box_gets_the_bindings_error(folder, qapp, path, deleted):
    window = QWidget()
    got, expected = deleting_write(ImageControl.ImageControl(window, **ARGS), window, path, deleted)
    assert got == expected
