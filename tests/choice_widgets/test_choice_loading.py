"""Loading the three modules: their imports in order, TickControl's write to the shared
utility module, refused packages, and a clean exit with groups alive."""

import json

import pytest

IMPORTS = {
    "TickControl": [
        ["tessal.shared", ["utils"]],
        ["PyQt5.QtWidgets", ["QCheckBox"]],
        ["PyQt5.QtGui", ["QColor", "QFont"]],
        ["PyQt5.QtCore", ["Qt"]],
        ["os", []],
    ],
    "OptionControl": [
        ["tessal.shared", ["utils"]],
        ["PyQt5.QtWidgets", ["QRadioButton", "QButtonGroup"]],
        ["PyQt5.QtGui", ["QColor", "QFont"]],
        ["PyQt5.QtCore", ["Qt", "pyqtSignal", "QObject"]],
    ],
    "SwitchControl": [
        ["tkinter", []],
        ["tessal.shared", ["utils"]],
        ["PyQt5.QtWidgets", ["QPushButton", "QWidget"]],
        ["PyQt5.QtGui", ["QColor", "QFont"]],
        ["PyQt5.QtCore", ["Qt", "pyqtSignal"]],
    ],
}

# Records the module body's imports and the resources folder at each one, then loads it.
LOADER = """
import builtins, json, sys
import tessal.shared.utils as shared
ORDER = []
real_import = builtins.__import__
NAME = {name!r}
REFUSE = {refuse!r}

def recording_import(name, globals=None, locals=None, fromlist=(), level=0):
    if globals and globals.get("__name__") == NAME:
        ORDER.append([name, list(fromlist or ()), shared.RESOURCES_DIR])
        if [name, list(fromlist or ())] == REFUSE:
            raise ImportError("refused by the test")
    return real_import(name, globals, locals, fromlist, level)

shared.RESOURCES_DIR = "before"
builtins.__import__ = recording_import
try:
    module = __import__(NAME)
    result = "loaded:" + getattr(module, NAME).__name__
except ImportError:
    result = "refused"
builtins.__import__ = real_import
after = shared.RESOURCES_DIR
shared.RESOURCES_DIR = "changed later"
if result != "refused":
    __import__(NAME)
print(json.dumps({{"order": ORDER, "result": result, "after": after, "again": shared.RESOURCES_DIR}}))
"""


def load(python, name, refuse=None):
    run = python(LOADER.format(name=name, refuse=refuse))
    assert run.returncode == 0, run.stderr
    return json.loads(run.stdout.splitlines()[-1])


@pytest.mark.parametrize("name", IMPORTS)
def test_imports_in_order_then_the_class(python, name):
    outcome = load(python, name)
    assert [entry[:2] for entry in outcome["order"]] == IMPORTS[name]
    assert outcome["result"] == f"loaded:{name}"
    # only the check box writes the shared resources folder, once, after its imports
    assert all(entry[2] == "before" for entry in outcome["order"])
    assert outcome["after"] == ("resources" if name == "TickControl" else "before")
    assert outcome["again"] == "changed later"


@pytest.mark.parametrize("name, step", [(n, i) for n in IMPORTS for i in range(len(IMPORTS[n]))])
def test_a_refused_import_fails_the_load(python, name, step):
    outcome = load(python, name, refuse=IMPORTS[name][step])
    assert outcome["result"] == "refused"
    assert len(outcome["order"]) == step + 1
    assert outcome["after"] == "before"


def test_exit_is_clean_with_groups_and_widgets_alive(python):
    run = python("""
        from PyQt5.QtWidgets import QApplication, QWidget
        import OptionControl, SwitchControl, TickControl
        app = QApplication([])
        windows = [QWidget(), QWidget()]
        kept = []
        for i, window in enumerate(windows):
            for group in (1, "1"):
                kept.append(OptionControl.OptionControl(window, i, "o", "white", "black", 0, 0, 50, 20, "",
                                                        True, "Arial", "", 10, False, False, False, group))
            kept.append(TickControl.TickControl(window, i, "t", "white", "black", 0, 0, 50, 20, "Checked",
                                                True, "Arial", "", 10, False, False, False))
            kept.append(SwitchControl.SwitchControl(window, i, "red", "blue", "Arial", True, "white", "grey",
                                                    "green", 60, 30, "t", 0, 0, 1))
        windows[0].deleteLater()
        app.processEvents()
        print(len(OptionControl.RadioButtonGroupManager._groups), "groups")
    """)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == "2 groups"
