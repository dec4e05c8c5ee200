"""The toggle switch written in plain Python, making the same library calls."""

import tkinter as tk  # noqa: F401
from tessal.shared import utils
from PyQt5.QtWidgets import QPushButton, QWidget
from PyQt5.QtCore import pyqtSignal


class SwitchControl(QPushButton):
    stateChanged = pyqtSignal()

    def __init__(self, frame, id, back_color, fore_color, text_font, checked, togglerBackColorOn,
                 togglerBackColorOff, backColorTwo, width, height, type, pos_x, pos_y, zIndex, rowCol=None):
        super().__init__(frame)
        self.id = id
        self.state = checked
        self.back_color = utils.color_to_rgba(back_color)
        self.fore_color = utils.color_to_rgba(fore_color)
        self.togglerBackColorOn = utils.color_to_rgba(togglerBackColorOn)
        self.togglerBackColorOff = utils.color_to_rgba(togglerBackColorOff)
        self.rowCol = rowCol
        self.pos_x = pos_x
        self.pos_y = pos_y
        self.width = width
        self.height = height
        self.properties = {
            "id": self.id, "width": self.width, "height": self.height, "backColor": self.back_color,
            "posX": self.pos_x, "posY": self.pos_y, "backColorTwo": backColorTwo,
            "togglerBackColorOn": togglerBackColorOn, "togglerBackColorOff": togglerBackColorOff,
            "border": {"enabled": False, "borderSize": 0, "borderColor": "", "radius": {"bl": 0}},
            "image": {"enabled": False, "imageName": "", "imageAlign": "", "width": width, "height": height},
            "background": False, "bgImageName": "",
            "textFont": {"bold": False, "italic": False, "size": 12, "family": "Arial", "textAlign": ""},
            "text": "", "foreColor": "#000000", "checked": checked,
        }
        self.setCheckable(True)
        self.setText("")
        self.setGeometry(pos_x, pos_y, width, height)
        self.slider = QWidget(self)
        self.slider.width = int(width / 2 - 10)
        x = self.slider.width + 15 if checked == True else 5  # noqa: E712
        self.slider.setGeometry(x, 5, self.slider.width, int(height - 10))
        self.update_style()
        self.clicked.connect(lambda: self.toggle())

    def toggle(self, toggle=None):
        if toggle is None:
            on = self.properties["checked"] == False  # noqa: E712
            act = True
        elif toggle == True:  # noqa: E712
            on, act = True, True
        elif toggle == False:  # noqa: E712
            on, act = False, True
        else:
            act = False
        if act:
            if on:
                self.slider.move(int(self.slider.width) + 15, 5)
                self.properties["checked"] = True
            else:
                self.slider.move(5, 5)
                self.properties["checked"] = False
        self.stateChanged.emit()
        self.update_styles()

    def update_style(self):
        if self.properties["checked"] == True:  # noqa: E712
            self.setStyleSheet(f"""
                QPushButton {{
                    background-color: {self.properties['backColorTwo']};
                    border: 0;
                }}
            """)
            self.slider.setStyleSheet(f"""
                background-color: {self.properties['togglerBackColorOn']};
                border: 0;
            """)
        else:
            self.setStyleSheet(f"""
                QPushButton {{
                    background-color: {self.properties['backColor']}; 
                    padding: 5px;
                    width: {self.properties['width']}px;
                    height: {self.properties['height']}px;
                    border: 0;
                }}
            """)  # noqa: W291
            self.slider.setStyleSheet(f"""
                background-color: {self.properties['togglerBackColorOff']};
                border: 0;
            """)

    def update_styles(self):
        self.setStyleSheet("")
        self.update_style()

    def set_property(self, property_name, value):
        keys = property_name.split("/")
        current = self.properties
        for key in keys[:-1]:
            if key not in current:
                current[key] = {}
            current = current[key]
        current[keys[-1]] = value
        self.update_styles()
        if property_name == "checked":
            self.toggle(value)
        elif property_name in ("width", "height"):
            width, height = self.properties["width"], self.properties["height"]
            self.setFixedSize(width, height)
            on = self.slider.x() != 5
            self.slider.width = int(width / 2 - 10)
            self.slider.setGeometry(int(self.slider.width) + 15 if on else 5, 5, self.slider.width,
                                    int(height - 10))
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
