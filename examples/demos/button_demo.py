"""Styled push buttons on the Qt screen, each with a note of what it should look like."""

import os
import tempfile

from PIL import Image, ImageDraw
from PyQt5.QtWidgets import QLabel

import PressControl

NOTE_STYLE = "color: #e8e8e8; background: transparent; font-size: 12px;"


def stripes_picture():
    """A small striped picture for a button background, written to a temp file."""
    path = os.path.join(tempfile.mkdtemp(prefix="button_demo_"), "stripes.png")
    picture = Image.new("RGB", (190, 56), "#2d2d6e")
    draw = ImageDraw.Draw(picture)
    for x in range(-56, 190, 18):
        draw.line([(x, 56), (x + 56, 0)], fill="#c9a227", width=3)
    picture.save(path)
    return path


def button(parent, ident, text, y, *, back, fore, border=(0, "white", False), radii=(0, 0, 0, 0, False),
           align="MiddleCenter", font=("DejaVu Sans", 12, False, False, False), height=52, picture=""):
    size, colour, enabled = border
    bl, br, tl, tr, radius_on = radii
    family, points, bold, italic, underline = font
    return PressControl.PressControl(
        parent, ident, back, fore, size, colour, enabled, bl, br, tl, tr, radius_on,
        picture, picture, "center", family, align, points, bold, italic, underline,
        False, 190, height, "button", 20, y, text, 1, bool(picture))


def note(parent, text, y, height):
    label = QLabel(text, parent)
    label.setStyleSheet(NOTE_STYLE)
    label.setWordWrap(True)
    label.setGeometry(225, y, 400, height)
    return label


def build(ctx):
    parent = ctx.qt_window.centralWidget()
    kept = []

    def add(y, height, description, **settings):
        kept.append(button(parent, f"b{len(kept)}", settings.pop("text"), y, height=height, **settings))
        kept.append(note(parent, description, y, height))
        return kept[-2]

    add(12, 52, "Blue, white bold 14 pt text centred; 3 px yellow border, all corners rounded 14 px.",
        text="Save", back="#1e88e5", fore="white", border=(3, "#ffd600", True), radii=(14, 14, 14, 14, True),
        font=("DejaVu Sans", 14, True, False, False))
    add(76, 70, "Green, black italic text in the top-left corner; no border, square corners.",
        text="Top left", back="#43a047", fore="black", align="TopLeft", font=("DejaVu Serif", 12, False, True, False))
    add(158, 70, "Orange, underlined white text in the bottom-right corner; 2 px white border, square corners.",
        text="Bottom right", back="#fb8c00", fore="white", border=(2, "white", True), radii=(9, 9, 9, 9, False),
        align="BottomRight", font=("DejaVu Sans", 12, False, False, True))
    add(240, 52, "Crimson with a 4 px white border; top-left and bottom-right corners rounded 22 px, "
                 "the other two square; text on the left.",
        text="Leaf", back="crimson", fore="white", border=(4, "white", True), radii=(0, 22, 22, 0, True),
        align="MiddleLeft", font=("DejaVu Sans Mono", 13, True, False, False))

    pictured = add(304, 56, "Thin yellow diagonal stripes on dark blue behind white bold text; 2 px black border, "
                            "corners rounded 6 px.",
                   text="Picture", back="#2d2d6e", fore="white", border=(2, "black", True), radii=(6, 6, 6, 6, True),
                   font=("DejaVu Sans", 14, True, False, False), picture=stripes_picture())
    # The constructor only stores the picture; showing it is the host's call.
    pictured.set_property("image/enabled", True)

    changed = add(372, 60, "Built grey with 10 pt text, then changed through set_property: purple, "
                           "20 pt caption \u201cUpdated\u201d, 3 px light-green border, moved to y = 372.",
                  text="Original", back="grey", fore="white", border=(3, "#76ff03", True),
                  radii=(8, 8, 8, 8, True), font=("DejaVu Sans", 10, False, False, False))
    changed.set_property("posY", 0)
    changed.set_property("backColor", "#7b1fa2")
    changed.set_property("textFont/fontSize", 20)
    changed.set_property("text", "Updated")
    changed.set_property("posY", 372)

    for widget in kept:
        widget.show()
    return kept
