"""The numeric up-down written in plain Python, making the same library calls."""

from PyQt5.QtWidgets import QSpinBox
from PyQt5.QtGui import QFont
from PyQt5.QtCore import Qt


class SpinFieldControl(QSpinBox):
    def __init__(self, win, id, back_color, fore_color, pos_x, pos_y, width, height, text_font, text_font_align,
                 text_size, is_text_bold, is_text_italic, is_text_underline, value, maximum, minimum, step,
                 rowCol=None):
        super().__init__(win)
        self.id = id
        self.width = width
        self.height = height
        self.pos_x = pos_x
        self.pos_y = pos_y
        self.rowCol = rowCol
        self.properties = {
            "id": self.id, "width": width, "height": height, "backColor": back_color, "posX": pos_x,
            "posY": pos_y, "foreColor": fore_color,
            "textFont": {"bold": is_text_bold, "italic": is_text_italic, "underline": is_text_underline,
                         "fontSize": text_size, "fontFamily": text_font, "textAlign": text_font_align},
            "value": value, "maximum": maximum, "minimum": minimum, "step": step,
        }
        self.setGeometry(pos_x, pos_y, width, height)
        self.setRange(minimum, maximum)
        self.setSingleStep(step)
        self.setValue(value)
        self.setFont(self.create_font())
        self.update_alignment(self.properties["textFont"]["textAlign"])
        self.update_style()

    def on_value_changed(self, callback):
        self.valueChanged.connect(lambda new_value: self.handle_value_change(callback, new_value))

    def handle_value_change(self, callback, new_value):
        self.set_value(new_value)
        callback(new_value)

    def create_font(self):
        font = QFont(self.properties["textFont"]["fontFamily"], self.properties["textFont"]["fontSize"])
        font.setBold(self.properties["textFont"]["bold"])
        font.setItalic(self.properties["textFont"]["italic"])
        font.setUnderline(self.properties["textFont"]["underline"])
        return font

    def update_style(self):
        self.setStyleSheet(f"""
            QSpinBox {{
                background-color: {self.properties['backColor']};
                color: {self.properties['foreColor']};
                font-size: {self.properties['textFont']['fontSize']}px;
                padding: 5px;
                padding-right: 20px;
            }}
            QSpinBox::up-button, QSpinBox::down-button {{
                width: 20px;
                height: 20px;
            }}
            
        """)  # noqa: W293

    def get_alignment(self, alignment):
        if alignment == "TopLeft":
            return Qt.AlignTop | Qt.AlignLeft
        if alignment == "TopCenter":
            return Qt.AlignTop | Qt.AlignHCenter
        if alignment == "TopRight":
            return Qt.AlignTop | Qt.AlignRight
        if alignment == "MiddleLeft":
            return Qt.AlignVCenter | Qt.AlignLeft
        if alignment == "MiddleCenter":
            return Qt.AlignVCenter | Qt.AlignHCenter
        if alignment == "MiddleRight":
            return Qt.AlignVCenter | Qt.AlignRight
        if alignment == "BottomLeft":
            return Qt.AlignBottom | Qt.AlignLeft
        if alignment == "BottomCenter":
            return Qt.AlignBottom | Qt.AlignHCenter
        if alignment == "BottomRight":
            return Qt.AlignBottom | Qt.AlignRight
        return Qt.AlignTop | Qt.AlignLeft

    def update_alignment(self, alignment):
        self.setAlignment(self.get_alignment(alignment))

    def update_styles(self):
        self.setStyleSheet("")
        self.setFont(self.create_font())
        self.update_style()

    def set_value(self, value):
        if self.minimum() <= value <= self.maximum():
            self.setValue(value)
            self.properties["value"] = value
        else:
            raise ValueError("Value out of range!")

    def set_range(self, min_value, max_value):
        self.setRange(min_value, max_value)

    def set_property(self, property_name, value):
        keys = property_name.split("/")
        current = self.properties
        for key in keys[:-1]:
            if key not in current:
                current[key] = {}
            current = current[key]
        current[keys[-1]] = value
        self.update_styles()
        if property_name == "value":
            self.set_value(value)
        elif property_name == "maximum":
            self.set_range(self.properties["minimum"], value)
        elif property_name == "minimum":
            self.set_range(value, self.properties["maximum"])
        elif property_name in ("width", "height"):
            self.setFixedSize(self.properties["width"], self.properties["height"])
        elif property_name in ("posX", "posY"):
            self.move(self.properties["posX"], self.properties["posY"])

    def get_property(self, property_name):
        keys = property_name.split("/")
        value = self.properties
        try:
            for key in keys:
                value = value[key]
        except KeyError:
            raise KeyError(f"Property '{property_name}' not found in properties.")
        return value
