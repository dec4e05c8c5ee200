"""Loading the text-widget modules: the names each binds, and loads that fail on a missing package."""

import json

import pytest

import CalendarClockControl
import CaptionControl
import EntryControl

NAMESPACES = {
    CaptionControl: ["utils", "tk", "os", "ImageTk", "Image", "ROMAN", "Font", "BOLD", "NORMAL", "ITALIC", "QLabel",
                     "QColor", "QFont", "QMouseEvent", "Qt", "pyqtSignal", "QMetaObject", "Q_ARG", "rgba_to_hex",
                     "CaptionControl"],
    EntryControl: ["utils", "Font", "ROMAN", "BOLD", "NORMAL", "ITALIC", "tk", "QLineEdit", "QColor", "QFont", "Qt",
                   "EntryControl"],
    CalendarClockControl: ["utils", "QLineEdit", "QVBoxLayout", "QHBoxLayout", "QDialog", "QCalendarWidget",
                           "QTimeEdit", "QPushButton", "QWidget", "QColor", "QFont", "Qt", "QDateTime", "QDate",
                           "QTime", "pyqtSignal", "DateTimeDialog", "CalendarClockControl"],
}


@pytest.mark.parametrize("module", NAMESPACES, ids=lambda m: m.__name__)
def test_namespace_in_order(module):
    assert [n for n in vars(module) if not n.startswith("__")] == NAMESPACES[module]


MEMBERS = [
    (CaptionControl.CaptionControl, "QLabel",
     ["__init__", "mousePressEvent", "mouseReleaseEvent", "clicked", "create_font", "update_style", "update_text",
      "get_alignment", "update_alignment", "update_styles", "set_property", "set_image_visibility", "set_image",
      "get_property"]),
    (EntryControl.EntryControl, "QLineEdit",
     ["__init__", "update_text", "create_font", "update_style", "update_border", "get_alignment", "update_alignment",
      "set_password_mode", "update_styles", "set_property", "get_property", "get_text"]),
    (CalendarClockControl.CalendarClockControl, "QLineEdit",
     ["datetimeChanged", "__init__", "open_date_time_dialog", "create_font", "update_style", "update_border",
      "get_alignment", "update_alignment", "update_styles", "set_property", "get_property"]),
    (CalendarClockControl.DateTimeDialog, "QDialog", ["__init__", "accept_selection"]),
]


@pytest.mark.parametrize("cls, base, members", MEMBERS, ids=lambda v: getattr(v, "__name__", None))
def test_class_members_in_order(cls, base, members):
    assert [n for n in vars(cls) if n not in ("__module__", "__doc__")] == members
    assert cls.__bases__[0].__name__ == base and len(cls.__bases__) == 1


# A package the module names but does not use still fails the load when missing.
REFUSED = """
import json, sys
sys.modules[{package!r}] = None
try:
    import {module}
    print(json.dumps("loaded"))
except ImportError:
    print(json.dumps(["refused", {module!r} in sys.modules]))
"""


@pytest.mark.parametrize("module, package", [
    ("CaptionControl", "PIL"), ("CaptionControl", "tkinter"), ("EntryControl", "tkinter.font"),
    ("CalendarClockControl", "tessal.shared"),
])
def test_missing_package_fails_the_load(python, module, package):
    run = python(REFUSED.format(module=module, package=package))
    assert run.returncode == 0, run.stderr
    assert json.loads(run.stdout.splitlines()[-1]) == ["refused", False]


def test_all_three_load_without_a_display_and_print_nothing(python):
    run = python("import CaptionControl, EntryControl, CalendarClockControl; print('ok')")
    assert run.returncode == 0, run.stderr
    assert run.stdout == "ok\n"
