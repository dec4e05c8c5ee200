"""Labels, text boxes and a date-and-time picker in a Qt window of their own."""

from PyQt5.QtWidgets import QLabel, QWidget

import CalendarClockControl
import CaptionControl
import EntryControl

NOTE_STYLE = "color: #e8e8e8; background: transparent; font-size: 12px;"
FONT = ("DejaVu Sans", 12, False, False, False)


def note(parent, text, y, height=40):
    label = QLabel(text, parent)
    label.setStyleSheet(NOTE_STYLE)
    label.setWordWrap(True)
    label.setGeometry(300, y, 330, height)
    return label


def entry(parent, ident, y, text, *, back="white", fore="black", border=(2, "#1e88e5", True),
          radii=(6, 6, 6, 6, True), align="MiddleLeft", password="", right_to_left=False, read_only=False):
    size, colour, enabled = border
    bl, br, tl, tr, radius_on = radii
    family, points, bold, italic, underline = FONT
    return EntryControl.EntryControl(
        parent, ident, back, fore, size, colour, enabled, bl, br, tl, tr, radius_on, family, align, points, bold,
        italic, underline, read_only, 260, 34, "entry", password, 20, y, right_to_left, text, 1)


def build(ctx):
    window = QWidget()
    window.setWindowTitle("Demo: text widgets")
    window.setStyleSheet("background-color: #263238;")
    window.resize(640, 430)
    kept = [window]

    status = QLabel("Click the blue label or press on the picker.", window)
    status.setStyleSheet(NOTE_STYLE)
    status.setGeometry(20, 396, 600, 24)
    kept.append(status)

    clickable = CaptionControl.CaptionControl(window, "l1", "#1e88e5", "white", 20, 12, 260, 44, "Click me",
                                              "DejaVu Sans", "MiddleCenter", 14, True, False, False)
    clickable.clicked.connect(lambda: status.setText("The label was clicked."))
    kept += [clickable, note(window, "Label: blue, white bold 14 pt text centred; emits clicked on a left click.", 12)]

    corner = CaptionControl.CaptionControl(window, "l2", "#ffd600", "black", 20, 66, 260, 52, "Bottom right",
                                           "DejaVu Serif", "TopLeft", 11, False, True, False)
    # Built top-left with a yellow sheet, then changed through set_property (its sheet writes are queued).
    corner.set_property("textFont/textAlign", "BottomRight")
    corner.set_property("backColor", "#ff7043")
    kept += [corner, note(window, "Label changed through set_property: orange, italic serif text in the "
                                  "bottom-right corner.", 66, 52)]

    kept += [entry(window, "e1", 132, "Editable text"),
             note(window, "Text box: white with a 2 px blue border, corners rounded 6 px, text on the left.", 132)]
    kept += [entry(window, "e2", 180, "secret", password="*", border=(2, "#e53935", True), radii=(0, 0, 0, 0, False)),
             note(window, "Password text box: dots instead of letters; 2 px red border, square corners.", 180)]
    kept += [entry(window, "e3", 228, "Right to left", right_to_left=True, back="#eceff1",
                   border=(0, "black", False)),
             note(window, "Right-to-left text box: MiddleLeft is mirrored, so the text sits on the right; "
                          "no border.", 228)]

    picker = CalendarClockControl.CalendarClockControl(
        window, "p1", "#fff8e1", "#4e342e", 2, "#8d6e63", True, 8, 8, 8, 8, True, "DejaVu Sans Mono", "MiddleCenter",
        13, False, False, False, True, False, 260, 36, "picker", 20, 290, "2024-02-29T13:45:30", 1)
    picker.datetimeChanged.connect(lambda value: status.setText("Picked " + value.toString("yyyy-MM-dd HH:mm:ss")))
    kept += [picker, note(window, "Date-and-time picker: 2024-02-29 13:45:30 centred on cream, brown 2 px border, "
                                  "corners rounded 8 px; any press opens the calendar dialog.", 290, 56)]

    window.move(660, 0)
    window.show()
    return kept


def shoot(ctx):
    window = next(w for w in ctx.app.topLevelWidgets() if w.windowTitle() == "Demo: text widgets")
    ctx.app.processEvents()
    window.grab().save(str(ctx.shots / "text_widgets.png"))
