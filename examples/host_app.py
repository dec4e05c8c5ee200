"""Example host application: loads the component modules by name and drives them.

Run through `make demo`. With a display it stays open until its windows are
closed; with --screenshots DIR it shows everything briefly, saves a screenshot
of each window into DIR and exits. The modules come from build/modules, or
from the folder TESSAL_MODULES names.

Each module in demos/ shows one group of components: its build(ctx) creates
them (ctx holds the Qt application, the Qt main window, the Tk root and the
screenshot folder) and returns the objects the host keeps; an optional
shoot(ctx) saves screenshots of windows of its own.
"""

import argparse
import importlib
import os
import subprocess
import sys
import types
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
# The built modules, or another build's (TESSAL_MODULES, as the tests take it).
MODULES = Path(os.environ.get("TESSAL_MODULES", ROOT / "build" / "modules"))
sys.path[:0] = [str(MODULES), str(ROOT / "sim"), str(HERE)]

import tkinter  # noqa: E402

from PyQt5.QtCore import QTimer  # noqa: E402
from PyQt5.QtWidgets import QApplication, QMainWindow, QWidget  # noqa: E402

DEMOS = ["windows_demo", "button_demo", "sensors_demo", "outputs_demo", "canvas_demo", "text_demo", "choice_demo",
         "list_demo", "media_demo"]


def screenshot(window_id, path):
    """Saves one X window (or "root", the whole screen) as a PNG."""
    subprocess.run(["import", "-window", str(window_id), str(path)], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--screenshots", type=Path, help="save screenshots here and exit")
    args = parser.parse_args()

    app = QApplication(sys.argv)
    qt_window = QMainWindow()
    qt_window.setCentralWidget(QWidget())
    tk_root = tkinter.Tk()
    ctx = types.SimpleNamespace(app=app, qt_window=qt_window, tk_root=tk_root, shots=args.screenshots,
                                screenshot=screenshot)

    demos = []
    for name in DEMOS:
        try:
            demo = importlib.import_module(f"demos.{name}")
        except ModuleNotFoundError as e:
            if e.name != f"demos.{name}":
                raise
            continue
        demo.kept = demo.build(ctx)     # the host keeps its objects
        demos.append(demo)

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
            tk_root.lift()   # the screen grab shows whatever lies on top
            tk_root.update()
            screenshot(tk_root.winfo_id(), args.screenshots / "tk_containers.png")
            # Each window is shot on its own: the demo's windows are more than
            # one screen holds side by side.
            for demo in demos:
                if hasattr(demo, "shoot"):
                    demo.shoot(ctx)
            print("screenshots in", args.screenshots)
            app.quit()

        QTimer.singleShot(2000, shoot)
    app.exec_()


if __name__ == "__main__":
    os.environ.setdefault("QT_QPA_PLATFORM", "xcb")
    main()
