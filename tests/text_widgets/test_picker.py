"""The date-and-time picker and its dialog: value parsing and display, the modal dialog, style blocks."""

import pytest
from PyQt5.QtCore import QCoreApplication, QDate, QDateTime, QEvent, QPoint, Qt, QTime
from PyQt5.QtGui import QColor
from PyQt5.QtTest import QTest
from PyQt5.QtWidgets import QCalendarWidget, QDialog, QHBoxLayout, QPushButton, QTimeEdit, QVBoxLayout

import CalendarClockControl
from text_support import BACK, BORDER, FORE, PICKER_ARGS, RADII, block, in_modal_loop

DateTimeDialog = CalendarClockControl.DateTimeDialog
NO_RADIUS = "border-radius: 0px;"
LEAP = QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30))


def wrapped(rules):
    return "QLineEdit { " + rules + " } "


def dialogs_left(picker):
    QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)
    return picker.findChildren(DateTimeDialog)


@pytest.fixture
def changes(picker):
    got = []
    picker.datetimeChanged.connect(got.append)
    return got


# ---- Construction and value ----------------------------------------------------

def test_tree_attributes_and_widget(picker):
    assert list(picker.properties) == ["id", "width", "height", "backColor", "posX", "posY", "readOnly",
                                       "rightToLeft", "border", "textFont", "dateValue", "foreColor"]
    assert picker.properties["backColor"] == BACK and picker.properties["foreColor"] == FORE
    assert picker.properties["border"]["borderColor"] == "red"
    assert list(vars(picker)) == ["id", "text_font", "width", "height", "type", "pos_x", "pos_y", "zIndex",
                                  "rowCol", "default_datetime", "mousePressEvent", "properties"]
    assert picker.properties["dateValue"] is picker.default_datetime
    assert picker.mousePressEvent == picker.open_date_time_dialog
    assert picker.isReadOnly() and picker.get_property("readOnly") is False
    assert picker.geometry().getRect() == (5, 6, 200, 30)
    assert picker.styleSheet() == block() + wrapped(BORDER)
    assert picker.alignment() == Qt.AlignVCenter | Qt.AlignLeft


@pytest.mark.parametrize("value, shown", [
    ("2024-02-29T13:45:30", "2024-02-29 13:45:30"),
    ("2024-02-29 13:45:30", ""),                      # the output pattern is not the input pattern
    ("yesterday", ""),
])
def test_text_values_are_parsed_in_the_input_pattern(make_picker, value, shown):
    picker = make_picker(dateTimeValue=value)
    assert picker.text() == shown and picker.get_property("dateValue") == shown
    assert picker.default_datetime.isValid() is bool(shown)


def test_a_date_time_is_held_as_given(make_picker):
    value = QDateTime(LEAP)
    picker = make_picker(dateTimeValue=value)
    assert picker.default_datetime is value and picker.properties["dateValue"] is value
    assert picker.text() == "2024-02-29 13:45:30"


@pytest.mark.parametrize("value", [None, 5, QDate(2020, 1, 1)])
def test_other_values_stand_for_now(make_picker, value):
    before = QDateTime.currentDateTime().addSecs(-1)
    picker = make_picker(dateTimeValue=value)
    assert before <= picker.default_datetime <= QDateTime.currentDateTime().addSecs(1)


def test_argument_errors_and_failed_construction(parent, make_picker):
    values = list(PICKER_ARGS.values())
    with pytest.raises(TypeError, match="takes from 28 to 29 positional arguments but 30 were given"):
        CalendarClockControl.CalendarClockControl(parent, *values, None, 0)
    with pytest.raises(ValueError):
        make_picker(back_color="no such colour")
    assert parent.findChildren(CalendarClockControl.CalendarClockControl) == []


# ---- The dialog from the picker ----------------------------------------------------

@pytest.mark.parametrize("button", [Qt.LeftButton, Qt.RightButton, Qt.MiddleButton])
def test_any_press_opens_the_dialog_and_ok_takes_the_new_value(picker, changes, button):
    seen = {}

    def choose(dialog):
        seen["start"] = (dialog.calendar.selectedDate(), dialog.time_edit.time())
        seen["parent"] = dialog.parent()
        dialog.calendar.setSelectedDate(QDate(2024, 3, 1))
        dialog.time_edit.setTime(QTime(8, 5, 9))
        dialog.ok_button.click()
    in_modal_loop(choose)
    QTest.mousePress(picker, button, Qt.NoModifier, QPoint(5, 5))

    assert seen["start"] == (QDate(2024, 2, 29), QTime(13, 45, 30)) and seen["parent"] is picker
    expected = QDateTime(QDate(2024, 3, 1), QTime(8, 5, 9))
    assert changes == [expected]
    assert picker.default_datetime == expected and picker.properties["dateValue"] is picker.default_datetime
    assert picker.text() == "2024-03-01 08:05:09" and picker.get_property("dateValue") == "2024-03-01 08:05:09"
    assert dialogs_left(picker) == []


def test_ok_with_the_value_unchanged_still_signals(picker, changes):
    old = picker.default_datetime
    in_modal_loop(lambda dialog: dialog.ok_button.click())
    assert picker.open_date_time_dialog("any event") is None
    assert changes == [LEAP] and picker.default_datetime is not old
    assert picker.text() == "2024-02-29 13:45:30"


@pytest.mark.parametrize("close", [
    lambda dialog: dialog.cancel_button.click(),
    lambda dialog: QTest.keyClick(dialog, Qt.Key_Escape),
    lambda dialog: dialog.close(),
])
def test_cancel_escape_or_close_change_nothing(picker, changes, close):
    old = picker.default_datetime

    def change_then_close(dialog):
        dialog.time_edit.setTime(QTime(1, 2, 3))
        close(dialog)
    in_modal_loop(change_then_close)
    picker.open_date_time_dialog(None)
    assert changes == [] and picker.default_datetime is old and picker.text() == "2024-02-29 13:45:30"
    assert dialogs_left(picker) == []


def dialog_start(picker):
    """The date and time the next dialog opens with."""
    seen = []

    def look(dialog):
        seen.append(QDateTime(dialog.calendar.selectedDate(), dialog.time_edit.time()))
        dialog.reject()
    in_modal_loop(look)
    picker.open_date_time_dialog(None)
    return seen[0]


@pytest.mark.parametrize("value, shown", [
    ("2025-01-02T03:04:05", "2025-01-02 03:04:05"),        # the constructor's pattern
    ("2025-01-02 03:04:05", "2025-01-02 03:04:05"),        # the shown one, as get_property answers
    (QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)), "2025-01-02 03:04:05"),
    ("2025-01-02 03:04", ""),                              # neither: Qt's invalid value, as at construction
    ("2025-13-02 03:04:05", ""),
])
def test_host_set_value_is_shown_starts_the_next_dialog_and_is_not_signalled(picker, changes, value, shown):
    picker.set_property("dateValue", value)
    assert picker.text() == shown and picker.get_property("dateValue") == shown
    assert picker.default_datetime is picker.properties["dateValue"]
    assert picker.default_datetime.isValid() is bool(shown)
    if isinstance(value, QDateTime):
        assert picker.default_datetime is value
    if shown:
        assert dialog_start(picker) == QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5))
    assert changes == []


def test_a_value_written_back_is_kept(picker, changes):
    picker.set_property("dateValue", picker.get_property("dateValue"))
    assert picker.text() == picker.get_property("dateValue") == "2024-02-29 13:45:30"
    assert picker.default_datetime == LEAP and dialog_start(picker) == LEAP
    assert changes == []


# ---- The dialog itself --------------------------------------------------------

def test_dialog_layout_and_start():
    start = QDateTime(LEAP)
    dialog = DateTimeDialog(start)
    try:
        assert isinstance(dialog, QDialog) and dialog.parent() is None
        assert dialog.windowTitle() == "Select Date and Time"
        assert dialog.selected_datetime is start
        assert isinstance(dialog.layout, QVBoxLayout) and QDialog.layout(dialog) is dialog.layout
        assert isinstance(dialog.calendar, QCalendarWidget) and dialog.calendar.isGridVisible()
        assert dialog.calendar.selectedDate() == QDate(2024, 2, 29)
        assert isinstance(dialog.time_edit, QTimeEdit) and dialog.time_edit.displayFormat() == "HH:mm:ss"
        assert dialog.time_edit.time() == QTime(13, 45, 30)
        items = [dialog.layout.itemAt(i) for i in range(dialog.layout.count())]
        assert [i.widget() for i in items[:2]] == [dialog.calendar, dialog.time_edit]
        row = items[2].layout()
        assert isinstance(row, QHBoxLayout)
        assert [row.itemAt(i).widget() for i in range(row.count())] == [dialog.ok_button, dialog.cancel_button]
        assert [b.text() for b in (dialog.ok_button, dialog.cancel_button)] == ["OK", "Cancel"]
        assert all(isinstance(b, QPushButton) and b.parent() is dialog
                   for b in (dialog.ok_button, dialog.cancel_button))
    finally:
        dialog.deleteLater()


def test_dialog_accept_and_reject_results():
    start = QDateTime(LEAP)
    dialog = DateTimeDialog(start)
    in_modal_loop(lambda d: d.ok_button.click())
    assert dialog.exec_() == QDialog.Accepted
    assert dialog.selected_datetime == start and dialog.selected_datetime is not start

    other = DateTimeDialog(start)
    in_modal_loop(lambda d: d.cancel_button.click())
    assert other.exec_() == QDialog.Rejected and other.selected_datetime is start
    dialog.deleteLater()
    other.deleteLater()


def test_dialog_needs_a_date_time(parent):
    with pytest.raises(AttributeError):
        DateTimeDialog(None)
    with pytest.raises(AttributeError):
        DateTimeDialog("2024-02-29", parent)
    assert parent.findChildren(DateTimeDialog) == []      # the half-made dialog went with its error
    with pytest.raises(TypeError):
        DateTimeDialog(QDateTime(LEAP), "not a widget")


# ---- Style blocks, alignment, property writes ------------------------------------

@pytest.mark.parametrize("border, rules", [
    (dict(border_enabled=True, border_size=3, border_radius_enabled=True), "border: 3px solid red;" + RADII),
    (dict(border_enabled=True, border_size=3, border_radius_enabled=False), "border: 3px solid red;" + NO_RADIUS),
    (dict(border_enabled=True, border_size=0, border_radius_enabled=True), "border: none;" + RADII),
    (dict(border_enabled=True, border_size=0, border_radius_enabled=False), "border: none;" + NO_RADIUS),
    (dict(border_enabled=False, border_size="x", border_radius_enabled=True), "border: none;" + NO_RADIUS),
])
def test_border_matrix(make_picker, border, rules):
    assert make_picker(**border).styleSheet() == block() + wrapped(rules)


def test_block_operations(picker):
    picker.update_border()
    assert picker.styleSheet() == block() + wrapped(BORDER) + wrapped(BORDER)
    picker.update_style()
    assert picker.styleSheet() == block()
    picker.properties["border"] = {"borderEnabled": 0}
    picker.update_border()
    assert picker.styleSheet() == block() + "QLineEdit { border: none;border-radius: 0px; } "
    del picker.properties["foreColor"]
    with pytest.raises(KeyError):
        picker.update_style()
    assert picker.styleSheet() == block() + "QLineEdit { border: none;border-radius: 0px; } "


def test_property_writes(picker):
    picker.set_property("zIndex", 5)
    assert picker.styleSheet() == block() + wrapped(BORDER) + "z-index: 5;"
    picker.set_property("textFont/fontSize", 16)
    assert picker.styleSheet() == block(size=16) + wrapped(BORDER)
    picker.set_property("rightToLeft", True)
    assert picker.alignment() == Qt.AlignVCenter | Qt.AlignLeft
    picker.set_property("textFont/textAlign", "MiddleLeft")
    assert picker.alignment() == Qt.AlignVCenter | Qt.AlignRight
    picker.set_property("width", 240)
    assert (picker.minimumWidth(), picker.maximumHeight()) == (240, 30) and picker.width == 200
    picker.set_property("posY", 60)
    assert picker.pos() == QPoint(5, 60)
    picker.set_property("readOnly", False)
    assert picker.isReadOnly()
    picker.set_property("a/b", 1)
    assert picker.get_property("a/b") == 1
    assert picker.get_property("border") is picker.properties["border"]
    with pytest.raises(KeyError, match=r"Property '' not found in properties\."):
        picker.get_property("")
    with pytest.raises(TypeError):
        picker.set_property("id/x", 1)          # below a plain value


def test_qt_paints_the_block(make_picker):
    picker = make_picker(back_color="#00ff00", border_color="#ff0000", border_size=4, border_radius_enabled=False,
                         dateTimeValue="x")
    picture = picker.grab().toImage()
    assert QColor(picture.pixel(100, 15)).name() == "#00ff00"
    assert QColor(picture.pixel(1, 15)).name() == "#ff0000"


def test_documentation_texts():
    cls = CalendarClockControl.CalendarClockControl
    assert cls.open_date_time_dialog.__doc__ == "Open a dialog to pick date and time."
    assert cls.update_border.__doc__ == "Update the border styling dynamically based on properties."
    assert cls.update_alignment.__doc__ == "Set the alignment of the text inside the label."
    assert cls.update_styles.__doc__ is None and DateTimeDialog.accept_selection.__doc__ is None


def test_overridden_style_operations_are_honoured(parent):
    class Custom(CalendarClockControl.CalendarClockControl):
        def update_border(self):
            self.setStyleSheet(self.styleSheet() + "/* own border */")

    picker = Custom(parent, *PICKER_ARGS.values())
    picker.set_property("textFont/fontSize", 14)
    assert picker.styleSheet() == block(size=14) + "/* own border */"
    picker.update_styles()
    assert picker.styleSheet() == block(size=14) + "/* own border */"
    picker.update_style = lambda: picker.setStyleSheet("x {}")            # an instance attribute, too
    picker.set_property("id", 1)
    assert picker.styleSheet() == "x {}/* own border */"


class Family(str):
    """A font family of a text subclass: the rebuild takes the calls by name."""


def test_plain_and_other_font_values_give_the_same_sheet(make_picker):
    plain, other = make_picker(), make_picker(text_font=Family("DejaVu Sans"))
    for picker in (plain, other):
        picker.set_property("textFont/bold", True)
    assert plain.styleSheet() == other.styleSheet() == block() + wrapped(BORDER)
    assert plain.create_font().bold() and other.font().family() == plain.font().family()
