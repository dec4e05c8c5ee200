"""Window holder on the Qt side; panels and layout containers on the Tk side."""

import tkinter

from PyQt5.QtWidgets import QLabel

import ArrangerControl
import WindowModule
import ZoneControl


def caption(parent, text, bg):
    tkinter.Label(parent, text=text, bg=bg, fg="white", font=("DejaVu Sans", 10, "bold")).place(x=8, y=6)


def build(ctx):
    qt_window, tk_root = ctx.qt_window, ctx.tk_root
    loaded = []
    screen = WindowModule.Screen(qt_window, "home", "Demo: Qt screen", 640, 480, "#20324a",
                                 on_load_callback=lambda: loaded.append("home"))
    screen.set_property("title", "Demo: Qt screen (loaded %s)" % ", ".join(loaded))
    # no window manager draws a title bar under Xvfb: say what the window was given
    geometry = qt_window.geometry()
    status = QLabel(f"Screen '{screen.get_property('id')}': title \"{qt_window.windowTitle()}\", "
                    f"{geometry.width()}x{geometry.height()} at ({geometry.x()}, {geometry.y()}), "
                    f"{qt_window.styleSheet()}", qt_window.centralWidget())
    status.setStyleSheet("color: #dddddd; font-size: 11px;")
    status.setGeometry(8, 456, 624, 20)

    tk_root.title("Demo: Tk containers")
    tk_root.geometry("720x480+760+100")
    tk_root.configure(bg="#dddddd")
    zone = ZoneControl.ZoneControl(tk_root, "zone", "rgba(46, 139, 87, 1.0)", 320, 180, "panel", 10, 10,
                                   "Placed panel", 1)
    caption(zone, "ZoneControl at (10, 10), 320x180", "#2e8b57")
    arranger = ArrangerControl.ArrangerControl(tk_root, "free", "#1e5aa0", 360, 180, 350, 10)
    arranger.set_property("back_color", "steelblue")
    caption(arranger, "ArrangerControl at (350, 10), now steelblue", arranger.cget("bg"))

    grid_host = tkinter.Frame(tk_root, bg="#bbbbbb")
    grid_host.place(x=10, y=210, width=700, height=260)
    cells = [("navy", [0, 0]), ("crimson", [1, 0]), ("darkgreen", [0, 1]), ("purple", [1, 1])]
    for colour, cell in cells:
        box = ArrangerControl.ArrangerControl(grid_host, "grid", colour, 330, 110, 0, 0, cell)
        caption(box, f"ArrangerControl in cell {cell}", box.cget("bg"))
    return [screen, zone, arranger]
