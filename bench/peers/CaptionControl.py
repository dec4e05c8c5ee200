"""Plain-Python peer of CaptionControl: the same library calls, written as a Python class."""

from tessal.shared import utils
import tkinter as tk  # noqa: F401
import os  # noqa: F401
from PIL import ImageTk, Image  # noqa: F401
from tkinter.font import ROMAN, Font, BOLD, NORMAL, ITALIC  # noqa: F401
from PyQt5.QtWidgets import QLabel
from PyQt5.QtGui import QColor, QFont, QMouseEvent  # noqa: F401
from PyQt5.QtCore import Qt, pyqtSignal, QMetaObject, Q_ARG, QTimer


def rgba_to_hex(rgba):
    if rgba.startswith("#"):
        return rgba
    r, g, b, a = [float(part) for part in rgba.replace("rgba(", "").replace(")", "").split(",")]
    return "#{:02x}{:02x}{:02x}".format(int(r * a), int(g * a), int(b * a))


class CaptionControl(QLabel):
    def __init__(self, parent, id, back_color, fore_color, pos_x, pos_y, width, height, text, text_font,
                 text_font_align, text_size, is_text_bold, is_text_italic, is_text_underline, rowCol=None):
        super().__init__(parent)
        self.setFocusPolicy(Qt.StrongFocus)
        self.setMouseTracking(True)
        self.id = id
        self.fore_color = utils.color_to_rgba(fore_color)
        self.back_color = utils.color_to_rgba(back_color)
        self.text_font = text_font
        self.text_font_align = text_font_align
        self.text_size = text_size
        self.text = text
        self.rowCol = rowCol
        self.properties = {
            "id": id, "width": width, "height": height, "backColor": back_color, "posX": pos_x, "posY": pos_y,
            "image": {"enabled": False, "imageName": "", "imageAlign": "", "width": width, "height": height},
            "textFont": {"bold": is_text_bold, "italic": is_text_italic, "underline": is_text_underline,
                         "fontSize": text_size, "fontFamily": text_font, "textAlign": text_font_align},
            "text": text, "foreColor": fore_color,
        }
        self.setGeometry(pos_x, pos_y, width, height)
        self.setText(text)
        self.setFont(self.create_font())
        self.update_alignment(self.properties["textFont"]["textAlign"])
        self.update_style()

    def mousePressEvent(self, event: QMouseEvent):
        if event.button() == Qt.LeftButton:
            self.setFocus()

    def mouseReleaseEvent(self, event: QMouseEvent):
        if not self.rect().contains(event.pos()):
            return
        if event.button() == Qt.LeftButton and self.hasFocus():
            self.clicked.emit()
        super().mouseReleaseEvent(event)

    clicked = pyqtSignal()

    def create_font(self):
        f = self.properties["textFont"]
        font = QFont(f["fontFamily"], f["fontSize"])
        font.setBold(f["bold"])
        font.setItalic(f["italic"])
        font.setUnderline(f["underline"])
        return font

    def _post(self, text):
        QMetaObject.invokeMethod(self, "setStyleSheet", Qt.ConnectionType.QueuedConnection, Q_ARG(str, text))

    def update_style(self):
        p = self.properties
        text = f"background-color: {p['backColor']};color: {p['foreColor']};font-size: {p['textFont']['fontSize']}px;"
        print("db10")
        self._post(text)

    def update_text(self, text):
        self.properties["text"] = text
        self.setText(str(text))

    def get_alignment(self, alignment):
        alignments = {
            "TopLeft": Qt.AlignTop | Qt.AlignLeft, "TopCenter": Qt.AlignTop | Qt.AlignHCenter,
            "TopRight": Qt.AlignTop | Qt.AlignRight, "MiddleLeft": Qt.AlignVCenter | Qt.AlignLeft,
            "MiddleCenter": Qt.AlignVCenter | Qt.AlignHCenter, "MiddleRight": Qt.AlignVCenter | Qt.AlignRight,
            "BottomLeft": Qt.AlignBottom | Qt.AlignLeft, "BottomCenter": Qt.AlignBottom | Qt.AlignHCenter,
            "BottomRight": Qt.AlignBottom | Qt.AlignRight,
        }
        return alignments.get(alignment, Qt.AlignTop | Qt.AlignLeft)

    def update_alignment(self, alignment):
        self.setAlignment(self.get_alignment(alignment))

    def update_styles(self):
        print("db5")
        self._post("")
        print("db6")
        self.setFont(self.create_font())
        print("db7")
        self.update_style()
        print("db8")

    def _later(self, step, value):
        QTimer.singleShot(0, lambda: step(value))

    def set_property(self, property_name, value):
        try:
            print("db1")
            keys = property_name.split("/")
            current = self.properties
            for key in keys[:-1]:
                if key not in current:
                    current[key] = {}
                current = current[key]
            current[keys[-1]] = value
            print("db2")
            self.update_styles()
            print("db3")
            if property_name == "text":
                self.update_text(value)
            elif property_name == "textFont/textAlign":
                self.update_alignment(value)
            elif property_name in ("width", "height"):
                self.setFixedSize(self.properties["width"], self.properties["height"])
            elif property_name in ("posX", "posY"):
                self.move(self.properties["posX"], self.properties["posY"])
            elif property_name == "zIndex":
                self._later(lambda v: self.setStyleSheet(self.styleSheet() + f"z-index: {v};"), value)
            elif property_name == "image/enabled":
                self._later(self.set_image_visibility, value)
            elif property_name == "image/imageName":
                self._later(self.set_image, value)
            elif property_name == "readOnly":
                self.setAttribute(Qt.WA_TranslucentBackground, not value)
            print("db4")
        except Exception as e:
            print("Something went wrong: ", e)

    def set_image_visibility(self, enabled):
        if enabled:
            self.setStyleSheet(self.styleSheet() + f"background-image: url({self.properties['image']['imageName']});")
        else:
            self.setStyleSheet(self.styleSheet() + "background-image: none;")

    def set_image(self, image_path):
        self.properties["image"]["imageName"] = image_path
        self.setStyleSheet(self.styleSheet() + f"background-image: url({image_path});")

    def get_property(self, property_name):
        keys = property_name.split("/")
        current = self.properties
        try:
            for key in keys:
                current = current[key]
        except KeyError:
            raise KeyError(f"Property '{property_name}' not found in properties.")
        return current
