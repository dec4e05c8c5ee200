"""The push button written in plain Python, making the same library calls."""

from PyQt5.QtWidgets import QPushButton
from PyQt5.QtGui import QFont
from PyQt5.QtCore import Qt
from tessal.shared import utils


class PressControl(QPushButton):
    def __init__(self, parent, id, back_color, fore_color, border_size, border_color, border_enabled, bl, br, tl,
                 tr, border_radius_enabled, bg_image_name, image_path, image_align, text_font, text_font_align,
                 text_size, is_text_bold, is_text_italic, is_text_underline, read_only, width, height, type, pos_x,
                 pos_y, text, z_index, image_enabled, rowCol=None):
        super().__init__(parent)
        self.id = id
        self.border_color = utils.color_to_rgba(border_color)
        self.bl = bl
        self.br = br
        self.tl = tl
        self.tr = tr
        self.border_radius_enabled = border_radius_enabled
        self.fore_color = utils.color_to_rgba(fore_color)
        self.back_color = utils.color_to_rgba(back_color)
        self.image = image_path
        self.image_align = image_align
        self.image_enabled = image_enabled
        self.bgImagename = bg_image_name
        self.border_enabled = border_enabled
        self.border_size = 0
        self.text_font = text_font
        self.text_font_align = text_font_align
        self.text_size = text_size
        self.read_only = read_only
        self.width = width
        self.height = height
        self.type = type
        self.text = text
        self.pos_x = pos_x
        self.pos_y = pos_y
        self.z_index = z_index
        self.rowCol = rowCol
        self.properties = {
            "id": id, "width": width, "height": height, "backColor": back_color, "posX": pos_x, "posY": pos_y,
            "border": {"radius": {"bottomLeft": bl, "bottomRight": br, "topLeft": tl, "topRight": tr,
                                  "enabled": border_radius_enabled},
                       "borderEnabled": border_enabled, "borderSize": border_size, "borderColor": border_color},
            "image": {"enabled": image_enabled, "imageName": bg_image_name, "imageAlign": image_align,
                      "width": width, "height": height},
            "textFont": {"bold": is_text_bold, "italic": is_text_italic, "underline": is_text_underline,
                         "fontSize": text_size, "fontFamily": text_font, "textAlign": text_font_align},
            "text": text, "foreColor": fore_color, "zIndex": z_index,
        }
        self.setGeometry(pos_x, pos_y, width, height)
        self.setText(text)
        self.setFont(self.create_font())
        self.update_style()
        self.update_border()
        self.update_alignment(self.text_font_align)
        self.setAttribute(Qt.WA_TranslucentBackground, not read_only)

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

    def update_border(self):
        border = self.properties["border"]
        if border["borderEnabled"]:
            rules = (f"border: {border['borderSize']}px solid {border['borderColor']};"
                     if border["borderSize"] > 0 else "border: none;")
            radius = border["radius"]
            if radius["enabled"]:
                rules += (f"border-top-left-radius: {radius['topLeft']}px;"
                          f"border-top-right-radius: {radius['topRight']}px;"
                          f"border-bottom-left-radius: {radius['bottomLeft']}px;"
                          f"border-bottom-right-radius: {radius['bottomRight']}px;")
            else:
                rules += "border-radius: 0px;"
        else:
            rules = "border: none;border-radius: 0px;"
        self.setStyleSheet(self.styleSheet() + rules)

    def update_text(self, text):
        self.properties["text"] = text
        self.setText(str(text))

    def update_alignment(self, alignment):
        alignments = {
            "TopLeft": ("left", "top"), "TopCenter": ("center", "top"), "TopRight": ("right", "top"),
            "MiddleLeft": ("left", "center"), "MiddleCenter": ("center", "center"),
            "MiddleRight": ("right", "center"), "BottomLeft": ("left", "bottom"),
            "BottomCenter": ("center", "bottom"), "BottomRight": ("right", "bottom"),
        }
        horizontal, vertical = alignments.get(alignment, ("center", "center"))
        if "Middle" in alignment:
            self.setStyleSheet(self.styleSheet() + f"text-align: {horizontal};")
            return
        self.setStyleSheet(self.styleSheet()
                           + f"padding-top: {'0px' if vertical == 'top' else 'auto'}; "
                           f"padding-bottom: {'0px' if vertical == 'bottom' else 'auto'}; "
                           f"padding-left: {'0px' if horizontal == 'left' else 'auto'}; "
                           f"padding-right: {'0px' if horizontal == 'right' else 'auto'}; "
                           f"text-align: {horizontal};")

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
        elif property_name == "image/enabled":
            self.set_image_visibility(value)
        elif property_name == "image/imageName":
            self.set_image(value)
        elif property_name == "readOnly":
            self.setAttribute(Qt.WA_TranslucentBackground, not value)

    def set_image_visibility(self, enabled):
        if enabled:
            self.setStyleSheet(self.styleSheet()
                               + f"background-image: url({self.properties['image']['imageName']});")
        else:
            self.setStyleSheet(self.styleSheet() + "background-image: none;")

    def set_image(self, image_path):
        self.properties["image"]["imageName"] = image_path
        self.setStyleSheet(self.styleSheet() + f"background-image: url({image_path});")

    def get_property(self, property_name):
        keys = property_name.split("/")
        value = self.properties
        try:
            for key in keys:
                value = value[key]
        except KeyError:
            raise KeyError(f"Property '{property_name}' not found in properties.")
        return value
