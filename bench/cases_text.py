"""Bench cases of the text widgets: set_property of the font size on the label, text box and picker."""

import importlib.util
import io
import sys
from pathlib import Path

PEERS = Path(__file__).resolve().parent / "peers"

ENTRY = ("e1", "#112233", "white", 3, "red", True, 1, 2, 3, 4, True, "DejaVu Sans", "MiddleLeft", 12, False, False,
         False, False, 160, 30, "entry", "", 5, 6, False, "hello", 1)
PICKER = ("p1", "#112233", "white", 3, "red", True, 1, 2, 3, 4, True, "DejaVu Sans", "MiddleLeft", 12, False, False,
          False, False, False, 200, 30, "picker", 5, 6, "2024-02-29T13:45:30", 1)
LABEL = ("l1", "#112233", "white", 5, 6, 120, 40, "Hello", "DejaVu Sans", "MiddleCenter", 12, False, False, False)


def peer(name):
    """The plain-Python class of a deliverable, loaded under a name of its own."""
    spec = importlib.util.spec_from_file_location(f"peer_{name}", PEERS / f"{name}.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return getattr(module, name)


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
    from PyQt5.QtWidgets import QLabel, QLineEdit, QWidget

    import CalendarClockControl
    import CaptionControl
    import EntryControl

    parent = QWidget()
    env.keep(parent)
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

    def bare_line_edit(sheet, block_open=None):
        edit = QLineEdit(parent)
        env.keep(edit)

        def bare():
            edit.setStyleSheet("")
            font = QFont("DejaVu Sans", 13)
            font.setBold(False)
            font.setItalic(False)
            font.setUnderline(False)
            edit.setFont(font)
            edit.setStyleSheet(sheet)
            rules = "border: 3px solid red;border-radius: 0px;"
            edit.setStyleSheet(edit.styleSheet() + (block_open + rules + " } " if block_open else rules))
        return bare

    entry = several(EntryControl.EntryControl, ENTRY)
    entry_peer = several(peer("EntryControl"), ENTRY)
    yield ("EntryControl.set_property(textFont/fontSize)",
           lambda: entry.set_property("textFont/fontSize", 13),
           lambda: entry_peer.set_property("textFont/fontSize", 13),
           bare_line_edit("background-color: red;color: white;font-size: 13px;"))

    picker = several(CalendarClockControl.CalendarClockControl, PICKER)
    picker_peer = several(peer("CalendarClockControl"), PICKER)
    yield ("CalendarClockControl.set_property(textFont/fontSize)",
           lambda: picker.set_property("textFont/fontSize", 13),
           lambda: picker_peer.set_property("textFont/fontSize", 13),
           bare_line_edit("\n QLineEdit {\n background-color: red;\n color: white;\n font-size: 13px;\n"
                          " padding: 5px\n }\n ", "QLineEdit { "))

    label = several(CaptionControl.CaptionControl, LABEL)
    label_peer = several(peer("CaptionControl"), LABEL)
    plain_label = QLabel(parent)
    env.keep(plain_label)

    def bare_label():
        for line in ("db1", "db2", "db5"):
            print(line)
        QMetaObject.invokeMethod(plain_label, "setStyleSheet", Qt.ConnectionType.QueuedConnection, Q_ARG(str, ""))
        print("db6")
        font = QFont("DejaVu Sans", 13)
        font.setBold(False)
        font.setItalic(False)
        font.setUnderline(False)
        plain_label.setFont(font)
        print("db7")
        print("db10")
        QMetaObject.invokeMethod(plain_label, "setStyleSheet", Qt.ConnectionType.QueuedConnection,
                                 Q_ARG(str, "background-color: red;color: white;font-size: 13px;"))
        for line in ("db8", "db3", "db4"):
            print(line)

    yield ("CaptionControl.set_property(textFont/fontSize)",
           Quiet(lambda: label.set_property("textFont/fontSize", 13), label),
           Quiet(lambda: label_peer.set_property("textFont/fontSize", 13), label_peer),
           Quiet(bare_label, plain_label))

