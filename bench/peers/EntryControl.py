"""Plain-Python peer of EntryControl: the same library calls, written as a Python class."""

from tessal.shared import utils
from tkinter.font import Font, ROMAN, BOLD, NORMAL, ITALIC  # noqa: F401
import tkinter as tk  # noqa: F401
from PyQt5.QtWidgets import QLineEdit
from PyQt5.QtGui import QColor, QFont  # noqa: F401
from PyQt5.QtCore import Qt


class EntryControl(QLineEdit):
    def __init__(self, frame, id, back_color, fore_color, border_size, border_color, border_enabled, bl, br, tl, tr,
                 border_radius_enabled, text_font, text_font_align, text_size, is_text_bold, is_text_italic,
                 is_text_underline, read_only, width, height, type, password_char, pos_x, pos_y, right_to_left,
                 text_value, zIndex, rowCol=None):
        super().__init__(frame)
        back = utils.color_to_rgba(back_color)
        fore = utils.color_to_rgba(fore_color)
        self.id = id
        self.border_color = border_color
        self.bl, self.br, self.tl, self.tr = bl, br, tl, tr
        self.border_radius_enabled = border_radius_enabled
        self.text_font = text_font
        self.read_only = read_only
        self.width = width
        self.height = height
        self.type = type
        self.password_char = password_char
        self.pos_x, self.pos_y = pos_x, pos_y
        self.right_to_left = right_to_left
        self.text_value = text_value
        self.zIndex = zIndex
        self.rowCol = rowCol
        self.border_enabled = border_enabled
        self.properties = {
            "id": id, "width": width, "height": height, "backColor": back, "posX": pos_x, "posY": pos_y,
            "passwordChar": password_char, "readOnly": read_only, "rightToLeft": right_to_left,
            "border": {
                "radius": {"bottomLeft": bl, "bottomRight": br, "topLeft": tl, "topRight": tr,
                           "enabled": border_radius_enabled},
                "borderEnabled": border_enabled, "borderSize": border_size, "borderColor": border_color,
            },
            "textFont": {"bold": is_text_bold, "italic": is_text_italic, "underline": is_text_underline,
                         "fontSize": text_size, "fontFamily": text_font, "textAlign": text_font_align},
            "text": text_value, "foreColor": fore,
        }
        self.setFont(self.create_font())
        self.setText(text_value)
        self.setFixedSize(width, height)
        self.setGeometry(pos_x, pos_y, width, height)
        self.update_alignment(self.properties["textFont"]["textAlign"])
        self.update_style()
        self.update_border()
        self.set_password_mode(password_char)
        self.setReadOnly(read_only)

    def update_text(self, text):
        self.properties["text"] = text
        self.setText(str(text))

    def create_font(self):
        f = self.properties["textFont"]
        font = QFont(f["fontFamily"], f["fontSize"])
        font.setBold(f["bold"])
        font.setItalic(f["italic"])
        font.setUnderline(f["underline"])
        return font

    def update_style(self):
        p = self.properties
        self.setStyleSheet(f"background-color: {p['backColor']};color: {p['foreColor']};"
                           f"font-size: {p['textFont']['fontSize']}px;")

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
        self.setStyleSheet(self.styleSheet() + rules)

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

    def set_password_mode(self, enable=True):
        self.setEchoMode(QLineEdit.Password if enable else QLineEdit.Normal)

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
        if property_name == "text":
            self.update_text(value)
        elif property_name == "textFont/textAlign":
            self.update_alignment(value)
        elif property_name in ("width", "height"):
            self.setFixedSize(self.properties["width"], self.properties["height"])
        elif property_name in ("posX", "posY"):
            self.move(self.properties["posX"], self.properties["posY"])
        elif property_name == "zIndex":
            self.setStyleSheet(self.styleSheet() + f"z-index: {value};")
        elif property_name == "readOnly":
            self.setReadOnly(value)
        elif property_name == "passwordChar":
            self.set_password_mode(value)

    def get_property(self, property_name):
        if property_name == "text":
            return self.get_text()
        keys = property_name.split("/")
        current = self.properties
        try:
            for key in keys:
                current = current[key]
        except KeyError:
            raise KeyError(f"Property '{property_name}' not found in properties.")
        return current

    def get_text(self):
        return self.text()
