"""Fuzz rows of the Qt text widgets: the label, the text box, the date-time picker and its dialog."""

import copy

from fuzz_rows import Op, Row
from rows_list_widgets import DeletesWidget, deleted, in_use


class ClassRow(Row):
    """A row for a second class of a deliverable's module, named Module.Class."""

    @property
    def name(self):
        return f"{self.module}.{self.class_name}"


def qt_dispose(env, widget):
    widget.setParent(None)
    widget.deleteLater()


def settle_queued(env):
    """Delivers the queued calls and timers of the hostile calls: an error escaping one aborts the process."""
    env.qapp.processEvents()


def tree_snapshot(widget):
    return copy.deepcopy(widget.properties)


def tree_restore(env, widget, tree):
    # First the event loop and a user's click meet what the hostile call left behind.
    settle_queued(env)
    if hasattr(widget, "click"):
        widget.click()
        settle_queued(env)
    # A refused value stays stored by design; the host stores usable ones back.
    for key, value in tree.items():
        try:
            widget.set_property(key, copy.deepcopy(value))
        except Exception:
            pass
    settle_queued(env)


def mouse_event(kind="press"):
    from PyQt5.QtCore import QEvent, QPointF, Qt
    from PyQt5.QtGui import QMouseEvent
    event = QEvent.MouseButtonPress if kind == "press" else QEvent.MouseButtonRelease
    return QMouseEvent(event, QPointF(5, 5), Qt.LeftButton, Qt.LeftButton, Qt.NoModifier)


def close_next_dialog(accept):
    """Closes the modal dialog that opens next (OK or Cancel), from a timer in its own loop.

    A call refused before the dialog opens leaves its timer behind: a later one makes it stale."""
    from PyQt5.QtCore import QTimer
    from PyQt5.QtWidgets import QApplication
    Alternate.generation += 1
    generation = Alternate.generation

    def run(left=50):
        if generation != Alternate.generation:
            return
        dialog = QApplication.activeModalWidget()
        if dialog is None:
            if left:
                QTimer.singleShot(5, lambda: run(left - 1))
            return
        button = getattr(dialog, "ok_button" if accept else "cancel_button", None)
        if button is not None:
            button.click()
        if QApplication.activeModalWidget() is dialog:
            dialog.reject()
    QTimer.singleShot(0, run)


class Alternate:
    """OK and Cancel in turn, so both ends of the dialog are reached."""
    accept = False
    generation = 0
    checks = 0

    @classmethod
    def next(cls):
        cls.accept = not cls.accept
        return cls.accept


# ---- CaptionControl ------------------------------------------------------------

LABEL_ARGS = [
    ("id", "l1"), ("back_color", "#112233"), ("fore_color", "white"), ("pos_x", 5), ("pos_y", 6), ("width", 120),
    ("height", 40), ("text", "Hello"), ("text_font", "DejaVu Sans"), ("text_font_align", "MiddleCenter"),
    ("text_size", 12), ("is_text_bold", False), ("is_text_italic", True), ("is_text_underline", False),
    ("rowCol", None),
]

LABEL_PATHS = ["id", "width", "height", "backColor", "foreColor", "posX", "posY", "text", "zIndex", "readOnly",
               "image", "image/enabled", "image/imageName", "image/width", "textFont", "textFont/fontSize",
               "textFont/fontFamily", "textFont/bold", "textFont/textAlign", "other/new/key", ""]

NINE = ["TopLeft", "TopCenter", "MiddleCenter", "BottomRight", "Middle", "Left"]
THREE = ["Left", "Center", "Right", "MiddleLeft", "MiddleRight"]


def label_check(env, label):
    from PyQt5.QtWidgets import QLabel
    label.set_property("text", "usable")
    label.set_property("textFont/fontSize", 14)
    settle_queued(env)
    assert QLabel.text(label) == "usable"      # the constructor's `text` attribute hides the method
    assert "font-size: 14px;" in label.styleSheet()
    assert label.get_property("textFont/fontSize") == 14
    label.set_property("zIndex", 3)
    settle_queued(env)
    assert label.styleSheet().endswith("z-index: 3;")


def label_ops():
    pools = {"property_name": LABEL_PATHS}
    return [
        Op("set_property", args=lambda env, w: [("property_name", "text"), ("value", "Hi")], pools=pools),
        Op("get_property", args=lambda env, w: [("property_name", "text")], pools=pools),
        Op("update_text", args=lambda env, w: [("text", "Hi")]),
        Op("get_alignment", args=lambda env, w: [("alignment", "TopLeft")], pools={"alignment": NINE}),
        Op("update_alignment", args=lambda env, w: [("alignment", "TopLeft")], pools={"alignment": NINE}),
        Op("set_image_visibility", args=lambda env, w: [("enabled", True)]),
        Op("set_image", args=lambda env, w: [("image_path", "pics/other.png")]),
        Op("mousePressEvent", args=lambda env, w: [("event", mouse_event("press"))]),
        Op("mouseReleaseEvent", args=lambda env, w: [("event", mouse_event("release"))]),
        Op("create_font"), Op("update_style"), Op("update_styles"),
    ]


# ---- EntryControl ---------------------------------------------------------------

BOX_BORDER_ARGS = [
    ("id", "e1"), ("back_color", "#112233"), ("fore_color", "white"), ("border_size", 3), ("border_color", "red"),
    ("border_enabled", True), ("bl", 1), ("br", 2), ("tl", 3), ("tr", 4), ("border_radius_enabled", True),
    ("text_font", "DejaVu Sans"), ("text_font_align", "MiddleLeft"), ("text_size", 12), ("is_text_bold", False),
    ("is_text_italic", False), ("is_text_underline", False), ("read_only", False),
]

ENTRY_ARGS = BOX_BORDER_ARGS + [
    ("width", 160), ("height", 30), ("type", "entry"), ("password_char", ""), ("pos_x", 5), ("pos_y", 6),
    ("right_to_left", False), ("text_value", "hello"), ("zIndex", 2), ("rowCol", None),
]

BOX_PATHS = ["id", "width", "height", "backColor", "foreColor", "posX", "posY", "text", "zIndex", "readOnly",
             "rightToLeft", "passwordChar", "border", "border/borderEnabled", "border/borderSize",
             "border/borderColor", "border/radius", "border/radius/enabled", "border/radius/topLeft",
             "textFont", "textFont/fontSize", "textFont/fontFamily", "textFont/bold", "textFont/textAlign",
             "other/new/key", ""]


def entry_check(env, box):
    if deleted(box):         # by the host's own code: nothing left to use
        return
    box.set_property("text", "usable")
    assert box.get_text() == "usable" and box.get_property("text") == "usable"
    box.set_property("textFont/fontSize", 14)
    assert "font-size: 14px;" in box.styleSheet()
    assert box.get_property("textFont/fontSize") == 14
    box.set_property("passwordChar", True)
    from PyQt5.QtWidgets import QLineEdit
    assert box.echoMode() == QLineEdit.Password
    box.set_property("passwordChar", False)


def entry_ops():
    pools = {"property_name": BOX_PATHS}
    return [
        Op("set_property", args=lambda env, w: in_use(w, [("property_name", "text"), ("value", "Hi")]),
           pools={**pools, "value": [DeletesWidget("red")]}),
        Op("get_property", args=lambda env, w: [("property_name", "text")], pools=pools),
        Op("update_text", args=lambda env, w: [("text", "Hi")]),
        Op("get_alignment", args=lambda env, w: [("alignment", "Left")], pools={"alignment": THREE}),
        Op("update_alignment", args=lambda env, w: [("alignment", "Left")], pools={"alignment": THREE}),
        Op("set_password_mode", args=lambda env, w: [("enable", True)]),
        Op("create_font"), Op("update_style"), Op("update_border"), Op("update_styles"), Op("get_text"),
    ]


# ---- CalendarClockControl and DateTimeDialog --------------------------------------

PICKER_ARGS = BOX_BORDER_ARGS + [
    ("right_to_left", False), ("width", 200), ("height", 30), ("type", "picker"), ("pos_x", 5), ("pos_y", 6),
    ("dateTimeValue", "2024-02-29T13:45:30"), ("zIndex", 2), ("rowCol", None),
]

PICKER_PATHS = BOX_PATHS + ["dateValue"]
DATES = ["2024-02-29T13:45:30", "2023-02-29T10:00:00", "2024-01-02 03:04:05", "T", ""]


def picker_check(env, picker):
    if deleted(picker):         # by the host's own code: nothing left to use
        return
    picker.set_property("dateValue", "2024-01-02T03:04:05")
    assert picker.get_property("dateValue") == "2024-01-02 03:04:05"
    assert picker.text() == "2024-01-02 03:04:05"
    picker.set_property("textFont/fontSize", 14)
    assert "font-size: 14px;" in picker.styleSheet()
    # The dialog (slow to make) once in a while; its operation opens it on every call.
    Alternate.checks += 1
    if Alternate.checks % 25 == 1:
        seen = []
        picker.datetimeChanged.connect(seen.append)
        close_next_dialog(accept=True)
        picker.open_date_time_dialog(None)
        assert len(seen) == 1 and picker.text() == "2024-01-02 03:04:05"
        picker.datetimeChanged.disconnect()


def open_dialog_args(env, picker):
    close_next_dialog(Alternate.next())
    return [("event", None)]


def picker_ops():
    pools = {"property_name": PICKER_PATHS}
    return [
        Op("set_property", args=lambda env, w: in_use(w, [("property_name", "dateValue"),
                                                          ("value", "2024-03-01T00:00:00")]),
           pools={"property_name": PICKER_PATHS, "value": DATES + [DeletesWidget("red")]}),
        Op("get_property", args=lambda env, w: [("property_name", "dateValue")], pools=pools),
        Op("get_alignment", args=lambda env, w: [("alignment", "Left")], pools={"alignment": THREE}),
        Op("update_alignment", args=lambda env, w: [("alignment", "Left")], pools={"alignment": THREE}),
        Op("open_date_time_dialog", args=open_dialog_args),
        Op("create_font"), Op("update_style"), Op("update_border"), Op("update_styles"),
    ]


def a_datetime():
    from PyQt5.QtCore import QDateTime
    return QDateTime.fromString("2024-02-29T13:45:30", "yyyy-MM-ddTHH:mm:ss")


def dialog_check(env, dialog):
    from PyQt5.QtCore import QDate, QTime
    dialog.calendar.setSelectedDate(QDate(2023, 5, 6))
    dialog.time_edit.setTime(QTime(7, 8, 9))
    dialog.accept_selection()
    assert dialog.selected_datetime.toString("yyyy-MM-dd HH:mm:ss") == "2023-05-06 07:08:09"


def dialog_exec_args(env, dialog):
    close_next_dialog(Alternate.next())
    return []


def hex_check(env, text):
    import CaptionControl
    assert text == "#080c10"
    assert CaptionControl.rgba_to_hex("#abc") == "#abc"


ROWS = [
    # The label module's colour helper, fuzzed as a "constructor" whose object is its result.
    ClassRow(module="CaptionControl", cls="rgba_to_hex", ctor_args=lambda env: [("rgba", "rgba(16, 24, 32, 0.5)")],
             check=hex_check),
    Row(module="CaptionControl",
        ctor_args=lambda env: [("parent", env.qt_parent())] + LABEL_ARGS,
        ops=label_ops(), check=label_check, snapshot=tree_snapshot, restore=tree_restore, dispose=qt_dispose),
    Row(module="EntryControl",
        ctor_args=lambda env: [("frame", env.qt_parent())] + ENTRY_ARGS,
        ops=entry_ops(), check=entry_check, snapshot=tree_snapshot, restore=tree_restore, dispose=qt_dispose),
    Row(module="CalendarClockControl",
        ctor_args=lambda env: [("frame", env.qt_parent())] + PICKER_ARGS,
        ops=picker_ops(), check=picker_check, snapshot=tree_snapshot, restore=tree_restore, dispose=qt_dispose),
    ClassRow(module="CalendarClockControl", cls="DateTimeDialog",
             ctor_args=lambda env: [("default_datetime", a_datetime()), ("parent", env.qt_parent())],
             ops=[Op("accept_selection"), Op("exec_", args=dialog_exec_args)],
             check=dialog_check, dispose=qt_dispose),
]
