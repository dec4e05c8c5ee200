"""Host code (a value's text form or truth) that deletes a text widget in the middle of set_property."""

import pytest
from PyQt5 import sip
from PyQt5.QtWidgets import QWidget

import CalendarClockControl
import CaptionControl
import EntryControl
from support import DeletesWidget, deleted_text
from text_support import ENTRY_ARGS, LABEL_ARGS, PICKER_ARGS

WIDGETS = {
    "entry": (EntryControl.EntryControl, ENTRY_ARGS),
    "picker": (CalendarClockControl.CalendarClockControl, PICKER_ARGS),
    "label": (CaptionControl.CaptionControl, LABEL_ARGS),
}


@pytest.fixture
def window(qapp):
    made = QWidget()
    yield made
    if not sip.isdeleted(made):
        made.deleteLater()


def made(window, kind, deleted):
    """A widget in the window, and the value that deletes it (or the window)."""
    cls, args = WIDGETS[kind]
    widget = cls(window, **args)
    return widget, DeletesWidget(widget if deleted == "widget" else window)


@pytest.mark.parametrize("kind, path", [
    ("entry", "backColor"), ("entry", "foreColor"), ("entry", "border/borderColor"),
    ("entry", "border/radius/topLeft"), ("entry", "border/borderEnabled"), ("entry", "text"), ("entry", "zIndex"),
    ("picker", "backColor"), ("picker", "foreColor"), ("picker", "border/borderColor"),
    ("picker", "zIndex"),
])
@pytest.mark.parametrize("deleted", ["widget", "parent"])
def test_the_bindings_error_reaches_the_host(window, kind, path, deleted):
    widget, value = made(window, kind, deleted)
    expected = deleted_text(widget)
    with pytest.raises(RuntimeError) as error:
        widget.set_property(path, value)
    assert str(error.value) == expected


@pytest.mark.parametrize("path, error_line", [
    ("backColor", True), ("foreColor", True), ("text", True),
    ("zIndex", False), ("image/imageName", False),     # only the append waits, and a deleted label takes none
])
@pytest.mark.parametrize("deleted", ["widget", "parent"])
def test_the_label_prints_the_bindings_error(window, qapp, capsys, path, error_line, deleted):
    label, value = made(window, "label", deleted)
    expected = deleted_text(label)
    capsys.readouterr()
    assert label.set_property(path, value) is None
    out = capsys.readouterr().out.splitlines()
    assert (out[-1] == "Something went wrong:  " + expected) is error_line
    assert (out[-1] == "db4") is not error_line
    qapp.processEvents()
    assert capsys.readouterr().out == ""
