"""Plain-Python peer of CalendarClockControl and its DateTimeDialog: the same library calls."""

from tessal.shared import utils
from PyQt5.QtWidgets import (QLineEdit, QVBoxLayout, QHBoxLayout, QDialog, QCalendarWidget, QTimeEdit,  # noqa: F401
                             QPushButton, QWidget)
from PyQt5.QtGui import QColor, QFont  # noqa: F401
from PyQt5.QtCore import Qt, QDateTime, QDate, QTime, pyqtSignal  # noqa: F401


class DateTimeDialog(QDialog):
    def __init__(self, default_datetime, parent=None):
        super().__init__(parent)
        self.selected_datetime = default_datetime
        self.setWindowTitle("Select Date and Time")
        self.layout = QVBoxLayout(self)
        self.calendar = QCalendarWidget(self)
        self.calendar.setGridVisible(True)
        self.calendar.setSelectedDate(default_datetime.date())
        self.layout.addWidget(self.calendar)
        self.time_edit = QTimeEdit(self)
        self.time_edit.setDisplayFormat("HH:mm:ss")
        self.time_edit.setTime(default_datetime.time())
        self.layout.addWidget(self.time_edit)
        row = QHBoxLayout()
        self.ok_button = QPushButton("OK", self)
        self.cancel_button = QPushButton("Cancel", self)
        row.addWidget(self.ok_button)
        row.addWidget(self.cancel_button)
        self.layout.addLayout(row)
        self.ok_button.clicked.connect(self.accept_selection)
        self.cancel_button.clicked.connect(self.reject)

    def accept_selection(self):
        self.selected_datetime = QDateTime(self.calendar.selectedDate(), self.time_edit.time())
        self.accept()


def _to_datetime(value):
    if isinstance(value, str):
        return QDateTime.fromString(value, "yyyy-MM-ddTHH:mm:ss")
    if isinstance(value, QDateTime):
        return value
    return QDateTime.currentDateTime()


class CalendarClockControl(QLineEdit):
    datetimeChanged = pyqtSignal(QDateTime)

    def __init__(self, frame, id, back_color, fore_color, border_size, border_color, border_enabled, bl, br, tl, tr,
                 border_radius_enabled, text_font, text_font_align, text_size, is_text_bold, is_text_italic,
                 is_text_underline, read_only, right_to_left, width, height, type, pos_x, pos_y, dateTimeValue,
                 zIndex, rowCol=None):
        super().__init__(frame)
        self.id = id
        self.text_font = text_font
        self.width = width
        self.height = height
        self.type = type
        self.pos_x, self.pos_y = pos_x, pos_y
        self.zIndex = zIndex
        self.rowCol = rowCol
        back = utils.color_to_rgba(back_color)
        fore = utils.color_to_rgba(fore_color)
        self.default_datetime = _to_datetime(dateTimeValue)
        self.mousePressEvent = self.open_date_time_dialog
        self.properties = {
            "id": id, "width": width, "height": height, "backColor": back, "posX": pos_x, "posY": pos_y,
            "readOnly": read_only, "rightToLeft": right_to_left,
            "border": {
                "radius": {"bottomLeft": bl, "bottomRight": br, "topLeft": tl, "topRight": tr,
                           "enabled": border_radius_enabled},
                "borderEnabled": border_enabled, "borderSize": border_size, "borderColor": border_color,
            },
            "textFont": {"bold": is_text_bold, "italic": is_text_italic, "underline": is_text_underline,
                         "fontSize": text_size, "fontFamily": text_font, "textAlign": text_font_align},
            "dateValue": self.default_datetime, "foreColor": fore,
        }
        self.setText(self.default_datetime.toString("yyyy-MM-dd HH:mm:ss"))
        self.setReadOnly(True)
        self.setFont(self.create_font())
        self.setFixedSize(width, height)
        self.setGeometry(pos_x, pos_y, width, height)
        self.update_alignment(self.properties["textFont"]["textAlign"])
        self.update_style()
        self.update_border()

    def open_date_time_dialog(self, event):
        dialog = DateTimeDialog(self.default_datetime, self)
        try:
            if dialog.exec_():
                self.default_datetime = dialog.selected_datetime
                self.properties["dateValue"] = dialog.selected_datetime
                self.setText(self.default_datetime.toString("yyyy-MM-dd HH:mm:ss"))
                self.datetimeChanged.emit(self.default_datetime)
        finally:
            dialog.deleteLater()

    def create_font(self):
        f = self.properties["textFont"]
        font = QFont(f["fontFamily"], f["fontSize"])
        font.setBold(f["bold"])
        font.setItalic(f["italic"])
        font.setUnderline(f["underline"])
        return font

    def update_style(self):
        p = self.properties
        self.setStyleSheet(f"""
            QLineEdit {{
                background-color: {p['backColor']};
                color: {p['foreColor']};
                font-size: {p['textFont']['fontSize']}px;
                padding: 5px
            }}            
        """)  # noqa: W291

    def update_border(self):
        b = self.properties["border"]
        if b["borderEnabled"]:
            rules = f"border: {b['borderSize']}px solid {b['borderColor']};" if b["borderSize"] > 0 else "border: none;"
            r = b["radius"]
            if r["enabled"]:
                rules += (f"border-top-left-radius: {r['topLeft']}px;border-top-right-radius: {r['topRight']}px;"
                          f"border-bottom-left-radius: {r['bottomLeft']}px;"
                          f"border-bottom-right-radius: {r['bottomRight']}px;")
            else:
                rules += "border-radius: 0px;"
        else:
            rules = "border: none;border-radius: 0px;"
        self.setStyleSheet(self.styleSheet() + "QLineEdit { " + rules + " } ")

    def get_alignment(self, alignment):
        alignments = {
            "MiddleLeft": Qt.AlignVCenter | Qt.AlignLeft,
            "MiddleCenter": Qt.AlignVCenter | Qt.AlignHCenter,
            "MiddleRight": Qt.AlignVCenter | Qt.AlignRight,
        }
        if self.properties.get("rightToLeft", False):
            if alignment == "MiddleLeft":
                alignment = "MiddleRight"
            elif alignment == "MiddleRight":
                alignment = "MiddleLeft"
        return alignments.get(alignment, Qt.AlignVCenter | Qt.AlignLeft)

    def update_alignment(self, alignment):
        self.setAlignment(self.get_alignment(alignment))

    def update_styles(self):
        self.setStyleSheet("")
        self.setFont(self.create_font())
        self.update_style()
        self.update_border()

    def set_property(self, property_name, value):
        keys = property_name.split("/")
        current = self.properties
        for key in keys[:-1]:
            if key not in current:
                current[key] = {}
            current = current[key]
        current[keys[-1]] = value
        self.update_styles()
        if property_name == "textFont/textAlign":
            self.update_alignment(value)
        elif property_name in ("width", "height"):
            self.setFixedSize(self.properties["width"], self.properties["height"])
        elif property_name in ("posX", "posY"):
            self.move(self.properties["posX"], self.properties["posY"])
        elif property_name == "zIndex":
            self.setStyleSheet(self.styleSheet() + f"z-index: {value};")
        elif property_name == "dateValue":
            self.default_datetime = _to_datetime(value)
            self.properties["dateValue"] = self.default_datetime
            self.setText(self.default_datetime.toString("yyyy-MM-dd HH:mm:ss"))

    def get_property(self, property_name):
        if property_name == "dateValue":
            return self.properties["dateValue"].toString("yyyy-MM-dd HH:mm:ss")
        keys = property_name.split("/")
        current = self.properties
        try:
            for key in keys:
                current = current[key]
        except KeyError:
            raise KeyError(f"Property '{property_name}' not found in properties.")
        return current
