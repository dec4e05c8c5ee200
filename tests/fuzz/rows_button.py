"""Fuzz row of the push button."""

import copy

from fuzz_rows import Op, Row
from rows_list_widgets import DeletesWidget, deleted, in_use

ARGS = [
    ("id", "b1"), ("back_color", "#112233"), ("fore_color", "white"), ("border_size", 3), ("border_color", "red"),
    ("border_enabled", True), ("bl", 1), ("br", 2), ("tl", 3), ("tr", 4), ("border_radius_enabled", True),
    ("bg_image_name", "bg.png"), ("image_path", "pics/bg.png"), ("image_align", "center"),
    ("text_font", "DejaVu Sans"), ("text_font_align", "MiddleCenter"), ("text_size", 12), ("is_text_bold", False),
    ("is_text_italic", True), ("is_text_underline", True), ("read_only", False), ("width", 120), ("height", 40),
    ("type", "button"), ("pos_x", 5), ("pos_y", 6), ("text", "Hello"), ("z_index", 2), ("image_enabled", False),
    ("rowCol", None),
]

PATHS = ["id", "width", "height", "backColor", "foreColor", "posX", "posY", "text", "zIndex", "readOnly",
         "border", "border/borderEnabled", "border/borderSize", "border/borderColor", "border/radius",
         "border/radius/enabled", "border/radius/topLeft", "border/radius/bottomRight",
         "image", "image/enabled", "image/imageName", "image/imageAlign", "image/width",
         "textFont", "textFont/fontSize", "textFont/fontFamily", "textFont/bold", "textFont/italic",
         "textFont/underline", "textFont/textAlign", "other", "other/new/key", ""]

ALIGNMENTS = ["TopLeft", "MiddleCenter", "BottomRight", "Middle", "Left"]


def qt_dispose(env, widget):
    widget.setParent(None)
    widget.deleteLater()


def snapshot(button):
    return copy.deepcopy(button.properties)


def restore(env, button, tree):
    # A refused value stays stored by design; the host stores usable ones back.
    for key, value in tree.items():
        try:
            button.set_property(key, copy.deepcopy(value))
        except Exception:
            pass


def check(env, button):
    if deleted(button):         # by the host's own code: nothing left to use
        return
    button.set_property("text", "usable")
    from PyQt5.QtWidgets import QPushButton
    assert QPushButton.text(button) == "usable"   # the constructor's `text` attribute hides the method
    button.set_property("textFont/fontSize", 14)
    assert "font-size: 14px;" in button.styleSheet()
    assert button.get_property("textFont/fontSize") == 14
    button.update_styles()


ROWS = [
    Row(module="PressControl",
        ctor_args=lambda env: [("parent", env.qt_parent())] + ARGS,
        ops=[
            Op("set_property", args=lambda env, b: in_use(b, [("property_name", "text"), ("value", "Hi")]),
               pools={"property_name": PATHS, "value": [DeletesWidget("red")]}),
            Op("get_property", args=lambda env, b: [("property_name", "text")], pools={"property_name": PATHS}),
            Op("update_text", args=lambda env, b: [("text", "Hi")]),
            Op("update_alignment", args=lambda env, b: [("alignment", "TopLeft")],
               pools={"alignment": ALIGNMENTS}),
            Op("set_image_visibility", args=lambda env, b: [("enabled", True)]),
            Op("set_image", args=lambda env, b: [("image_path", "pics/other.png")]),
            Op("create_font"), Op("update_style"), Op("update_border"), Op("update_styles"),
            Op("print_current_styles"), Op("print_properties"),
        ],
        check=check, snapshot=snapshot, restore=restore, dispose=qt_dispose),
]
