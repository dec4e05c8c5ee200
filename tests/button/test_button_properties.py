"""set_property and get_property of the push button: the path walk, the further steps and the failures."""

import copy

import pytest
from PyQt5.QtCore import QPoint, QSize, Qt
from PyQt5.QtWidgets import QPushButton, QWidget

import PressControl
from button_support import ARGS, BORDER, CENTRED, COLOURS, REBUILT, described
from support import binding_takes, deleting_write


def state(button):
    """Everything a failed write must leave as it was."""
    return (copy.deepcopy(button.properties), button.styleSheet(), QPushButton.text(button),
            button.pos(), button.maximumSize(), described(button.create_font()))


# ---- storing and the further steps ------------------------------------------

def test_font_size_rebuilds_font_and_sheet_without_a_further_step(button, fonts_set):
    assert button.set_property("textFont/fontSize", 18) is None
    assert button.properties["textFont"]["fontSize"] == 18
    assert button.styleSheet() == COLOURS.replace("12px", "18px") + BORDER
    assert described(fonts_set[-1]) == ("DejaVu Sans", 18, False, True, True)


@pytest.mark.parametrize("path, value, sheet", [
    ("backColor", "orange", REBUILT.replace("#112233", "orange")),
    ("border/radius/enabled", False, COLOURS + "border: 3px solid red;border-radius: 0px;"),
    ("border/borderEnabled", False, COLOURS + "border: none;border-radius: 0px;"),
    ("border/borderColor", "#abc", REBUILT.replace("solid red", "solid #abc")),
    ("id", "other", REBUILT),
    ("brandNew", 1, REBUILT),
    ("Text", "not the caption", REBUILT),
    ("textFont/textAlign ", "TopLeft", REBUILT),       # compared as a whole, blanks included
])
def test_paths_without_a_further_step_store_and_rebuild(button, path, value, sheet):
    button.set_property(path, value)
    assert button.get_property(path) == value
    assert button.styleSheet() == sheet
    assert QPushButton.text(button) == "Hello"


@pytest.mark.parametrize("path, value, size", [("width", 200, QSize(200, 40)), ("height", 55, QSize(120, 55))])
def test_size_paths_fix_the_size_from_the_tree(button, path, value, size):
    button.set_property(path, value)
    assert button.minimumSize() == size and button.maximumSize() == size
    assert button.properties["image"]["width"] == 120 and button.properties["image"]["height"] == 40
    assert (button.width, button.height) == (120, 40)          # attributes keep the constructor's values


def test_image_size_paths_are_only_stored(button):
    button.set_property("image/width", 300)
    assert button.maximumSize() != QSize(300, 40)


@pytest.mark.parametrize("path, value, pos", [("posY", 40, QPoint(5, 40)), ("posX", 70, QPoint(70, 6))])
def test_position_paths_move_to_the_tree_position(button, path, value, pos):
    button.set_property(path, value)
    assert button.pos() == pos


def test_text_path_shows_the_caption_and_keeps_the_value(button):
    button.set_property("text", 7)
    assert QPushButton.text(button) == "7" and button.properties["text"] == 7
    assert button.text == "Hello"


@pytest.mark.parametrize("path, value, appended", [
    ("zIndex", 3, "z-index: 3;"),
    ("textFont/textAlign", "TopLeft",
     "padding-top: 0px; padding-bottom: auto; padding-left: 0px; padding-right: auto; text-align: left;"),
    ("textFont/textAlign", "MiddleRight", "text-align: right;"),
    ("image/enabled", True, "background-image: url(bg.png);"),
    ("image/enabled", False, "background-image: none;"),
    ("image/imageName", "logo.png", "background-image: url(logo.png);"),     # appended though disabled
])
def test_appending_paths_leave_only_their_own_declaration(button, path, value, appended):
    button.set_property("zIndex", 9)          # an earlier call's declaration, dropped by the rebuild
    button.set_property(path, value)
    assert button.styleSheet() == REBUILT + appended
    assert button.get_property(path) == value


def test_next_write_drops_appended_declarations_but_the_tree_keeps_them(button):
    button.set_property("zIndex", 3)
    button.set_property("textFont/textAlign", "BottomLeft")
    button.set_property("text", "next")
    assert button.styleSheet() == REBUILT
    assert (button.get_property("zIndex"), button.get_property("textFont/textAlign")) == (3, "BottomLeft")


@pytest.mark.parametrize("value, translucent", [(True, False), ("x", False), (0, True), (None, True)])
def test_read_only_path_sets_the_translucent_attribute(button, value, translucent):
    assert "readOnly" not in button.properties
    button.set_property("readOnly", value)
    assert button.testAttribute(Qt.WA_TranslucentBackground) is translucent
    assert list(button.properties)[-1] == "readOnly"


def test_new_groups_are_created_along_the_path(button):
    button.set_property("extra/inner/leaf", 5)
    assert button.get_property("extra/inner/leaf") == 5
    assert button.get_property("extra") == {"inner": {"leaf": 5}}
    button.set_property("extra/other", 6)
    assert list(button.properties["extra"]) == ["inner", "other"]


def test_empty_pieces_are_keys_too(button):
    with pytest.raises(KeyError) as info:
        button.get_property("")
    assert info.value.args == ("Property '' not found in properties.",)
    button.set_property("", "root")
    button.set_property("a//b/", "deep")
    assert button.get_property("") == "root"
    assert button.properties["a"] == {"": {"b": {"": "deep"}}}


def test_a_whole_group_can_be_replaced(button):
    button.set_property("border", {"borderEnabled": False})
    assert button.styleSheet() == COLOURS + "border: none;border-radius: 0px;"


# ---- failures -------------------------------------------------------------------

@pytest.mark.parametrize("path", ["text/x", "text/x/y", "zIndex/x", "border/borderSize/x", "id/x"])
def test_walk_through_a_plain_value_raises_and_changes_nothing(button, path):
    button.set_property("id", None)
    before = state(button)
    with pytest.raises(TypeError):
        button.set_property(path, 1)
    assert state(button) == before


@pytest.mark.parametrize("name, error", [(5, AttributeError), (None, AttributeError), (b"text", TypeError)])
def test_a_path_that_is_no_text_fails_at_the_split(button, name, error):
    before = state(button)
    with pytest.raises(error):
        button.set_property(name, 1)
    assert state(button) == before


@pytest.mark.parametrize("path, value, sheet", [
    ("border", 0, COLOURS),                       # the group replaced by a plain value
    ("border/radius", None, COLOURS),
    ("textFont", "big", ""),                      # no font: the sheet stays empty
    ("textFont/fontSize", "12", ""),              # QFont refuses the size
    ("border/borderSize", "3", COLOURS),          # cannot be compared with 0 while the border is on
])
def test_a_rebuild_that_fails_keeps_the_value_and_later_writes_fail_too(button, path, value, sheet):
    button.set_property("zIndex", 4)
    with pytest.raises(TypeError):
        button.set_property(path, value)
    assert button.get_property(path) == value
    assert button.styleSheet() == sheet
    with pytest.raises(TypeError):                # every write rebuilds from the same tree
        button.set_property("text", "Next")
    assert QPushButton.text(button) == "Hello"    # the further step did not run


def test_storing_a_usable_value_repairs_the_button(button):
    with pytest.raises(TypeError):
        button.set_property("textFont/fontSize", "12")
    button.set_property("textFont/fontSize", 14)
    assert button.styleSheet() == COLOURS.replace("12px", "14px") + BORDER


@pytest.mark.parametrize("path, value", [
    ("width", "wide"),                            # the binding refuses the size
    ("posX", 1.5),
    ("textFont/textAlign", 5),                    # not a text
])
def test_a_further_step_that_fails_leaves_the_value_stored_and_the_sheet_rebuilt(button, path, value):
    button.set_property("zIndex", 4)
    if path == "posX" and binding_takes(lambda: QWidget().move(value, 0)):
        # older PyQt5 releases truncate a float position: the step moves the button
        button.set_property(path, value)
        assert button.x() == int(value)
    else:
        with pytest.raises(TypeError):
            button.set_property(path, value)
    assert button.get_property(path) == value
    assert button.styleSheet() == REBUILT


# ---- get_property -----------------------------------------------------------------

def test_get_property_returns_values_and_live_groups(button):
    assert button.get_property("border/radius/topLeft") == 3
    group = button.get_property("border")
    assert group is button.properties["border"]
    group["borderColor"] = "blue"                          # changes the tree, restyles nothing
    assert button.properties["border"]["borderColor"] == "blue"
    assert "solid red" in button.styleSheet()


@pytest.mark.parametrize("path, missing", [
    ("nothing", "nothing"),
    ("border/enabled", "enabled"),
    ("border/radius/top", "top"),
    ("Text", "Text"),
    ("border/", ""),
])
def test_missing_key_raises_with_the_whole_path_and_its_context(button, path, missing):
    with pytest.raises(KeyError) as info:
        button.get_property(path)
    error = info.value
    assert error.args == (f"Property '{path}' not found in properties.",)
    assert isinstance(error.__context__, KeyError) and error.__context__.args == (missing,)
    assert error.__cause__ is None and not error.__suppress_context__


@pytest.mark.parametrize("path", ["text/x", "zIndex/x", "border/borderSize/x"])
def test_stepping_into_a_plain_value_is_a_type_error_not_the_key_error(button, path):
    with pytest.raises(TypeError):
        button.get_property(path)


def test_get_property_of_a_path_that_is_no_text(button):
    with pytest.raises(AttributeError):
        button.get_property(3)


def test_key_errors_of_a_mapping_in_the_tree_become_the_property_error(button):
    class Strict(dict):
        def __missing__(self, key):
            raise KeyError(f"strict: {key}")
    button.properties["custom"] = Strict(a=1)
    assert button.get_property("custom/a") == 1
    with pytest.raises(KeyError) as info:
        button.get_property("custom/b")
    assert info.value.args == ("Property 'custom/b' not found in properties.",)
    assert info.value.__context__.args == ("strict: b",)


# ---- host code that deletes the button mid-operation --------------------------

@pytest.mark.parametrize("path", ["backColor", "foreColor", "border/borderColor", "border/radius/topLeft",
                                  "border/borderEnabled", "text", "zIndex", "image/imageName"])
@pytest.mark.parametrize("deleted", ["widget", "parent"])
def test_a_value_that_deletes_the_button_gets_the_bindings_error(qapp, path, deleted):
    window = QWidget()
    got, expected = deleting_write(PressControl.PressControl(window, **ARGS), window, path, deleted)
    assert got == expected
