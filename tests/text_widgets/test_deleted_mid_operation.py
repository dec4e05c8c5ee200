"""Host code (a value's text form or truth) that deletes a text widget in the middle of set_property."""

import pytest
from PyQt5.QtWidgets import QWidget

import CalendarClockControl
import CaptionControl
import EntryControl
from support import DeletesWidget, deleted_text, deleting_write
from text_support import ENTRY_ARGS, LABEL_ARGS, PICKER_ARGS


@pytest.mark.parametrize("cls, args, path", [
    (EntryControl.EntryControl, ENTRY_ARGS, path) for path in
    ["backColor", "foreColor", "border/borderColor", "border/radius/topLeft", "border/borderEnabled", "text",
     "zIndex"]
] + [
    (CalendarClockControl.CalendarClockControl, PICKER_ARGS, path) for path in
    ["backColor", "foreColor", "border/borderColor", "zIndex"]
])
@pytest.mark.parametrize("deleted", ["widget", "parent"])
def test_the_bindings_error_reaches_the_host(qapp, cls, args, path, deleted):
    window = QWidget()
    got, expected = deleting_write(cls(window, **args), window, path, deleted)
    assert got == expected


@pytest.mark.parametrize("path, error_line", [
    ("backColor", True), ("foreColor", True), ("text", True),
    ("zIndex", False), ("image/imageName", False),     # only the append waits, and a deleted label takes none
])
@pytest.mark.parametrize("deleted", ["widget", "parent"])
def test_the_label_prints_the_bindings_error(qapp, capsys, path, error_line, deleted):
    window = QWidget()
    label = CaptionControl.CaptionControl(window, **LABEL_ARGS)
    expected = deleted_text(label)
    capsys.readouterr()
    assert label.set_property(path, DeletesWidget(window if deleted == "parent" else label)) is None
    out = capsys.readouterr().out.splitlines()
    assert (out[-1] == "Something went wrong:  " + expected) is error_line
    assert (out[-1] == "db4") is not error_line
    qapp.processEvents()
    assert capsys.readouterr().out == ""
