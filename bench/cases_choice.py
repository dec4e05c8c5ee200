"""The choice widgets: property writes of the check box, the radio button and the switch."""

import OptionControl
import SwitchControl
import TickControl
from peers.OptionControl import OptionControl as PlainOptionControl
from peers.SwitchControl import SwitchControl as PlainSwitchControl
from peers.TickControl import TickControl as PlainTickControl
from PyQt5.QtGui import QFont
from PyQt5.QtWidgets import QWidget

TICK = ("t1", "Tick", "#20324a", "white", 10, 10, 140, 30, "Checked", True, "Arial", "MiddleLeft", 14,
        False, False, False)
OPTION = ("r1", "Option", "#20324a", "white", 10, 50, 140, 30, "", False, "Arial", "MiddleLeft", 14,
          False, False, False, None)
SWITCH = ("s1", "#9e9e9e", "black", "Arial", False, "white", "#eeeeee", "#43a047", 60, 30, "switch", 10, 90, 1)


def bare_font_write(widget, sizes):
    # The toolkit calls the write must make: clear the sheet, the font, the colour rule.
    def write():
        size = 12 + next(sizes) % 6
        font = QFont("Arial", size)
        font.setBold(False)
        font.setItalic(False)
        font.setUnderline(False)
        widget.setStyleSheet("")
        widget.setFont(font)
        widget.setStyleSheet(f"background-color: #20324a;color: white;font-size: {size}px;")
    return write


def cases(env):
    window = env.keep(QWidget())
    sizes = iter(range(10**9))
    # Several styled widgets alive, as in an application: with a single one Qt
    # rebuilds its style machinery on every sheet change.
    for i in range(4):
        env.keep(TickControl.TickControl(window, *TICK))
        env.keep(OptionControl.OptionControl(window, *OPTION))
        env.keep(SwitchControl.SwitchControl(window, *SWITCH))

    for name, compiled_cls, plain_cls, args in (("TickControl", TickControl.TickControl, PlainTickControl, TICK),
                                                ("OptionControl", OptionControl.OptionControl, PlainOptionControl,
                                                 OPTION)):
        compiled = env.keep(compiled_cls(window, *args))
        plain = env.keep(plain_cls(window, *args))
        bare = env.keep(plain_cls(window, *args))
        yield (f"{name}.set_property(fontSize)",
               lambda c=compiled: c.set_property("textFont/fontSize", 12 + next(sizes) % 6),
               lambda p=plain: p.set_property("textFont/fontSize", 12 + next(sizes) % 6),
               bare_font_write(bare, sizes))

    compiled = env.keep(SwitchControl.SwitchControl(window, *SWITCH))
    plain = env.keep(PlainSwitchControl(window, *SWITCH))
    bare = env.keep(PlainSwitchControl(window, *SWITCH))
    colours = ("#9e9e9e", "#8d8d8d", "#7c7c7c")

    def bare_back_color():
        # The off track and knob sheets. The plain class clears the track's sheet
        # first, which only makes Qt drop and rebuild the track's and knob's style.
        colour = colours[next(sizes) % 3]
        bare.setStyleSheet(f"""
                QPushButton {{
                    background-color: {colour}; 
                    padding: 5px;
                    width: 60px;
                    height: 30px;
                    border: 0;
                }}
            """)  # noqa: W291
        bare.slider.setStyleSheet("""
                background-color: #eeeeee;
                border: 0;
            """)

    yield ("SwitchControl.set_property(backColor)",
           lambda: compiled.set_property("backColor", colours[next(sizes) % 3]),
           lambda: plain.set_property("backColor", colours[next(sizes) % 3]),
           bare_back_color)
    yield ("SwitchControl.toggle",
           lambda: compiled.toggle(),
           lambda: plain.toggle(),
           None)
