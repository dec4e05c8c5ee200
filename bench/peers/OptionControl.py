"""The radio button and its group registry written in plain Python, making the same library calls."""

from PyQt5.QtWidgets import QRadioButton, QButtonGroup
from PyQt5.QtGui import QFont


class RadioButtonGroupManager:
    _groups = {}

    @classmethod
    def get_group(cls, group_id):
        if group_id not in cls._groups:
            cls._groups[group_id] = QButtonGroup()
            cls._groups[group_id].setExclusive(True)
        return cls._groups[group_id]

    @classmethod
    def enforce_single_check(cls, group_id, checked_button):
        if group_id in cls._groups:
            for button in cls._groups[group_id].buttons():
                if button is not checked_button:
                    button.setChecked(False)


class OptionControl(QRadioButton):
    def __init__(self, win, id, text_value, back_color, fore_color, pos_x, pos_y, width, height, check_state,
                 checked, text_font, text_font_align, text_size, is_text_bold, is_text_italic, is_text_underline,
                 radioGroupId):
        super().__init__(win)
        self.id = id
        self.checked = checked
        self.check_state = check_state
        self.text_font = text_font
        self.pos_x = pos_x
        self.pos_y = pos_y
        self.text_value = text_value
        self.button_group = None
        self.properties = {
            "id": id, "width": width, "height": height, "backColor": back_color, "posX": pos_x, "posY": pos_y,
            "checkState": check_state, "checked": checked,
            "image": {"enabled": False, "imageName": "", "imageAlign": "", "width": width, "height": height},
            "background": False, "bgImageName": "",
            "textFont": {"bold": is_text_bold, "italic": is_text_italic, "underline": is_text_underline,
                         "fontSize": text_size, "fontFamily": text_font, "textAlign": text_font_align},
            "text": text_value, "foreColor": fore_color, "radioGroupId": radioGroupId,
        }
        self.setFont(self.create_font())
        self.setText(text_value)
        self.setFixedSize(width, height)
        self.setGeometry(pos_x, pos_y, width, height)
        self.update_style()
        self.setGroupId(self.properties["radioGroupId"])
        self.setCheckState(checked)
        self.clicked.connect(self.handle_checked)

    def setGroupId(self, group_id):
        if group_id is not None:
            hash(group_id)
        if self.button_group is not None:
            self.button_group.removeButton(self)
        self.properties["radioGroupId"] = group_id
        if group_id is not None:
            self.button_group = RadioButtonGroupManager.get_group(group_id)
            self.button_group.addButton(self)
        if self.isChecked():
            RadioButtonGroupManager.enforce_single_check(group_id, self)

    def setCheckState(self, checked):
        self.setChecked(checked)
        if self.properties["radioGroupId"] is not None and checked:
            RadioButtonGroupManager.enforce_single_check(self.properties["radioGroupId"], self)

    def handle_checked(self):
        if self.properties["radioGroupId"] is not None and self.isChecked():
            RadioButtonGroupManager.enforce_single_check(self.properties["radioGroupId"], self)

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

    def set_property(self, property_name, value):
        if property_name == "radioGroupId" and value is not None:
            hash(value)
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
            self.setCheckState(value)
        elif property_name == "radioGroupId":
            self.setGroupId(value)

    def get_property(self, property_name):
        keys = property_name.split("/")
        value = self.properties
        try:
            for key in keys:
                value = value[key]
        except KeyError:
            raise KeyError(f"Property '{property_name}' not found in properties.")
        return value
