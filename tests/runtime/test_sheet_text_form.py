"""A value goes into a Qt widget's style sheet in its text form, str(value), never
format(value, ""): the two differ for a value whose __format__ differs from its
__str__, and before 3.11 for every IntEnum member ("Key.COLOUR" against "1")."""

import sys

import pytest

import support
from support import TEXT_FORM_IDS, TEXT_FORM_VALUES

QtWidgets = pytest.importorskip("PyQt5.QtWidgets")

sys.path[:0] = [str(support.ROOT / "tests" / d) for d in ("list_widgets", "button", "choice_widgets", "text_widgets")]

from button_support import ARGS as BUTTON_ARGS  # noqa: E402
from choice_support import SWITCH_ARGS, TICK_ARGS  # noqa: E402
from list_support import GAUGE_ARGS, LIST_ARGS, SPIN_ARGS  # noqa: E402
from text_support import ENTRY_ARGS, LABEL_ARGS  # noqa: E402


# widget -> (module, class, constructor arguments, property path, rule the value goes into)
WIDGETS = {
    "button": ("PressControl", "PressControl", BUTTON_ARGS, "backColor", "background-color: {};"),
    "button-border": ("PressControl", "PressControl", BUTTON_ARGS, "border/borderColor", "solid {};"),
    "label": ("CaptionControl", "CaptionControl", LABEL_ARGS, "backColor", "background-color: {};"),
    "label-z-index": ("CaptionControl", "CaptionControl", LABEL_ARGS, "zIndex", "z-index: {};"),
    "text-box": ("EntryControl", "EntryControl", ENTRY_ARGS, "backColor", "background-color: {};"),
    "check-box": ("TickControl", "TickControl", TICK_ARGS, "foreColor", "color: {};"),
    "switch": ("SwitchControl", "SwitchControl", SWITCH_ARGS, "backColor", "background-color: {};"),
    "list-box": ("ItemRosterControl", "ItemRosterControl", LIST_ARGS, "backColor", "background-color: {};"),
    "numeric-field": ("SpinFieldControl", "SpinFieldControl", SPIN_ARGS, "backColor", "background-color: {};"),
    "progress-bar": ("GaugeControl", "GaugeControl", GAUGE_ARGS, "border/borderColor", "solid {};"),
}


@pytest.mark.parametrize("value", TEXT_FORM_VALUES, ids=TEXT_FORM_IDS)
@pytest.mark.parametrize("widget", WIDGETS)
def test_a_value_enters_a_sheet_as_its_text_form(qapp, value, widget):
    module, cls, args, path, rule = WIDGETS[widget]
    parent = QtWidgets.QWidget()
    made = getattr(__import__(module), cls)(parent, **args)
    made.set_property(path, value)
    qapp.processEvents()    # the label writes its sheets from the event loop
    assert rule.format(str(value)) in made.styleSheet()
    parent.deleteLater()


class Colour(str):
    """A colour the colour helper takes, whose format() is not its text."""

    def __format__(self, spec):
        return "formatted"


def test_the_window_background_is_the_colours_text_form(qapp):
    import WindowModule
    main = QtWidgets.QMainWindow()
    WindowModule.Screen(main, "home", "Dashboard", 480, 200, Colour("#102030"))
    assert main.styleSheet() == "background-color: #102030;"
