"""The PressControl module: its load-time imports, the names it binds, and the class it defines."""

import json

import pytest
from PyQt5.QtWidgets import QPushButton

import PressControl
from button_support import ARGS

IMPORTS = [
    ["datetime", ["datetime"]],
    ["tkinter", []],
    ["tkinter", ["ttk"]],
    ["tkinter.font", ["Font"]],
    ["tkinter.font", ["ROMAN", "Font", "BOLD", "NORMAL", "ITALIC"]],
    ["tkcalendar", ["*"]],
    ["tkcolorpicker", ["askcolor"]],
    ["PyQt5.QtWidgets", ["QPushButton"]],
    ["PyQt5.QtGui", ["QColor", "QFont"]],
    ["PyQt5.QtCore", ["Qt"]],
    ["os", []],
    ["PIL", ["ImageTk", "Image", "ImageDraw", "ImageColor"]],
    ["tessal.shared.utils", ["calculate_coords"]],
    ["tessal.shared", ["utils"]],
]

# Records the module body's imports (those made with its globals), then loads it.
LOADER = """
import builtins, json, sys, types
ORDER = []
real_import = builtins.__import__

def recording_import(name, globals=None, locals=None, fromlist=(), level=0):
    if globals and globals.get("__name__") == "PressControl":
        ORDER.append([name, list(fromlist or ())])
        if [name, list(fromlist or ())] == REFUSE:
            raise ImportError("refused by the test")
    return real_import(name, globals, locals, fromlist, level)

REFUSE = None
{setup}
builtins.__import__ = recording_import
try:
    import PressControl
    result = "loaded:" + PressControl.PressControl.__name__
except ImportError as e:
    result = "refused"
builtins.__import__ = real_import
print(json.dumps({{"order": ORDER, "result": result, "left": "PressControl" in sys.modules}}))
"""


def load(python, setup=""):
    run = python(LOADER.format(setup=setup))
    assert run.returncode == 0, run.stderr
    return json.loads(run.stdout.splitlines()[-1])


def test_imports_run_in_order_then_the_class_is_defined(python):
    outcome = load(python)
    assert outcome == {"order": IMPORTS, "result": "loaded:PressControl", "left": True}


PRELOAD_ALL = "import datetime, tkinter.font, tkcalendar, tkcolorpicker, PyQt5.QtWidgets, PIL.ImageTk, " \
              "PIL.ImageDraw, PIL.ImageColor, tessal.shared.utils"


@pytest.mark.parametrize("setup, failing_step", [
    ("sys.modules['datetime'] = None", 0),
    ("sys.modules['tkinter'] = None", 1),
    ("sys.modules['tkinter.ttk'] = None", 2),
    ("sys.modules['tkinter.font'] = None", 3),
    # the second import of tkinter.font needs every one of its names
    ("import tkinter; sys.modules['tkinter.font'] = types.SimpleNamespace(Font=object)", 4),
    ("sys.modules['tkcalendar'] = None", 5),
    ("sys.modules['tkcolorpicker'] = None", 6),
    ("sys.modules['PyQt5.QtWidgets'] = None", 7),
    ("import PyQt5.QtWidgets; sys.modules['PyQt5.QtGui'] = None", 8),
    ("import PyQt5.QtWidgets; sys.modules['PyQt5.QtCore'] = None", 9),
    (PRELOAD_ALL + "; sys.modules['os'] = None", 10),
    ("sys.modules['PIL.ImageTk'] = None", 11),
    ("import tessal.shared; sys.modules['tessal.shared.utils'] = types.ModuleType('tessal.shared.utils')", 12),
    ("REFUSE = ['tessal.shared', ['utils']]", 13),
])
def test_a_missing_import_fails_the_load_where_it_stands(python, setup, failing_step):
    outcome = load(python, setup)
    assert outcome == {"order": IMPORTS[:failing_step + 1], "result": "refused", "left": False}


def test_module_binds_the_imported_names_and_the_class():
    import datetime
    import os
    import tkinter
    import tkinter.font
    import tkinter.ttk

    import PIL.ImageTk
    import tkcalendar
    from PyQt5 import QtCore, QtGui
    from tessal.shared import utils

    names = {n for n in vars(PressControl) if not n.startswith("__")}
    assert names == {"datetime", "tk", "ttk", "Font", "ROMAN", "BOLD", "NORMAL", "ITALIC", "askcolor",
                     "QPushButton", "QColor", "QFont", "Qt", "os", "ImageTk", "Image", "ImageDraw", "ImageColor",
                     "calculate_coords", "utils", "PressControl", "Calendar", "DateEntry", "calendar_",
                     "dateentry", "tooltip"}
    assert PressControl.datetime is datetime.datetime and PressControl.tk is tkinter
    assert PressControl.ttk is tkinter.ttk and PressControl.Font is tkinter.font.Font
    assert PressControl.Calendar is tkcalendar.Calendar and PressControl.os is os
    assert PressControl.ImageTk is PIL.ImageTk and PressControl.utils is utils
    assert PressControl.calculate_coords is utils.calculate_coords
    assert (PressControl.QFont, PressControl.Qt) == (QtGui.QFont, QtCore.Qt)


DOCS = {
    "__init__": None,
    "create_font": "Create and return a QFont object based on properties.",
    "update_style": "Apply the style based on properties.",
    "update_border": "Update the border styling dynamically based on properties.",
    "update_text": "Update the button's text.",
    "update_alignment": "Update the text alignment in the button based on the provided alignment setting.",
    "print_current_styles": "Print the current styles (CSS) applied to the button.",
    "print_properties": "Print the structured properties of the button.",
    "update_styles": None,
    "set_property": "Dynamically update a property and apply changes.",
    "set_image_visibility": "Toggle image visibility.",
    "set_image": "Set a new image for the button.",
    "get_property": "\n        Get a property value dynamically, supporting nested properties using '/' as a delimiter.\n"
                    "        E.g., 'border/radius/enabled' or 'border/enabled'.\n        ",
}


def test_class_defines_its_operations_in_order_with_their_texts():
    cls = PressControl.PressControl
    assert cls.__bases__ == (QPushButton,) and cls.__module__ == "PressControl"
    assert cls.__doc__ is None
    own = [n for n in vars(cls) if n not in ("__module__", "__doc__", "__qualname__", "__dict__", "__weakref__")]
    assert own == list(DOCS)
    assert {n: getattr(cls, n).__doc__ for n in DOCS} == DOCS


def test_no_signals_or_class_attributes_of_its_own():
    from PyQt5.QtCore import pyqtBoundSignal, pyqtSignal
    cls = PressControl.PressControl
    assert not [n for n, v in vars(cls).items() if isinstance(v, (pyqtSignal, pyqtBoundSignal))]
    assert not [n for n, v in vars(cls).items() if not n.startswith("__") and not callable(v)]


@pytest.mark.parametrize("method, args, kwargs", [
    ("set_property", ("text",), {}),
    ("set_property", ("text", 1, 2), {}),
    ("set_property", (), {"property_name": "text", "val": 1}),
    ("get_property", (), {}),
    ("update_text", (), {"txt": 1}),
    ("update_alignment", ("TopLeft", "x"), {}),
    ("print_properties", (1,), {}),
])
def test_method_argument_errors_are_the_interpreters(button, method, args, kwargs):
    params = {"set_property": "property_name, value", "get_property": "property_name", "update_text": "text",
              "update_alignment": "alignment", "print_properties": ""}[method]
    namespace = {}
    exec(f"def {method}(self, {params}): pass", namespace)
    reference = namespace[method]
    reference.__qualname__ = f"PressControl.{method}"
    with pytest.raises(TypeError) as expected:
        reference(button, *args, **kwargs)
    with pytest.raises(TypeError) as actual:
        getattr(button, method)(*args, **kwargs)
    assert str(actual.value) == str(expected.value)


def test_keyword_arguments_reach_the_operations(button):
    button.set_property(value="Bye", property_name="text")
    assert button.get_property(property_name="text") == "Bye"
    button.update_alignment(alignment="TopLeft")
    assert button.styleSheet().endswith("text-align: left;")


def test_a_subclass_overrides_the_operations_the_rebuild_calls(parent):
    class Plain(PressControl.PressControl):
        def update_border(self):
            self.setStyleSheet(self.styleSheet() + "border: 9px solid blue;")

    button = Plain(parent, **ARGS)
    assert button.styleSheet().endswith("font-size: 12px;border: 9px solid blue;text-align: center;")
    button.set_property("zIndex", 1)
    assert button.styleSheet().endswith("border: 9px solid blue;z-index: 1;")
