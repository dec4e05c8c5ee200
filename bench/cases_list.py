"""The list box, the numeric up-down and the progress bar: property writes and filling the list."""

import GaugeControl
import ItemRosterControl
import SpinFieldControl
from peers.GaugeControl import GaugeControl as PlainGauge
from peers.ItemRosterControl import ItemRosterControl as PlainRoster
from peers.SpinFieldControl import SpinFieldControl as PlainSpin
from PyQt5.QtGui import QFont
from PyQt5.QtWidgets import QWidget

LIST_ARGS = ("l1", 200, 300, 10, 10, "#20324a", "white", None, "list", 0, 2, "#ffcc00", True, 4, 4, 4, 4, True,
             "Arial", "MiddleLeft", 12, False, False, False)
SPIN_ARGS = ("s1", "#ffffff", "black", 10, 10, 90, 30, "Arial", "MiddleRight", 12, False, False, False, 20, 100, 0,
             1)
GAUGE_ARGS = ("g1", "#222222", "lime", "Arial", 50, 0, 100, 200, 20, "bar", 10, 10, 1, 0, 2, "red", True, 4, 4,
              4, 4, True)
ITEMS = [f"item {i}" for i in range(1000)]
BORDER = ("border: 2px solid {};border-top-left-radius: 4px;border-top-right-radius: 4px;"
          "border-bottom-left-radius: 4px;border-bottom-right-radius: 4px;")


def trio(env, window, compiled_cls, plain_cls, args):
    # Several styled widgets alive: with a single one Qt rebuilds its style machinery on every change.
    for _ in range(4):
        env.keep(compiled_cls(window, *args))
    return [env.keep(cls(window, *args)) for cls in (compiled_cls, plain_cls, plain_cls)]


def font(size):
    f = QFont("Arial", size)
    f.setBold(False)
    f.setItalic(False)
    f.setUnderline(False)
    return f


def cases(env):
    window = env.keep(QWidget())
    window.resize(800, 600)
    sizes = iter(range(10**9))
    compiled, plain, bare = trio(env, window, ItemRosterControl.ItemRosterControl, PlainRoster, LIST_ARGS)
    compiled_spin, plain_spin, bare_spin = trio(env, window, SpinFieldControl.SpinFieldControl, PlainSpin, SPIN_ARGS)
    compiled_bar, plain_bar, bare_bar = trio(env, window, GaugeControl.GaugeControl, PlainGauge, GAUGE_ARGS)
    # Shown, as in an application: a sheet change then restyles the widget at once.
    window.show()
    env.qapp.processEvents()

    def next_size():
        return 12 + next(sizes) % 6

    # List box: font size (font, block sheet, border block).

    def bare_list_font_size():
        size = next_size()
        bare.setStyleSheet("")
        bare.setFont(font(size))
        bare.setStyleSheet(f"\n            QListWidget {{\n                background-color: rgba(32, 50, 74, 1.0);\n"
                           f"                color: rgba(255, 255, 255, 1.0);\n                font-size: {size}px;\n"
                           f"                padding: 5px;\n            }}            \n        ")
        bare.setStyleSheet(bare.styleSheet() + "QListWidget { " + BORDER.format("#ffcc00") + " } ")

    yield ("ItemRosterControl.set_property(fontSize)",
           lambda: compiled.set_property("textFont/fontSize", next_size()),
           lambda: plain.set_property("textFont/fontSize", next_size()),
           bare_list_font_size)

    def bare_fill():
        bare.clear()
        for text in ITEMS:
            bare.addItem(text)

    yield ("ItemRosterControl.update_items(1000)",
           lambda: compiled.update_items(ITEMS), lambda: plain.update_items(ITEMS), bare_fill)

    def add_each(box):
        def run():
            box.clear()
            box.properties["text_items"] = []
            for text in ITEMS:
                box.add_item(text)
        return run

    yield ("ItemRosterControl.add_item x1000", add_each(compiled), add_each(plain), bare_fill)

    # Numeric up-down: font size (font, sheet).

    def bare_spin_font_size():
        size = next_size()
        bare_spin.setStyleSheet("")
        bare_spin.setFont(font(size))
        bare_spin.setStyleSheet(
            f"\n            QSpinBox {{\n                background-color: #ffffff;\n                color: black;\n"
            f"                font-size: {size}px;\n                padding: 5px;\n                padding-right: 20px;\n"
            f"            }}\n            QSpinBox::up-button, QSpinBox::down-button {{\n                width: 20px;\n"
            f"                height: 20px;\n            }}\n            \n        ")

    yield ("SpinFieldControl.set_property(fontSize)",
           lambda: compiled_spin.set_property("textFont/fontSize", next_size()),
           lambda: plain_spin.set_property("textFont/fontSize", next_size()),
           bare_spin_font_size)

    # Progress bar: border colour (sheet, border block).
    colours = iter(range(10**9))

    def next_colour():
        return ("red", "blue", "green")[next(colours) % 3]

    def bare_bar_colour():
        colour = next_colour()
        bare_bar.setStyleSheet("")
        bare_bar.setStyleSheet("\n            QProgressBar {\n                background: #222222;\n            }\n"
                               "            QProgressBar::chunk {\n                background-color: lime;\n"
                               "            }\n        ")
        bare_bar.setStyleSheet(bare_bar.styleSheet() + "QProgressBar { " + BORDER.format(colour) + " } ")

    yield ("GaugeControl.set_property(borderColor)",
           lambda: compiled_bar.set_property("border/borderColor", next_colour()),
           lambda: plain_bar.set_property("border/borderColor", next_colour()),
           bare_bar_colour)
    yield ("GaugeControl.set_property(value)",
           lambda: compiled_bar.set_property("value", 40 + next(sizes) % 20),
           lambda: plain_bar.set_property("value", 40 + next(sizes) % 20),
           None)
