"""The list box written in plain Python, making the same library calls."""

from PyQt5.QtWidgets import QListWidget
from PyQt5.QtGui import QFont
from PyQt5.QtCore import Qt, pyqtSignal
from tessal.shared import utils


class ItemRosterControl(QListWidget):
    itemSelected = pyqtSignal(str)

    def __init__(self, frame, id, width, height, pos_x, pos_y, back_color, fore_color, text_items, type, zIndex,
                 border_size, border_color, border_enabled, bl, br, tl, tr, border_radius_enabled, text_font,
                 text_font_align, text_size, is_text_bold, is_text_italic, is_text_underline, rowCol=None):
        super().__init__(frame)
        if text_items is None:
            text_items = []
        self.id = id
        self.back_color = back_color
        self.fore_color = fore_color
        self.text_items = text_items
        self.type = type
        self.zIndex = zIndex
        self.rowCol = rowCol
        self.width = width
        self.height = height
        self.pos_x = pos_x
        self.pos_y = pos_y
        back = utils.color_to_rgba(back_color)
        fore = utils.color_to_rgba(fore_color)
        self.properties = {
            "id": id, "width": width, "height": height, "backColor": back, "posX": pos_x, "posY": pos_y,
            "border": {"radius": {"bottomLeft": bl, "bottomRight": br, "topLeft": tl, "topRight": tr,
                                  "enabled": border_radius_enabled},
                       "borderEnabled": border_enabled, "borderSize": border_size, "borderColor": border_color},
            "textFont": {"bold": is_text_bold, "italic": is_text_italic, "underline": is_text_underline,
                         "fontSize": text_size, "fontFamily": text_font, "textAlign": text_font_align},
            "foreColor": fore, "text_items": text_items,
        }
        if text_items:
            for entry in text_items:
                self.addItem(entry)
        self.setGeometry(pos_x, pos_y, width, height)
        self.setFont(self.create_font())
        self.update_style()
        self.update_border()
        self.itemClicked.connect(self.emit_item_selected)

    def emit_item_selected(self, item):
        self.itemSelected.emit(item.text())

    def select_item(self, index):
        if 0 <= index < self.count():
            item = self.item(index)
            self.setCurrentItem(item)
            self.emit_item_selected(item)

    def add_item(self, item):
        if not item:
            return
        self.addItem(item)
        if "text_items" not in self.properties:
            self.properties["text_items"] = []
        self.properties["text_items"].append(item)

    def create_font(self):
        font = QFont(self.properties["textFont"]["fontFamily"], self.properties["textFont"]["fontSize"])
        font.setBold(self.properties["textFont"]["bold"])
        font.setItalic(self.properties["textFont"]["italic"])
        font.setUnderline(self.properties["textFont"]["underline"])
        return font

    def update_style(self):
        self.setStyleSheet(f"""
            QListWidget {{
                background-color: {self.properties['backColor']};
                color: {self.properties['foreColor']};
                font-size: {self.properties['textFont']['fontSize']}px;
                padding: 5px;
            }}            
        """)  # noqa: W291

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
        self.setStyleSheet(self.styleSheet() + f"QListWidget {{ {edge}{corners} }} ")

    def update_styles(self):
        self.setStyleSheet("")
        self.setFont(self.create_font())
        self.update_style()
        self.update_border()

    def update_items(self, items):
        self.clear()
        if not isinstance(items, list):
            raise ValueError("The input must be a list of strings.")
        cleaned = [s.strip() for s in items if isinstance(s, str) and s.strip()]
        self.properties["text_items"] = cleaned
        for entry in cleaned:
            self.addItem(entry)

    def set_property(self, property_name, value):
        if property_name == "text_items":
            self.update_items(value)
            return
        keys = property_name.split("/")
        current = self.properties
        for key in keys[:-1]:
            if key not in current:
                current[key] = {}
            current = current[key]
        current[keys[-1]] = value
        self.update_styles()
        if property_name in ("width", "height"):
            self.setFixedSize(self.properties["width"], self.properties["height"])
        elif property_name in ("posX", "posY"):
            self.move(self.properties["posX"], self.properties["posY"])

    def get_property(self, property_name):
        if property_name == "itemSelected":
            current = self.currentItem()
            return current.text() if current is not None else None
        keys = property_name.split("/")
        value = self.properties
        try:
            for key in keys:
                value = value[key]
        except KeyError:
            raise KeyError(f"Property '{property_name}' not found in properties.")
        return value
