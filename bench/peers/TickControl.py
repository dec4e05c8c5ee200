"""The check box written in plain Python, making the same library calls."""

from PyQt5.QtWidgets import QCheckBox
from PyQt5.QtGui import QFont
from PyQt5.QtCore import Qt


class TickControl(QCheckBox):
    def __init__(self, win, id, text_value, back_color, fore_color, pos_x, pos_y, width, height, check_state,
                 checked, text_font, text_font_align, text_size, is_text_bold, is_text_italic, is_text_underline):
        super().__init__(win)
        self.id = id
        self.checked = checked
        self.check_state = check_state
        self.text_font = text_font
        self.pos_x = pos_x
        self.pos_y = pos_y
        self.text_value = text_value
        self.properties = {
            "id": self.id, "width": width, "height": height, "backColor": back_color, "posX": pos_x,
            "posY": pos_y, "checkState": self.check_state, "checked": self.checked,
            "image": {"enabled": False, "imageName": "", "imageAlign": "", "width": width, "height": height},
            "background": False, "bgImageName": "",
            "textFont": {"bold": is_text_bold, "italic": is_text_italic, "underline": is_text_underline,
                         "fontSize": text_size, "fontFamily": text_font, "textAlign": text_font_align},
            "text": text_value, "foreColor": fore_color,
        }
        self.setFont(self.create_font())
        self.setText(text_value)
        self.setFixedSize(width, height)
        self.setGeometry(pos_x, pos_y, width, height)
        self.set_checkbox_state(check_state)
        self.update_style()
        self.stateChanged.connect(self.on_state_changed)

    def on_state_changed(self, state):
        if state == Qt.Checked:
            self.properties["checked"] = True
            self.properties["checkState"] = "Checked"
        elif state == Qt.Unchecked:
            self.properties["checked"] = False
            self.properties["checkState"] = "Unchecked"
        elif state == Qt.PartiallyChecked:
            self.properties["checked"] = True
            self.properties["checkState"] = "Indeterminate"

    def update_text(self, text):
        self.properties["text"] = text
        self.setText(str(text))

    def create_font(self):
        font = QFont(self.properties["textFont"]["fontFamily"], self.properties["textFont"]["fontSize"])
        font.setBold(self.properties["textFont"]["bold"])
        font.setItalic(self.properties["textFont"]["italic"])
        font.setUnderline(self.properties["textFont"]["underline"])
        return font

    def update_style(self):
        self.setStyleSheet(f"background-color: {self.properties['backColor']};"
                           f"color: {self.properties['foreColor']};"
                           f"font-size: {self.properties['textFont']['fontSize']}px;")

    def update_styles(self):
        self.setStyleSheet("")
        self.setFont(self.create_font())
        self.update_style()

    def set_checkbox_state(self, value):
        if self.properties["checked"] == True:  # noqa: E712
            if value.upper() == "CHECKED":
                self.setCheckState(Qt.Checked)
            elif value.upper() == "UNCHECKED":
                self.setCheckState(Qt.Unchecked)
            elif value.upper() == "INDETERMINATE":
                self.setCheckState(Qt.PartiallyChecked)
            else:
                self.setCheckState(Qt.Unchecked)
        else:
            self.setCheckState(Qt.Unchecked)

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
        elif property_name in ("width", "height"):
            self.setFixedSize(self.properties["width"], self.properties["height"])
        elif property_name in ("posX", "posY"):
            self.move(self.properties["posX"], self.properties["posY"])
        elif property_name == "checked":
            self.set_checkbox_state(self.properties["checkState"])
        elif property_name == "checkState":
            self.set_checkbox_state(value)

    def get_property(self, property_name):
        keys = property_name.split("/")
        value = self.properties
        try:
            for key in keys:
                value = value[key]
        except KeyError:
            raise KeyError(f"Property '{property_name}' not found in properties.")
        return value
