"""The push button: property writes and reads, and construction."""

import PressControl
from peers.PressControl import PressControl as PlainPressControl
from PyQt5.QtCore import Qt
from PyQt5.QtGui import QFont
from PyQt5.QtWidgets import QPushButton, QWidget
from tessal.shared import utils

ARGS = ("b1", "#20324a", "white", 2, "#ffcc00", True, 4, 4, 4, 4, True, "", "", "MiddleCenter", "Arial",
        "MiddleCenter", 14, False, False, False, False, 120, 40, "button", 10, 10, "Press", 0, False)


def cases(env):
    window = env.keep(QWidget())
    # Several styled widgets alive, as in an application: with a single one Qt
    # rebuilds its style machinery on every sheet change.
    for i in range(4):
        env.keep(PressControl.PressControl(window, *ARGS))
    compiled = env.keep(PressControl.PressControl(window, *ARGS))
    plain = env.keep(PlainPressControl(window, *ARGS))
    bare = env.keep(PlainPressControl(window, *ARGS))
    sizes = iter(range(10**9))

    def bare_set_font_size():
        # The toolkit calls the write must make: font, sheet and border rules.
        size = 12 + next(sizes) % 6
        font = QFont("Arial", size)
        font.setBold(False)
        font.setItalic(False)
        font.setUnderline(False)
        bare.setStyleSheet("")
        bare.setFont(font)
        bare.setStyleSheet(f"background-color: #20324a;color: white;font-size: {size}px;")
        bare.setStyleSheet(bare.styleSheet() + "border: 2px solid #ffcc00;border-top-left-radius: 4px;"
                           "border-top-right-radius: 4px;border-bottom-left-radius: 4px;"
                           "border-bottom-right-radius: 4px;")

    yield ("PressControl.set_property(fontSize)",
           lambda: compiled.set_property("textFont/fontSize", 12 + next(sizes) % 6),
           lambda: plain.set_property("textFont/fontSize", 12 + next(sizes) % 6),
           bare_set_font_size)
    yield ("PressControl.get_property",
           lambda: compiled.get_property("border/radius/enabled"),
           lambda: plain.get_property("border/radius/enabled"),
           None)

    def construct(cls):
        def make():
            button = cls(window, *ARGS)
            button.setParent(None)
        return make

    class BareButton(QPushButton):
        """Only the library and toolkit calls a construction must make, in a subclass as the others are."""
        def __init__(self, parent, *args):
            QPushButton.__init__(self, parent)
            utils.color_to_rgba("#ffcc00")
            utils.color_to_rgba("white")
            utils.color_to_rgba("#20324a")
            self.setGeometry(10, 10, 120, 40)
            self.setText("Press")
            font = QFont("Arial", 14)
            font.setBold(False)
            font.setItalic(False)
            font.setUnderline(False)
            self.setFont(font)
            self.setStyleSheet("background-color: #20324a;color: white;font-size: 14px;")
            self.setStyleSheet(self.styleSheet() + "border: 2px solid #ffcc00;border-top-left-radius: 4px;"
                               "border-top-right-radius: 4px;border-bottom-left-radius: 4px;"
                               "border-bottom-right-radius: 4px;")
            self.setStyleSheet(self.styleSheet() + "text-align: center;")
            self.setAttribute(Qt.WA_TranslucentBackground, True)

    yield ("PressControl()", construct(PressControl.PressControl), construct(PlainPressControl),
           construct(BareButton))
