"""The picture box written in plain Python, making the same library calls."""

import os

from PyQt5.QtCore import Qt, pyqtSignal
from PyQt5.QtGui import QPixmap
from PyQt5.QtWidgets import QLabel
from tessal.shared import utils


class ImageControl(QLabel):
    clicked = pyqtSignal()

    def __init__(self, parent, id, back_color, fore_color, font_color_opacity, bgImageName, pos_x, pos_y, type,
                 width, height, zIndex, rowCol=None):
        super().__init__(parent)
        self.id = id
        self.back_color = utils.color_to_rgba(back_color)
        self.fore_color = utils.color_to_rgba(fore_color)
        self.pos_x = pos_x
        self.pos_y = pos_y
        self.type = type
        self.width = width
        self.height = height
        self.bgImageName = bgImageName
        self.font_color_opacity = font_color_opacity
        self.zIndex = zIndex
        self.rowCol = rowCol
        self.properties = {
            "id": self.id, "width": width, "height": height, "backColor": back_color, "posX": pos_x, "posY": pos_y,
            "image": {"enabled": False, "imageName": "", "imageAlign": "", "width": width, "height": height},
            "background": False, "bgImageName": bgImageName,
        }
        self.setFixedSize(width, height)
        self.setGeometry(pos_x, pos_y, width, height)
        self.setAutoFillBackground(True)
        self.setStyleSheet(f"background-color: {self.back_color};border: 0px solid black;")
        self.update_image(bgImageName)

    def update_image(self, image_path):
        path = os.path.join(utils.RESOURCES_DIR, image_path)
        pixmap = QPixmap(path)
        if pixmap.isNull():
            print(f"Error: Could not load image from {path}")
            return
        self.setPixmap(pixmap)
        self.setScaledContents(True)

    def update_styles(self):
        self.setStyleSheet("")
        self.setStyleSheet(f"background-color: {self.properties['backColor']};border: 0px solid black;")

    def set_property(self, property_name, value):
        keys = property_name.split("/")
        target = self.properties
        for key in keys[:-1]:
            if key not in target:
                target[key] = {}
            target = target[key]
        target[keys[-1]] = value
        self.update_styles()
        if property_name == "width" or property_name == "height":
            self.setFixedSize(self.properties["width"], self.properties["height"])
        elif property_name == "posX" or property_name == "posY":
            self.move(self.properties["posX"], self.properties["posY"])
        elif property_name == "zIndex":
            self.setStyleSheet(self.styleSheet() + f"z-index: {value};")
        elif property_name == "bgImageName":
            self.update_image(value)

    def get_property(self, property_name):
        keys = property_name.split("/")
        value = self.properties
        try:
            for key in keys:
                value = value[key]
        except KeyError:
            raise KeyError(f"Property '{property_name}' not found in properties.")
        return value

    def mousePressEvent(self, event):
        if event.button() == Qt.LeftButton:
            self.setFocus()

    def mouseReleaseEvent(self, event):
        if self.rect().contains(event.pos()):
            if event.button() == Qt.LeftButton and self.hasFocus():
                self.clicked.emit()
            super().mouseReleaseEvent(event)
