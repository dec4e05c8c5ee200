"""OptionControl and the process-wide RadioButtonGroupManager: group ids, regrouping,
exclusive groups across windows, property paths."""

import gc
import weakref

import pytest
from PyQt5.QtCore import Qt
from PyQt5.QtWidgets import QButtonGroup, QRadioButton

import OptionControl
from choice_support import OPTION_ARGS, colour_rule, described
from support import DeletesWidget, deleted_text

RULE = colour_rule("#223344", "yellow", 11)


def click(qtbot, button):
    button.show()
    qtbot.mouseClick(button, Qt.LeftButton, pos=button.rect().center())


# ---- Registry ------------------------------------------------------------------

def test_registry_get_group_makes_one_exclusive_parentless_group_per_id(registry):
    group = registry.get_group(4)
    assert isinstance(group, QButtonGroup)
    assert group.exclusive() and group.parent() is None
    assert registry.get_group(group_id=4) is group
    assert list(registry._groups) == [4]


@pytest.mark.parametrize("first, second, same", [
    (1, 1.0, True),
    (1, True, True),
    (1, "1", False),
    (0, "", False),
    ((1, 2), (1, 2), True),
])
def test_registry_ids_match_as_dictionary_keys(registry, first, second, same):
    assert (registry.get_group(first) is registry.get_group(second)) is same


def test_registry_none_is_an_ordinary_key(registry):
    group = registry.get_group(None)
    assert registry._groups == {None: group}


def test_enforce_single_check_on_unknown_id_changes_nothing(registry, make_option):
    button = make_option(radioGroupId=None, checked=True)
    assert registry.enforce_single_check("never", button) is None
    assert registry._groups == {}
    assert button.isChecked()


def test_registry_is_a_plain_class_of_class_methods():
    manager = OptionControl.RadioButtonGroupManager
    assert manager.__bases__ == (object,)
    assert manager.get_group.__self__ is manager
    assert manager.get_group.__doc__ == "Get or create a radio button group by ID."
    assert manager.enforce_single_check.__doc__ == "Ensure only the specified button is checked in the group."
    with pytest.raises(TypeError):
        manager.get_group()
    with pytest.raises(TypeError):
        manager.enforce_single_check(1)


def test_enforce_single_check_with_an_outsider(registry, make_option, windows):
    # Qt refuses to uncheck the checked member of an exclusive group: it stays checked.
    members = [make_option(radioGroupId=2, win=w) for w in windows]
    members[1].setCheckState(True)
    outsider = make_option(radioGroupId=None)
    registry.enforce_single_check(2, outsider)
    assert [m.isChecked() for m in members] == [False, True]


def test_emptied_group_stays_in_the_registry(registry, make_option):
    button = make_option(radioGroupId="g")
    group = registry._groups["g"]
    button.setGroupId(None)
    assert group.buttons() == []
    assert registry.get_group("g") is group


# ---- Construction ---------------------------------------------------------------

def test_construction_builds_tree_attributes_and_widget(make_option, parent, registry):
    button = make_option()
    assert isinstance(button, QRadioButton) and button.parent() is parent
    assert list(button.properties) == ["id", "width", "height", "backColor", "posX", "posY", "checkState",
                                       "checked", "image", "background", "bgImageName", "textFont", "text",
                                       "foreColor", "radioGroupId"]
    assert button.properties["textFont"] == {"bold": False, "italic": True, "underline": False, "fontSize": 11,
                                             "fontFamily": "DejaVu Sans", "textAlign": "MiddleLeft"}
    assert (button.id, button.checked, button.check_state, button.text_font, button.pos_x, button.pos_y,
            button.text_value, button.button_group) == ("r1", False, "anything", "DejaVu Sans", 7, 8, "Option", None)
    assert button.text() == "Option"
    assert button.geometry().getRect() == (7, 8, 120, 28)
    assert button.styleSheet() == RULE
    assert described(button.font()) == ("DejaVu Sans", 11, False, True, False)
    assert registry._groups == {}


def test_same_id_in_two_windows_is_one_exclusive_group(make_option, windows, registry):
    first = make_option(win=windows[0], radioGroupId=1, checked=True)
    second = make_option(win=windows[1], radioGroupId=1.0, checked=True)
    assert (first.isChecked(), second.isChecked()) == (False, True)
    assert first.get_property("checked") is True and second.get_property("checked") is True
    assert first.button_group is second.button_group is registry._groups[1]
    other = make_option(win=windows[1], radioGroupId="1", checked=True)
    assert other.button_group is not first.button_group
    assert second.isChecked() and other.isChecked()


def test_click_checks_one_member_across_windows_and_writes_no_tree(make_option, windows, qtbot):
    members = [make_option(win=w, radioGroupId=0, checked=c) for w, c in zip(windows, (True, False))]
    click(qtbot, members[1])
    assert [m.isChecked() for m in members] == [False, True]
    assert [m.get_property("checked") for m in members] == [True, False]
    click(qtbot, members[1])          # a click does not uncheck the checked member
    assert [m.isChecked() for m in members] == [False, True]


def test_click_runs_enforce_single_check(make_option, windows, qtbot, monkeypatch, registry):
    calls = []
    monkeypatch.setattr(registry, "enforce_single_check", classmethod(lambda cls, g, b: calls.append((g, b))))
    member = make_option(radioGroupId=9)
    loner = make_option(win=windows[1], radioGroupId=None)
    click(qtbot, member)
    click(qtbot, loner)
    assert calls == [(9, member)]


def test_ungrouped_buttons_keep_qt_own_rules(make_option, qtbot):
    first = make_option(checked=True)
    second = make_option()
    click(qtbot, second)               # auto-exclusive siblings of one parent
    assert (first.isChecked(), second.isChecked()) == (False, True)


# ---- Regrouping ------------------------------------------------------------------

def test_checked_member_moves_to_another_group(make_option, windows, registry):
    old_mate = make_option(radioGroupId=3)
    mover = make_option(radioGroupId=3, checked=True)
    new_mate = make_option(win=windows[1], radioGroupId=5, checked=True)
    mover.set_property("radioGroupId", 5)
    assert mover.get_property("radioGroupId") == 5
    assert mover.button_group is registry._groups[5]
    assert mover not in registry._groups[3].buttons() and 3 in registry._groups
    assert (mover.isChecked(), new_mate.isChecked(), old_mate.isChecked()) == (True, False, False)


def test_leaving_for_none_and_joining_again(make_option, registry, qtbot, monkeypatch):
    button = make_option(radioGroupId=3)
    old = button.button_group
    button.set_property("radioGroupId", None)
    assert button.get_property("radioGroupId") is None
    assert button.button_group is old and button not in old.buttons()
    calls = []
    monkeypatch.setattr(registry, "enforce_single_check", classmethod(lambda cls, g, b: calls.append(g)))
    click(qtbot, button)
    assert calls == []
    button.setGroupId(7)
    assert button.button_group is registry._groups[7] and button in registry._groups[7].buttons()


@pytest.mark.parametrize("bad", [[1], {"a": 1}, (1, [2])])
def test_unhashable_group_id_is_refused_before_anything_changes(make_option, registry, bad):
    button = make_option(radioGroupId=3, checked=True)
    group = button.button_group
    for attempt in (lambda: button.setGroupId(bad), lambda: button.set_property("radioGroupId", bad)):
        with pytest.raises(TypeError, match="unhashable type"):
            attempt()
        assert button.get_property("radioGroupId") == 3
        assert button in group.buttons() and button.button_group is group
        assert list(registry._groups) == [3]


def test_unhashable_group_id_at_construction_leaves_no_widget(make_option, parent):
    with pytest.raises(TypeError, match="unhashable type"):
        make_option(radioGroupId=[1])
    assert not [c for c in parent.children() if isinstance(c, OptionControl.OptionControl)]


# ---- Checking and other paths ---------------------------------------------------------

def test_checked_path_on_ungrouped_and_grouped_buttons(make_option, windows, registry, monkeypatch):
    loner = make_option()
    loner.set_property("checked", True)
    assert loner.isChecked() and loner.get_property("checked") is True
    first = make_option(win=windows[1], radioGroupId="g", checked=True)
    second = make_option(win=windows[1], radioGroupId="g")
    calls = []
    real = registry.enforce_single_check
    monkeypatch.setattr(registry, "enforce_single_check",
                        classmethod(lambda cls, g, b: (calls.append((g, b)), real(g, b))))
    second.set_property("checked", True)
    assert calls == [("g", second)]
    assert (first.isChecked(), second.isChecked()) == (False, True)
    second.setCheckState(False)
    assert calls == [("g", second)]


def test_set_check_state_with_a_value_qt_refuses(make_option):
    with pytest.raises(TypeError, match="setChecked"):
        make_option().setCheckState("yes")


@pytest.mark.parametrize("path, value, check", [
    ("text", 7, lambda b: b.text() == "7" and b.get_property("text") == 7),
    ("width", 150, lambda b: b.size().width() == 150),
    ("posY", 40, lambda b: b.pos().x() == 7 and b.pos().y() == 40),
    ("checkState", "x", lambda b: not b.isChecked() and b.get_property("checkState") == "x"),
    ("zIndex", 3, lambda b: b.get_property("zIndex") == 3 and b.styleSheet() == RULE),
    ("textFont/fontSize", 20, lambda b: b.font().pointSize() == 20
     and b.styleSheet() == colour_rule("#223344", "yellow", 20)),
    ("foreColor", "red", lambda b: b.styleSheet() == colour_rule("#223344", "red", 11)),
])
def test_set_property_paths(make_option, path, value, check):
    button = make_option()
    button.setStyleSheet("border: 2px solid red;")
    assert button.set_property(path, value) is None
    assert check(button)


def test_walk_through_plain_value_stores_nothing(make_option):
    button = make_option()
    button.setStyleSheet("border: 2px solid red;")
    with pytest.raises(TypeError):
        button.set_property("text/x", 1)
    assert button.styleSheet() == "border: 2px solid red;"
    with pytest.raises(KeyError, match="Property 'textFont/nope' not found in properties."):
        button.get_property("textFont/nope")


def test_methods_and_docs():
    cls = OptionControl.OptionControl
    own = [n for n in vars(cls) if not n.startswith("__") or n == "__init__"]
    assert own == ["__init__", "setGroupId", "setCheckState", "handle_checked", "update_text", "create_font",
                   "update_style", "update_styles", "set_property", "get_property"]
    assert cls.setGroupId.__doc__ == "Assign this button to a specific group."
    assert cls.handle_checked.__doc__ == "Handle group-wide behavior when clicked."
    assert cls.update_styles.__doc__ is None


def test_argument_errors(parent):
    args = dict(OPTION_ARGS)
    del args["radioGroupId"]
    with pytest.raises(TypeError, match="radioGroupId"):
        OptionControl.OptionControl(parent, **args)


def test_click_slot_takes_the_flag_so_a_real_error_is_reported(make_option, qtbot, monkeypatch):
    # The registry refuses an unhashable id the host put straight into the tree.
    hooked = []
    monkeypatch.setattr("sys.excepthook", lambda kind, value, trace: hooked.append(value))
    button = make_option(radioGroupId=None)
    button.properties["radioGroupId"] = []
    click(qtbot, button)
    assert [type(e) for e in hooked] == [TypeError] and "unhashable" in str(hooked[0])
    assert button.isChecked()


CLICKS = []


class Own(OptionControl.OptionControl):
    def handle_checked(self, *args):
        CLICKS.append(("own", args))


class Early(OptionControl.OptionControl):
    """Has its own handle_checked on the instance before the connection is made."""

    def __init__(self, *args, **kwargs):
        self.handle_checked = lambda *args: CLICKS.append(("early", args))
        super().__init__(*args, **kwargs)


def replace_on_instance(button, monkeypatch):
    button.handle_checked = lambda *args: CLICKS.append(("later", args))


def replace_on_class(button, monkeypatch):
    monkeypatch.setattr(type(button), "handle_checked", lambda self, *args: CLICKS.append(("patched", args)))


@pytest.mark.parametrize("cls, later, called", [
    (OptionControl.OptionControl, replace_on_instance, [("built-in", 9)]),
    (OptionControl.OptionControl, replace_on_class, [("built-in", 9)]),
    (Own, None, [("own", ())]),
    (Own, replace_on_instance, [("own", ())]),
    (Own, replace_on_class, [("own", ())]),
    (Early, replace_on_instance, [("early", ())]),
])
def test_click_runs_the_handle_checked_the_button_connected(parent, registry, qtbot, monkeypatch, cls, later,
                                                             called):
    CLICKS.clear()
    monkeypatch.setattr(registry, "enforce_single_check",
                        classmethod(lambda _, group_id, button: CLICKS.append(("built-in", group_id))))
    button = cls(parent, **{**OPTION_ARGS, "radioGroupId": 9})
    if later:
        later(button, monkeypatch)
    click(qtbot, button)
    assert CLICKS == called


def test_error_of_an_overriding_slot_is_reported(parent, registry, qtbot, monkeypatch):
    hooked = []
    monkeypatch.setattr("sys.excepthook", lambda kind, value, trace: hooked.append(value))

    class Fails(OptionControl.OptionControl):
        def handle_checked(self):
            raise ValueError("host slot")

    click(qtbot, Fails(parent, **OPTION_ARGS))
    assert [str(e) for e in hooked] == ["host slot"]


@pytest.mark.parametrize("cls", [OptionControl.OptionControl, Own])
def test_the_connection_does_not_keep_the_button_alive(registry, cls):
    button = cls(None, **OPTION_ARGS)
    alive = weakref.ref(button)
    del button
    gc.collect()
    assert alive() is None


@pytest.mark.parametrize("path", ["backColor", "foreColor"])
def test_a_value_deleting_the_button_gives_the_binding_error(make_option, path):
    button = make_option()
    with pytest.raises(RuntimeError) as caught:
        button.set_property(path, DeletesWidget(button))
    assert str(caught.value) == deleted_text(button)
