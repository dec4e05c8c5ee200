"""The three modules: load-time imports, names, classes, signatures and documentation texts."""

import inspect
import json

import pytest
from PyQt5.QtWidgets import QListWidget, QProgressBar, QSpinBox

import GaugeControl
import ItemRosterControl
import SpinFieldControl

QT_IMPORTS = [["PyQt5.QtGui", ["QColor", "QFont"]], ["PyQt5.QtCore", ["Qt", "pyqtSignal"]]]
IMPORTS = {
    "ItemRosterControl": [["tessal.shared", ["utils"]], ["PyQt5.QtWidgets", ["QListWidget"]], *QT_IMPORTS],
    "SpinFieldControl": [["tessal.shared", ["utils"]], ["PyQt5.QtWidgets", ["QSpinBox"]], *QT_IMPORTS],
    "GaugeControl": [["tessal.shared", ["utils"]], ["PyQt5.QtWidgets", ["QProgressBar"]], *QT_IMPORTS],
}

LOADER = """
import builtins, json, sys
ORDER = []
REFUSE = {refuse}
real_import = builtins.__import__

def recording_import(name, globals=None, locals=None, fromlist=(), level=0):
    if globals and globals.get("__name__") == "{module}":
        ORDER.append([name, list(fromlist or ())])
        if len(ORDER) - 1 == REFUSE:
            raise ImportError("refused by the test")
    return real_import(name, globals, locals, fromlist, level)

builtins.__import__ = recording_import
try:
    import {module}
    result = "loaded"
except ImportError:
    result = "refused"
builtins.__import__ = real_import
print(json.dumps({{"order": ORDER, "result": result, "left": "{module}" in sys.modules}}))
"""


def load(python, module, refuse=None):
    run = python(LOADER.format(module=module, refuse=refuse))
    assert run.returncode == 0, run.stderr
    return json.loads(run.stdout.splitlines()[-1])


@pytest.mark.parametrize("module", sorted(IMPORTS))
def test_imports_run_in_order_and_each_is_required(python, module):
    assert load(python, module) == {"order": IMPORTS[module], "result": "loaded", "left": True}
    for step in range(len(IMPORTS[module])):
        assert load(python, module, step) == {"order": IMPORTS[module][:step + 1], "result": "refused",
                                              "left": False}


@pytest.mark.parametrize("module, base", [(ItemRosterControl, QListWidget), (SpinFieldControl, QSpinBox),
                                          (GaugeControl, QProgressBar)])
def test_module_holds_its_imports_and_one_class(module, base):
    from PyQt5 import QtCore, QtGui
    from tessal.shared import utils
    names = {n for n in vars(module) if not n.startswith("__")}
    assert names == {"utils", base.__name__, "QColor", "QFont", "Qt", "pyqtSignal", module.__name__}
    cls = getattr(module, module.__name__)
    assert cls.__bases__ == (base,) and cls.__module__ == module.__name__
    assert module.utils is utils and module.Qt is QtCore.Qt and module.QFont is QtGui.QFont


OPERATIONS = {
    ItemRosterControl.ItemRosterControl: [
        "__init__", "emit_item_selected", "select_item", "select_item_by_name", "add_item", "remove_selected_item",
        "remove_item", "update_item", "create_font", "update_style", "update_border", "update_styles",
        "update_items", "set_property", "get_property"],
    SpinFieldControl.SpinFieldControl: [
        "__init__", "on_value_changed", "handle_value_change", "create_font", "update_style", "get_alignment",
        "update_alignment", "update_styles", "set_value", "set_range", "set_property", "get_property"],
    GaugeControl.GaugeControl: [
        "__init__", "check_complete", "update_style", "update_border", "update_styles", "set_progress",
        "set_range", "set_property", "get_property"],
}


SIGNALS = {ItemRosterControl.ItemRosterControl: ["itemSelected"], SpinFieldControl.SpinFieldControl: [],
           GaugeControl.GaugeControl: ["progressCompleted"]}


@pytest.mark.parametrize("cls", OPERATIONS, ids=lambda c: c.__name__)
def test_class_namespace_in_order(cls):
    assert list(vars(cls)) == ["__module__", *SIGNALS[cls], *OPERATIONS[cls], "__doc__"]
    assert cls.__doc__ is None


def test_signatures():
    def params(f):
        return str(inspect.signature(f))
    roster, spin, gauge = ItemRosterControl.ItemRosterControl, SpinFieldControl.SpinFieldControl, \
        GaugeControl.GaugeControl
    assert params(roster.__init__) == (
        "(self, frame, id, width, height, pos_x, pos_y, back_color, fore_color, text_items, type, zIndex, "
        "border_size, border_color, border_enabled, bl, br, tl, tr, border_radius_enabled, text_font, "
        "text_font_align, text_size, is_text_bold, is_text_italic, is_text_underline, rowCol=None)")
    assert params(roster.update_item) == "(self, old_text=None, new_text=None)"
    assert params(spin.__init__) == (
        "(self, win, id, back_color, fore_color, pos_x, pos_y, width, height, text_font, text_font_align, "
        "text_size, is_text_bold, is_text_italic, is_text_underline, value, maximum, minimum, step, rowCol=None)")
    assert params(gauge.__init__) == (
        "(self, frame, id, back_color, fore_color, text_font, value, minimum, maximum, width, height, type, "
        "pos_x, pos_y, step, zIndex, border_size, border_color, border_enabled, bl, br, tl, tr, "
        "border_radius_enabled, rowCol=None)")
    assert params(spin.set_range) == params(gauge.set_range) == "(self, min_value, max_value)"


GET_PROPERTY_DOC = ("\n        Get a property value dynamically, supporting nested properties using '/' as a delimiter.\n"
                    "        E.g., 'border/radius/enabled' or 'border/enabled'.\n        ")


def test_gauge_documentation_texts():
    gauge = GaugeControl.GaugeControl
    assert {n: getattr(gauge, n).__doc__ for n in OPERATIONS[gauge]} == {
        "__init__": None,
        "check_complete": "Emit progress_complete signal if progress is at maximum.",
        "update_style": "Apply the style based on properties.",
        "update_border": "Update the border styling dynamically based on properties.",
        "update_styles": None,
        "set_progress": "Set the progress bar's value.",
        "set_range": "Set the range of the progress bar.",
        "set_property": "Dynamically update a property and apply changes.",
        "get_property": GET_PROPERTY_DOC,
    }


def test_shared_operations_carry_the_shared_texts():
    roster, spin = ItemRosterControl.ItemRosterControl, SpinFieldControl.SpinFieldControl
    for cls in (roster, spin):
        assert cls.create_font.__doc__ == "Create and return a QFont object based on properties."
        assert cls.update_style.__doc__ == "Apply the style based on properties."
        assert cls.get_property.__doc__ == GET_PROPERTY_DOC
    assert roster.update_border.__doc__ == "Update the border styling dynamically based on properties."
    assert spin.get_alignment.__doc__ == "Return alignment flags based on alignment type."
    assert spin.update_alignment.__doc__ == "Set the alignment of the text inside the label."
