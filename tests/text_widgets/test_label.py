"""The label: construction, click handling, alignment, queued sheet writes, trace and error lines."""

import pytest
from PyQt5.QtCore import QPoint, Qt
from PyQt5.QtGui import QFont
from PyQt5.QtTest import QTest
from PyQt5.QtWidgets import QLabel, QLineEdit

import CaptionControl
from text_support import LABEL_ARGS, LABEL_SHEET

TRACE = ["db1", "db2", "db5", "db6", "db7", "db10", "db8", "db3", "db4"]


def lines(capsys):
    return capsys.readouterr().out.splitlines()


# ---- Construction -------------------------------------------------------------

def test_tree_and_attributes(make_label, qapp):
    label = make_label(back_color="rgba(1, 2, 3, 0.5)", fore_color="red")
    assert list(label.properties) == ["id", "width", "height", "backColor", "posX", "posY", "image", "textFont",
                                      "text", "foreColor"]
    assert label.properties["image"] == dict(enabled=False, imageName="", imageAlign="", width=120, height=40)
    assert list(label.properties["textFont"]) == ["bold", "italic", "underline", "fontSize", "fontFamily",
                                                  "textAlign"]
    assert label.properties["backColor"] == "rgba(1, 2, 3, 0.5)" and label.properties["foreColor"] == "red"
    assert label.back_color == "rgba(1, 2, 3, 0.5)" and label.fore_color == "rgba(255, 0, 0, 1.0)"
    assert label.get_property("textFont/fontFamily") == "DejaVu Sans"
    assert list(vars(label)) == ["id", "fore_color", "back_color", "text_font", "text_font_align", "text_size",
                                 "text", "rowCol", "properties"]
    assert label.text == "Hello" and QLabel.text(label) == "Hello"
    assert label.rowCol is None
    assert label.geometry().getRect() == (5, 6, 120, 40)
    assert label.focusPolicy() == Qt.StrongFocus and label.hasMouseTracking()
    font = label.font()
    assert (font.family(), font.pointSize(), font.italic()) == ("DejaVu Sans", 12, True)


def test_row_col_is_only_stored_and_a_seventeenth_argument_is_refused(parent):
    cell = [1, 2]
    label = CaptionControl.CaptionControl(parent, *LABEL_ARGS.values(), cell)
    assert label.rowCol is cell and cell not in label.properties.values()
    with pytest.raises(TypeError, match="takes from 16 to 17 positional arguments but 18 were given"):
        CaptionControl.CaptionControl(parent, *LABEL_ARGS.values(), cell, 0)


def test_sheet_is_a_queued_write_and_the_constructor_prints_its_trace(make_label, qapp, capsys):
    label = make_label()
    assert lines(capsys) == ["db10"]
    assert label.styleSheet() == ""
    qapp.processEvents()
    assert label.styleSheet() == LABEL_SHEET


def test_a_failed_constructor_leaves_nothing_in_the_window(make_label, parent):
    before = len(parent.findChildren(QLabel))
    with pytest.raises(ValueError):
        make_label(fore_color="no such colour")
    assert len(parent.findChildren(QLabel)) == before


# ---- Click handling ----------------------------------------------------------

INSIDE, OUTSIDE = QPoint(10, 10), QPoint(500, 500)


@pytest.mark.parametrize("button, release_at, seen", [
    (Qt.LeftButton, INSIDE, ["clicked", "base release"]),      # clicked first, then the base class
    (Qt.LeftButton, OUTSIDE, []),                               # dragged out: nothing, base class included
    (Qt.RightButton, INSIDE, ["base release"]),
    (Qt.MiddleButton, INSIDE, ["base release"]),
])
def test_click_matrix(spied_label, button, release_at, seen):
    QTest.mousePress(spied_label, button, Qt.NoModifier, INSIDE)
    QTest.mouseRelease(spied_label, button, Qt.NoModifier, release_at)
    assert spied_label.seen == seen        # no press ever reaches the base class


def mouse(kind, button, at=INSIDE):
    from PyQt5.QtCore import QEvent
    from PyQt5.QtGui import QMouseEvent
    kinds = {"press": QEvent.MouseButtonPress, "release": QEvent.MouseButtonRelease}
    return QMouseEvent(kinds[kind], at, button, button if kind == "press" else Qt.NoButton, Qt.NoModifier)


def test_left_press_takes_focus_and_right_press_leaves_it(spied_label, parent, qtbot):
    # The handlers themselves (Qt's own click-focus policy acts before them on real input).
    other = QLineEdit(parent)
    other.show()
    other.setFocus()
    qtbot.waitUntil(other.hasFocus)
    spied_label.mousePressEvent(mouse("press", Qt.RightButton))
    assert other.hasFocus() and not spied_label.hasFocus()
    spied_label.mousePressEvent(mouse("press", Qt.LeftButton))
    qtbot.waitUntil(spied_label.hasFocus)
    assert spied_label.seen == []


def test_focus_lost_before_the_release_emits_nothing(spied_label, parent, qtbot):
    other = QLineEdit(parent)
    other.show()
    QTest.mousePress(spied_label, Qt.LeftButton, Qt.NoModifier, INSIDE)
    qtbot.waitUntil(spied_label.hasFocus)
    other.setFocus()
    qtbot.waitUntil(other.hasFocus)
    QTest.mouseRelease(spied_label, Qt.LeftButton, Qt.NoModifier, INSIDE)
    assert spied_label.seen == ["base release"]


def test_release_inside_without_focus_emits_nothing(spied_label, parent, qtbot):
    other = QLineEdit(parent)
    other.show()
    other.setFocus()
    qtbot.waitUntil(other.hasFocus)
    spied_label.mouseReleaseEvent(mouse("release", Qt.LeftButton))
    assert spied_label.seen == ["base release"]


# ---- Alignment ----------------------------------------------------------------

@pytest.mark.parametrize("name, flags", [
    ("TopLeft", Qt.AlignTop | Qt.AlignLeft), ("TopCenter", Qt.AlignTop | Qt.AlignHCenter),
    ("TopRight", Qt.AlignTop | Qt.AlignRight), ("MiddleLeft", Qt.AlignVCenter | Qt.AlignLeft),
    ("MiddleCenter", Qt.AlignVCenter | Qt.AlignHCenter), ("MiddleRight", Qt.AlignVCenter | Qt.AlignRight),
    ("BottomLeft", Qt.AlignBottom | Qt.AlignLeft), ("BottomCenter", Qt.AlignBottom | Qt.AlignHCenter),
    ("BottomRight", Qt.AlignBottom | Qt.AlignRight),
    ("middlecenter", Qt.AlignTop | Qt.AlignLeft), ("Centre", Qt.AlignTop | Qt.AlignLeft),
    ("", Qt.AlignTop | Qt.AlignLeft), (None, Qt.AlignTop | Qt.AlignLeft), (3, Qt.AlignTop | Qt.AlignLeft),
])
def test_nine_name_alignment(make_label, name, flags):
    label = make_label(text_font_align=name)
    assert label.get_alignment(name) == flags
    assert label.alignment() == flags


class LikeTopRight:
    """Not a text, yet equal to "TopRight" and hashed alike: a table lookup finds that entry."""

    def __eq__(self, other):
        return other == "TopRight"

    def __hash__(self):
        return hash("TopRight")


class Name(str):
    pass


SPIN_ARGS = dict(id="s1", back_color="#112233", fore_color="white", pos_x=5, pos_y=6, width=80, height=30,
                 text_font="DejaVu Sans", text_font_align="MiddleCenter", text_size=12, is_text_bold=False,
                 is_text_italic=False, is_text_underline=False, value=5, maximum=10, minimum=0, step=1)


@pytest.mark.parametrize("name, flags", [
    ("BottomCenter", Qt.AlignBottom | Qt.AlignHCenter), (Name("MiddleRight"), Qt.AlignVCenter | Qt.AlignRight),
    (LikeTopRight(), Qt.AlignTop | Qt.AlignRight), (None, Qt.AlignTop | Qt.AlignLeft),
    (3.5, Qt.AlignTop | Qt.AlignLeft), (("TopRight",), Qt.AlignTop | Qt.AlignLeft),
    (b"TopRight", Qt.AlignTop | Qt.AlignLeft),
    (["TopLeft"], TypeError), ({"TopLeft": 1}, TypeError),
])
def test_label_and_numeric_field_share_one_nine_name_table(label, parent, name, flags):
    import SpinFieldControl
    spin = SpinFieldControl.SpinFieldControl(parent, **SPIN_ARGS)
    for widget in (label, spin):
        if flags is TypeError:
            with pytest.raises(TypeError, match="unhashable"):
                widget.get_alignment(name)
            with pytest.raises(TypeError, match="unhashable"):
                widget.update_alignment(name)
        else:
            assert widget.get_alignment(name) == flags
            widget.update_alignment(name)
            assert widget.alignment() == flags


def test_documentation_texts():
    cls = CaptionControl.CaptionControl
    assert cls.get_alignment.__doc__ == "Return alignment flags based on alignment type."
    assert cls.update_alignment.__doc__ == "Set the alignment of the text inside the label."
    assert cls.update_style.__doc__ == "Apply the style based on properties."
    assert cls.set_property.__doc__ is None and cls.update_styles.__doc__ is None


# ---- rgba_to_hex -----------------------------------------------------------

@pytest.mark.parametrize("colour, hex_text", [
    ("rgba(255, 128, 0, 1)", "#ff8000"), ("rgba(255, 128, 0, 0.5)", "#7f4000"), ("rgba(0, 0, 255, 2)", "#00001fe"),
    ("rgba(10, 20, 30, 0)", "#000000"), ("rgba( 1 ,2,3 , 1)", "#010203"),
])
def test_rgba_to_hex(colour, hex_text):
    assert CaptionControl.rgba_to_hex(colour) == hex_text


def test_rgba_to_hex_keeps_a_hex_text_and_refuses_bad_ones():
    text = "#abcdef"
    assert CaptionControl.rgba_to_hex(text) is text
    with pytest.raises(ValueError, match="not enough values to unpack"):
        CaptionControl.rgba_to_hex("rgba(255, 0, 0)")
    with pytest.raises(ValueError, match="too many values to unpack"):
        CaptionControl.rgba_to_hex("rgba(1, 2, 3, 4, 5)")
    with pytest.raises(ValueError):
        CaptionControl.rgba_to_hex("rgba(red, 0, 0, 1)")
    with pytest.raises(AttributeError):
        CaptionControl.rgba_to_hex(7)


def test_rgba_to_hex_walks_the_pieces_as_python_does():
    """A piece's __float__ that empties the list split() gave frees the rest: the walk sees it end."""
    class Piece:
        def __init__(self, value, pieces):
            self.value, self.pieces = value, pieces

        def __float__(self):
            self.pieces.clear()
            return float(self.value)

    class Colour(str):
        def replace(self, old, new):
            return self

        def split(self, sep):
            pieces = []
            pieces.extend(Piece(value, pieces) for value in (255, 128, 0, 1))
            return pieces

    with pytest.raises(ValueError, match=r"not enough values to unpack \(expected 4, got 1\)"):
        CaptionControl.rgba_to_hex(Colour("rgba(255, 128, 0, 1)"))


# ---- Queued sheet writes and trace lines --------------------------------------

def test_set_property_prints_its_trace_and_the_sheet_follows_later(label, qapp, capsys):
    assert label.set_property("backColor", "navy") is None
    assert lines(capsys) == TRACE
    assert label.properties["backColor"] == "navy"
    assert label.styleSheet() == LABEL_SHEET          # the writes are still queued
    qapp.processEvents()
    assert label.styleSheet() == LABEL_SHEET.replace("#112233", "navy")


def test_writes_take_effect_in_the_order_posted(label, qapp):
    label.set_property("backColor", "red")
    label.set_property("backColor", "blue")
    label.set_image("pic.png")                 # a direct append, overwritten by the queued writes
    assert label.styleSheet() == LABEL_SHEET + "background-image: url(pic.png);"
    qapp.processEvents()
    assert label.styleSheet() == LABEL_SHEET.replace("#112233", "blue")


@pytest.mark.parametrize("path, value, tail", [
    ("zIndex", 3, "z-index: 3;"),
    ("image/imageName", "a.png", "background-image: url(a.png);"),
    ("image/enabled", False, "background-image: none;"),
])
def test_appended_declarations_come_after_the_same_calls_writes(label, qapp, path, value, tail):
    label.set_property(path, value)
    qapp.processEvents()
    assert label.styleSheet() == LABEL_SHEET + tail
    label.set_property("foreColor", "black")           # the next rebuild drops it
    qapp.processEvents()
    assert label.styleSheet() == LABEL_SHEET.replace("white", "black")


class Refuses:
    """A value whose text form and truth raise the given error."""

    def __init__(self, error):
        self.error = error

    def __str__(self):
        raise self.error

    __bool__ = __str__


@pytest.mark.parametrize("path", ["zIndex", "image/imageName", "image/enabled"])
def test_a_declaration_that_cannot_be_made_is_the_error_line(label, qapp, capsys, path):
    assert label.set_property(path, Refuses(ValueError("no text form"))) is None
    assert lines(capsys) == TRACE[:-1] + ["Something went wrong:  no text form"]
    qapp.processEvents()
    assert label.styleSheet() == LABEL_SHEET and lines(capsys) == []


@pytest.mark.parametrize("path", ["zIndex", "image/imageName", "image/enabled"])
def test_an_interrupt_in_a_declaration_reaches_the_caller(label, qapp, capsys, path):
    with pytest.raises(KeyboardInterrupt):
        label.set_property(path, Refuses(KeyboardInterrupt()))
    assert lines(capsys) == TRACE[:-1]
    qapp.processEvents()
    assert label.styleSheet() == LABEL_SHEET


def test_picture_shown_after_its_name_was_set(label, qapp):
    label.set_property("image/imageName", "a.png")
    label.set_property("image/enabled", True)
    qapp.processEvents()
    assert label.styleSheet() == LABEL_SHEET + "background-image: url(a.png);"
    assert label.properties["image"]["enabled"] is True


def test_branches_applied_at_once(label, capsys):
    label.set_property("text", 42)
    assert QLabel.text(label) == "42" and label.properties["text"] == 42 and label.text == "Hello"
    label.set_property("textFont/textAlign", "BottomRight")
    assert label.alignment() == Qt.AlignBottom | Qt.AlignRight
    label.set_property("width", 200)
    assert (label.minimumWidth(), label.maximumWidth(), label.maximumHeight()) == (200, 200, 40)
    label.set_property("posY", 50)
    assert label.pos() == QPoint(5, 50)


@pytest.mark.parametrize("value, translucent", [(False, True), (0, True), (None, True), (True, False), ("x", False)])
def test_read_only_switches_the_translucent_background(label, value, translucent):
    label.set_property("readOnly", value)
    assert label.testAttribute(Qt.WA_TranslucentBackground) is translucent


def test_unknown_path_creates_its_groups(label, capsys):
    label.set_property("extra/inner", 1)
    assert label.properties["extra"] == {"inner": 1}
    assert label.get_property("extra/inner") == 1
    assert lines(capsys) == TRACE


@pytest.mark.parametrize("path", ["text/inner", 7])
def test_error_in_the_walk_becomes_one_line(label, qapp, capsys, path):
    assert label.set_property(path, 1) is None
    out = lines(capsys)
    assert out[0] == "db1" and len(out) == 2
    assert out[1].startswith("Something went wrong:  ") and len(out[1]) > len("Something went wrong:  ")
    assert label.properties["text"] == "Hello"
    qapp.processEvents()
    assert label.styleSheet() == LABEL_SHEET          # nothing was posted


def test_refused_font_size_stops_after_the_clearing_write(label, qapp, capsys):
    label.set_property("textFont/fontSize", "big")
    out = lines(capsys)
    assert out[:4] == ["db1", "db2", "db5", "db6"] and out[4].startswith("Something went wrong:  ")
    assert not any(line.startswith("db") for line in out[5:])     # the binding's text may take several lines
    qapp.processEvents()
    assert label.styleSheet() == ""
    assert label.properties["textFont"]["fontSize"] == "big"
    label.set_property("textFont/fontSize", 14)
    qapp.processEvents()
    assert label.styleSheet() == LABEL_SHEET.replace("12px", "14px")


def test_interrupts_are_not_caught(label, monkeypatch):
    def interrupted(self):
        raise KeyboardInterrupt
    monkeypatch.setattr(CaptionControl.CaptionControl, "update_styles", interrupted)
    with pytest.raises(KeyboardInterrupt):
        label.set_property("backColor", "red")


def test_wrong_arguments_raise_before_the_handler(label, capsys):
    with pytest.raises(TypeError):
        label.set_property("backColor")
    assert lines(capsys) == []


def test_appended_step_after_the_label_is_gone_does_nothing(make_label, qapp, capsys):
    from PyQt5 import sip
    label = make_label()
    label.set_property("zIndex", 1)
    sip.delete(label)
    capsys.readouterr()
    qapp.processEvents()
    assert lines(capsys) == []


def test_create_font_and_shared_operations(label, qapp):
    label.properties["textFont"].update(bold=True, fontSize=20)
    font = label.create_font()
    assert isinstance(font, QFont) and font.bold() and font.pointSize() == 20
    label.set_image_visibility(False)
    assert label.styleSheet().endswith("background-image: none;")
    with pytest.raises(KeyError, match="Property 'textFont/nothing' not found in properties."):
        label.get_property("textFont/nothing")


def test_overridden_operations_are_honoured(make_label, qapp, capsys):
    class Custom(CaptionControl.CaptionControl):
        def create_font(self):
            return QFont("DejaVu Serif", 9)

        def update_style(self):
            print("own style")
            self.setStyleSheet("color: blue;")

    label = make_label(cls=Custom)
    label.set_property("textFont/fontSize", 20)
    assert lines(capsys) == ["own style", "db1", "db2", "db5", "db6", "db7", "own style", "db8", "db3", "db4"]
    assert label.font().family() == "DejaVu Serif"
    qapp.processEvents()
    assert label.styleSheet() == ""            # the queued clearing write came after the direct one


PICTURE_STEPS = [
    ("image/imageName", "set_image", "x.png", "background-image: url(x.png);"),
    ("image/enabled", "set_image_visibility", False, "background-image: none;"),
]


def picture_override(method, body):
    return type("Custom", (CaptionControl.CaptionControl,), {method: body})


@pytest.mark.parametrize("path, method, value, tail", PICTURE_STEPS)
@pytest.mark.parametrize("calls_super, sheet_tail", [
    (False, ""),            # its own direct write is replaced by the queued ones
    (True, None),           # the built-in declaration still comes after them
])
def test_an_overridden_picture_operation_runs_in_the_step(make_label, qapp, capsys, path, method, value, tail,
                                                          calls_super, sheet_tail):
    def own(self, argument):
        print("own", method, argument)
        self.setStyleSheet(self.styleSheet() + "border: 1px solid red;")
        if calls_super:
            getattr(super(type(self), self), method)(argument)

    label = make_label(cls=picture_override(method, own))
    qapp.processEvents()
    capsys.readouterr()
    label.set_property(path, value)
    assert lines(capsys) == TRACE[:-1] + [f"own {method} {value}", "db4"]
    assert label.styleSheet() == LABEL_SHEET + "border: 1px solid red;"
    qapp.processEvents()
    assert lines(capsys) == []
    assert label.styleSheet() == LABEL_SHEET + (tail if sheet_tail is None else sheet_tail)
    CaptionControl.CaptionControl.set_image_visibility(label, False)       # outside the step: at once
    assert label.styleSheet().endswith("background-image: none;")


@pytest.mark.parametrize("path, method, value, tail", PICTURE_STEPS)
def test_an_overridden_picture_operation_fails_in_the_step(make_label, qapp, capsys, monkeypatch, path, method,
                                                           value, tail):
    hooked = []
    monkeypatch.setattr("sys.excepthook", lambda kind, error, trace: hooked.append(error))

    def own(self, argument):
        raise (KeyboardInterrupt if argument == "stop" else ValueError)("own failure")

    label = make_label(cls=picture_override(method, own))
    qapp.processEvents()
    capsys.readouterr()
    assert label.set_property(path, value) is None
    assert lines(capsys) == TRACE[:-1] + ["Something went wrong:  own failure"]
    with pytest.raises(KeyboardInterrupt):
        label.set_property(path, "stop")
    assert lines(capsys) == TRACE[:-1]
    getattr(CaptionControl.CaptionControl, method)(label, value)      # the built-in, at once again
    assert label.styleSheet() == LABEL_SHEET + tail
    qapp.processEvents()
    assert label.styleSheet() == LABEL_SHEET and hooked == []
