"""Example host application: loads the component modules by name and drives them.

Run through `make demo`. With a display it stays open until its windows are
closed; with --screenshots DIR it shows everything briefly, saves screenshots
of the Qt and Tk windows into DIR and exits.
"""

import argparse
import os
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path[:0] = [str(ROOT / "build" / "modules"), str(ROOT / "sim")]

import tkinter  # noqa: E402

from PyQt5.QtCore import QTimer  # noqa: E402
from PyQt5.QtWidgets import QApplication, QMainWindow  # noqa: E402

import ArrangerControl  # noqa: E402
import WindowModule  # noqa: E402
import ZoneControl  # noqa: E402


def caption(parent, text, bg):
    tkinter.Label(parent, text=text, bg=bg, fg="white", font=("DejaVu Sans", 11, "bold")).place(x=8, y=6)


def windows_demo(qt_window, tk_root):
    """The window holder on the Qt side; panels and layout containers on the Tk side."""
    loaded = []
    screen = WindowModule.Screen(qt_window, "home", "Demo: Qt screen", 640, 480, "#20324a",
                                 on_load_callback=lambda: loaded.append("home"))
    screen.set_property("title", "Demo: Qt screen (loaded %s)" % ", ".join(loaded))

    tk_root.title("Demo: Tk containers")
    tk_root.geometry("720x480+760+100")
    tk_root.configure(bg="#dddddd")
    zone = ZoneControl.ZoneControl(tk_root, "zone", "rgba(46, 139, 87, 1.0)", 320, 180, "panel", 10, 10,
                                   "Placed panel", 1)
    caption(zone, "ZoneControl placed at (10, 10), 320x180", "#2e8b57")
    arranger = ArrangerControl.ArrangerControl(tk_root, "free", "#1e5aa0", 360, 180, 350, 10)
    caption(arranger, "ArrangerControl placed at (350, 10)", "#1e5aa0")
    arranger.set_property("back_color", "steelblue")

    grid_host = tkinter.Frame(tk_root, bg="#bbbbbb")
    grid_host.place(x=10, y=210, width=700, height=260)
    cells = [("navy", [0, 0]), ("crimson", [1, 0]), ("darkgreen", [0, 1]), ("purple", [1, 1])]
    for colour, cell in cells:
        box = ArrangerControl.ArrangerControl(grid_host, "grid", colour, 330, 110, 0, 0, cell)
        caption(box, f"ArrangerControl in cell {cell}", box.cget("bg"))
    return [screen, zone, arranger]


def screenshot(widget_id, path):
    subprocess.run(["import", "-window", str(widget_id), str(path)], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--screenshots", type=Path, help="save screenshots here and exit")
    args = parser.parse_args()

    app = QApplication(sys.argv)
    qt_window = QMainWindow()
    tk_root = tkinter.Tk()
    keep = windows_demo(qt_window, tk_root)  # noqa: F841 (the host keeps its objects)

    qt_window.show()
    tk_alive = [True]
    tk_root.protocol("WM_DELETE_WINDOW", lambda: (tk_alive.__setitem__(0, False), tk_root.destroy()))

    def pump_tk():
        if tk_alive[0]:
            tk_root.update()

    pump = QTimer()
    pump.timeout.connect(pump_tk)
    pump.start(20)

    if args.screenshots:
        args.screenshots.mkdir(parents=True, exist_ok=True)

        def shoot():
            tk_root.update()
            app.processEvents()
            qt_window.grab().save(str(args.screenshots / "qt_screen.png"))
            screenshot(tk_root.winfo_id(), args.screenshots / "tk_containers.png")
            screenshot("root", args.screenshots / "desktop.png")
            print("screenshots in", args.screenshots)
            app.quit()

        QTimer.singleShot(1500, shoot)
    app.exec_()


if __name__ == "__main__":
    os.environ.setdefault("QT_QPA_PLATFORM", "xcb")
    main()
