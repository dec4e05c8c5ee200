"""Bench cases of the text widgets: set_property of the font size on the label, text box and picker."""

import io
import sys

from peers.CalendarClockControl import CalendarClockControl as PlainCalendarClockControl
from peers.CaptionControl import CaptionControl as PlainCaptionControl
from peers.EntryControl import EntryControl as PlainEntryControl

ENTRY = ("e1", "#112233", "white", 3, "red", True, 1, 2, 3, 4, True, "DejaVu Sans", "MiddleLeft", 12, False, False,
         False, False, 160, 30, "entry", "", 5, 6, False, "hello", 1)
PICKER = ("p1", "#112233", "white", 3, "red", True, 1, 2, 3, 4, True, "DejaVu Sans", "MiddleLeft", 12, False, False,
          False, False, False, 200, 30, "picker", 5, 6, "2024-02-29T13:45:30", 1)
BACK, FORE = "rgba(17, 34, 51, 1.0)", "rgba(255, 255, 255, 1.0)"
BORDER = ("border: 3px solid red;border-top-left-radius: 3px;border-top-right-radius: 4px;"
          "border-bottom-left-radius: 1px;border-bottom-right-radius: 2px;")
BLOCK = (f"\n            QLineEdit {{\n                background-color: {BACK};\n                color: {FORE};\n"
         "                font-size: SIZEpx;\n                padding: 5px\n            }            \n        ")
LABEL = ("l1", "#112233", "white", 5, 6, 120, 40, "Hello", "DejaVu Sans", "MiddleCenter", 12, False, False, False)


class Quiet:
    """Runs an operation with standard output going nowhere (the label prints trace lines), and
    drops the label's queued sheet writes now and then so they do not pile up."""

    def __init__(self, op, widget):
        from PyQt5.QtCore import QCoreApplication
        self.op, self.widget, self.count = op, widget, 0
        self.remove = QCoreApplication.removePostedEvents
        self.sink = io.StringIO()

    def __call__(self):
        real = sys.stdout
        sys.stdout = self.sink
        try:
            self.op()
        finally:
            sys.stdout = real
        self.count += 1
        if not self.count & 511:
            self.remove(self.widget)
            self.sink.seek(0)
            self.sink.truncate()


def cases(env):
    from PyQt5.QtCore import QMetaObject, Q_ARG, Qt
    from PyQt5.QtGui import QFont
    from PyQt5.QtWidgets import QWidget

    import CalendarClockControl
    import CaptionControl
    import EntryControl

    parent = QWidget()
    env.keep(parent)
    counter = iter(range(10**9))

    def size():
        return 12 + next(counter) % 6
    quiet = io.StringIO()

    # Several styled widgets of each kind stay alive: Qt rebuilds its style machinery when only one exists.
    def several(cls, args):
        real = sys.stdout
        sys.stdout = quiet
        try:
            made = [cls(parent, *args) for _ in range(3)]
        finally:
            sys.stdout = real
        for widget in made:
            env.keep(widget)
        return made[0]

    # The bare calls run on a widget built like the others: Qt's cost depends on the widget's state.
    def bare_line_edit(edit, sheet, block_open=None):
        env.keep(edit)

        def bare():
            edit.setStyleSheet("")
            points = size()
            font = QFont("DejaVu Sans", points)
            font.setBold(False)
            font.setItalic(False)
            font.setUnderline(False)
            edit.setFont(font)
            edit.setStyleSheet(sheet.replace("SIZE", str(points)))
            edit.setStyleSheet(edit.styleSheet() + (block_open + BORDER + " } " if block_open else BORDER))
        return bare

    entry = several(EntryControl.EntryControl, ENTRY)
    entry_peer = several(PlainEntryControl, ENTRY)
    yield ("EntryControl.set_property(textFont/fontSize)",
           lambda: entry.set_property("textFont/fontSize", size()),
           lambda: entry_peer.set_property("textFont/fontSize", size()),
           bare_line_edit(PlainEntryControl(parent, *ENTRY), f"background-color: {BACK};color: {FORE};font-size: SIZEpx;"))

    picker = several(CalendarClockControl.CalendarClockControl, PICKER)
    picker_peer = several(PlainCalendarClockControl, PICKER)
    yield ("CalendarClockControl.set_property(textFont/fontSize)",
           lambda: picker.set_property("textFont/fontSize", size()),
           lambda: picker_peer.set_property("textFont/fontSize", size()),
           bare_line_edit(PlainCalendarClockControl(parent, *PICKER), BLOCK, "QLineEdit { "))

    label = several(CaptionControl.CaptionControl, LABEL)
    label_peer = several(PlainCaptionControl, LABEL)
    plain_label = several(PlainCaptionControl, LABEL)

    def bare_label():
        for line in ("db1", "db2", "db5"):
            print(line)
        QMetaObject.invokeMethod(plain_label, "setStyleSheet", Qt.ConnectionType.QueuedConnection, Q_ARG(str, ""))
        print("db6")
        points = size()
        font = QFont("DejaVu Sans", points)
        font.setBold(False)
        font.setItalic(False)
        font.setUnderline(False)
        plain_label.setFont(font)
        print("db7")
        print("db10")
        QMetaObject.invokeMethod(plain_label, "setStyleSheet", Qt.ConnectionType.QueuedConnection,
                                 Q_ARG(str, f"background-color: #112233;color: white;font-size: {points}px;"))
        for line in ("db8", "db3", "db4"):
            print(line)

    yield ("CaptionControl.set_property(textFont/fontSize)",
           Quiet(lambda: label.set_property("textFont/fontSize", size()), label),
           Quiet(lambda: label_peer.set_property("textFont/fontSize", size()), label_peer),
           Quiet(bare_label, plain_label))

