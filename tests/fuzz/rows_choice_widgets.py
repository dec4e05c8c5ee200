"""Fuzz rows of the Qt choice widgets: the check box, the radio button with its group registry, the switch.

Each row also has Qt's own `click`: after a hostile call of another operation it
runs the widget's slots with what that call left behind (an error escaping a
slot aborts the process).
"""

from fuzz_rows import Op, Row
from rows_list_widgets import DeletesWidget, deleted, in_use
from rows_text_widgets import ClassRow, qt_dispose, tree_restore, tree_snapshot

COMMON = [("pos_x", 5), ("pos_y", 6), ("width", 140), ("height", 30)]
FONT = [("text_font", "DejaVu Sans"), ("text_font_align", "MiddleLeft"), ("text_size", 12), ("is_text_bold", True),
        ("is_text_italic", False), ("is_text_underline", True)]

TICK_ARGS = [("id", "t1"), ("text_value", "Remember me"), ("back_color", "#112233"), ("fore_color", "white")] + \
    COMMON + [("check_state", "Checked"), ("checked", True)] + FONT

GROUP = "fuzz-group"
OPTION_ARGS = [("id", "r1"), ("text_value", "Option"), ("back_color", "#223344"), ("fore_color", "yellow")] + \
    COMMON + [("check_state", "anything"), ("checked", True)] + FONT + [("radioGroupId", GROUP)]

SWITCH_ARGS = [
    ("id", "s1"), ("back_color", "#ff0000"), ("fore_color", "blue"), ("text_font", "Arial"), ("checked", False),
    ("togglerBackColorOn", "white"), ("togglerBackColorOff", "#cccccc"), ("backColorTwo", "green"), ("width", 60),
    ("height", 30), ("type", "switch"), ("pos_x", 10), ("pos_y", 20), ("zIndex", 3), ("rowCol", None),
]

BUTTON_PATHS = ["id", "width", "height", "backColor", "foreColor", "posX", "posY", "text", "checked", "checkState",
                "image", "image/enabled", "textFont", "textFont/fontSize", "textFont/fontFamily", "textFont/bold",
                "textFont/textAlign", "other/new/key", ""]
STATES = ["Checked", "unchecked", "INDETERMINATE", "other"]


def shared_ops(paths, first=("text", "Hi")):
    # A value whose own code deletes the widget goes with every path.
    pools = {"property_name": paths, "value": [DeletesWidget(first[1])]}
    return [
        Op("set_property", args=lambda env, w: in_use(w, [("property_name", first[0]), ("value", first[1])]),
           pools=pools),
        Op("get_property", args=lambda env, w: [("property_name", first[0])], pools={"property_name": paths}),
        Op("update_styles"), Op("update_style"), Op("click"),
    ]


def font_ops():
    return [Op("update_text", args=lambda env, w: [("text", "Hi")]), Op("create_font")]


# ---- TickControl ------------------------------------------------------------------

def tick_check(env, box):
    if deleted(box):            # by the host's own code: nothing left to use
        return
    from PyQt5.QtCore import Qt
    from PyQt5.QtWidgets import QCheckBox
    box.set_property("checked", True)
    box.set_property("checkState", "Checked")
    assert box.checkState() == Qt.Checked
    box.click()
    assert box.get_property("checked") is False and box.get_property("checkState") == "Unchecked"
    box.set_property("text", "usable")
    assert QCheckBox.text(box) == "usable"
    box.set_property("textFont/fontSize", 14)
    assert "font-size: 14px;" in box.styleSheet()


# ---- OptionControl and RadioButtonGroupManager ----------------------------------------

def option_check(env, button):
    if deleted(button):
        return
    from PyQt5.QtWidgets import QRadioButton
    button.setGroupId(GROUP)
    button.set_property("checked", True)
    assert button.isChecked() and button.get_property("radioGroupId") == GROUP
    other = env.once("other_option", lambda: make_other_option(env))
    other.setGroupId(GROUP)
    other.click()
    assert other.isChecked() and not button.isChecked()
    button.click()
    assert button.isChecked() and not other.isChecked()
    button.set_property("text", "usable")
    assert QRadioButton.text(button) == "usable"
    button.set_property("textFont/fontSize", 14)
    assert "font-size: 14px;" in button.styleSheet()


def make_other_option(env):
    import OptionControl
    args = dict(OPTION_ARGS)
    args.update(id="r2", checked=False)
    return OptionControl.OptionControl(env.qt_parent(), *args.values())


def option_ops():
    groups = {"group_id": [GROUP, None, "other-group"]}
    return shared_ops(BUTTON_PATHS + ["radioGroupId"]) + font_ops() + [
        Op("setGroupId", args=lambda env, w: [("group_id", GROUP)], pools=groups),
        Op("setCheckState", args=lambda env, w: [("checked", True)]),
        Op("handle_checked"),
    ]


def manager_button(env):
    return env.once("manager_button", lambda: make_other_option(env))


def manager_check(env, manager):
    group = manager.get_group(GROUP)
    assert group is manager.get_group(GROUP) and group.exclusive()
    button = manager_button(env)
    button.setGroupId(GROUP)
    button.setChecked(True)
    manager.enforce_single_check(GROUP, button)
    assert button.isChecked()


# ---- SwitchControl -------------------------------------------------------------------

SWITCH_PATHS = ["id", "width", "height", "backColor", "backColorTwo", "togglerBackColorOn", "togglerBackColorOff",
                "posX", "posY", "checked", "border", "image", "textFont", "textFont/size", "other/new/key", ""]


def switch_check(env, switch):
    if deleted(switch):
        return
    switch.set_property("checked", True)
    assert switch.get_property("checked") is True
    assert "background-color: green;" in switch.styleSheet()
    switch.click()
    assert switch.get_property("checked") is False
    assert switch.slider.x() == 5
    switch.set_property("width", 80)
    assert switch.get_property("width") == 80


def switch_ops():
    return shared_ops(SWITCH_PATHS, first=("checked", True)) + [
        Op("toggle", args=lambda env, w: in_use(w, [("toggle", None)]),
           pools={"toggle": [None, True, False, DeletesWidget(True)]}),
    ]


ROWS = [
    Row(module="TickControl",
        ctor_args=lambda env: [("win", env.qt_parent())] + TICK_ARGS,
        ops=shared_ops(BUTTON_PATHS) + font_ops() + [
            Op("set_checkbox_state", args=lambda env, w: [("value", "Checked")], pools={"value": STATES}),
            Op("on_state_changed", args=lambda env, w: [("state", 2)], pools={"state": [0, 1, 2]}),
        ],
        check=tick_check, snapshot=tree_snapshot, restore=tree_restore, dispose=qt_dispose),
    Row(module="OptionControl",
        ctor_args=lambda env: [("win", env.qt_parent())] + OPTION_ARGS,
        ops=option_ops(), check=option_check, snapshot=tree_snapshot, restore=tree_restore, dispose=qt_dispose),
    ClassRow(module="OptionControl", cls="RadioButtonGroupManager",
             ctor_args=lambda env: [],
             ops=[Op("get_group", args=lambda env, m: [("group_id", GROUP)], pools={"group_id": [GROUP, 1, None]}),
                  Op("enforce_single_check",
                     args=lambda env, m: [("group_id", GROUP), ("checked_button", manager_button(env))],
                     pools={"group_id": [GROUP, None]})],
             check=manager_check),
    Row(module="SwitchControl",
        ctor_args=lambda env: [("frame", env.qt_parent())] + SWITCH_ARGS,
        ops=switch_ops(), check=switch_check, snapshot=tree_snapshot, restore=tree_restore, dispose=qt_dispose),
]
