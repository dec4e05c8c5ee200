"""The progress bar written in plain Python, making the same library calls."""

from PyQt5.QtWidgets import QProgressBar
from PyQt5.QtCore import Qt, pyqtSignal
from tessal.shared import utils


class GaugeControl(QProgressBar):
    progressCompleted = pyqtSignal()

    def __init__(self, frame, id, back_color, fore_color, text_font, value, minimum, maximum, width, height, type,
                 pos_x, pos_y, step, zIndex, border_size, border_color, border_enabled, bl, br, tl, tr,
                 border_radius_enabled, rowCol=None):
        super().__init__(frame)
        self.id = id
        self.minimum_value = minimum
        self.maximum_value = maximum
        self._value = value
        self.step = step
        self.back_color = utils.color_to_rgba(back_color)
        self.fore_color = utils.color_to_rgba(fore_color)
        self.text_font = text_font
        self.rowCol = rowCol
        self.pos_x = pos_x
        self.pos_y = pos_y
        self.width = width
        self.height = height
        self.properties = {
            "id": self.id, "width": width, "height": height, "backColor": back_color, "posX": pos_x,
            "posY": pos_y, "foreColor": fore_color, "maximum": maximum, "minimum": minimum, "value": value,
            "step": step,
            "border": {"radius": {"bottomLeft": bl, "bottomRight": br, "topLeft": tl, "topRight": tr,
                                  "enabled": border_radius_enabled},
                       "borderEnabled": border_enabled, "borderSize": border_size, "borderColor": border_color},
        }
        self.setGeometry(pos_x, pos_y, width, height)
        self.setRange(minimum, maximum)
        self.setValue(value)
        self.setAlignment(Qt.AlignCenter)
        self.setTextVisible(False)
        self.update_style()
        self.update_border()
        self.valueChanged.connect(self.check_complete)

    def check_complete(self, value):
        if value == self.maximum():
            self.progressCompleted.emit()

    def update_style(self):
        self.setStyleSheet(f"""
            QProgressBar {{
                background: {self.properties['backColor']};
            }}
            QProgressBar::chunk {{
                background-color: {self.properties['foreColor']};
            }}
        """)

    def update_border(self):
        border = self.properties["border"]
        if border["borderEnabled"]:
            edge = f"border: {border['borderSize']}px solid {border['borderColor']};" \
                if border["borderSize"] > 0 else "border: none;"
            radius = border["radius"]
            corners = (f"border-top-left-radius: {radius['topLeft']}px;"
                       f"border-top-right-radius: {radius['topRight']}px;"
                       f"border-bottom-left-radius: {radius['bottomLeft']}px;"
                       f"border-bottom-right-radius: {radius['bottomRight']}px;") \
                if radius["enabled"] else "border-radius: 0px;"
        else:
            edge, corners = "border: none;", "border-radius: 0px;"
        self.setStyleSheet(self.styleSheet() + f"QProgressBar {{ {edge}{corners} }} ")

    def update_styles(self):
        self.setStyleSheet("")
        self.update_style()
        self.update_border()

    def set_progress(self, value):
        if self.minimum() <= value <= self.maximum():
            self.setValue(value)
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
            self.set_progress(value)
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
