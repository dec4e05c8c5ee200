"""Fuzz rows of the list box, the numeric field and the progress bar."""

import copy

from fuzz_rows import Op, Row

FONT = [("text_font", "DejaVu Sans"), ("text_size", 12), ("is_text_bold", False), ("is_text_italic", True),
        ("is_text_underline", False)]
BORDER = [("border_size", 2), ("border_color", "red"), ("border_enabled", True), ("bl", 1), ("br", 2), ("tl", 3),
          ("tr", 4), ("border_radius_enabled", True)]

LIST_ARGS = [("id", "l1"), ("width", 200), ("height", 150), ("pos_x", 5), ("pos_y", 6), ("back_color", "#112233"),
             ("fore_color", "white"), ("text_items", ["alpha", "beta", "alpha"]), ("type", "list"), ("zIndex", 1),
             *BORDER, ("text_font", "DejaVu Sans"), ("text_font_align", "MiddleLeft"), ("text_size", 12),
             ("is_text_bold", False), ("is_text_italic", True), ("is_text_underline", False), ("rowCol", None)]

SPIN_ARGS = [("id", "s1"), ("back_color", "#ffffff"), ("fore_color", "black"), ("pos_x", 5), ("pos_y", 6),
             ("width", 90), ("height", 30), ("text_font", "DejaVu Sans"), ("text_font_align", "MiddleRight"),
             ("text_size", 12), ("is_text_bold", True), ("is_text_italic", False), ("is_text_underline", False),
             ("value", 20), ("maximum", 100), ("minimum", 0), ("step", 1), ("rowCol", None)]

GAUGE_ARGS = [("id", "g1"), ("back_color", "#222222"), ("fore_color", "lime"), ("text_font", "DejaVu Sans"),
              ("value", 50), ("minimum", 0), ("maximum", 100), ("width", 200), ("height", 20), ("type", "bar"),
              ("pos_x", 5), ("pos_y", 6), ("step", 1), ("zIndex", 0), *BORDER, ("rowCol", None)]

COMMON_PATHS = ["id", "width", "height", "backColor", "foreColor", "posX", "posY", "border", "border/borderEnabled",
                "border/borderSize", "border/borderColor", "border/radius", "border/radius/enabled",
                "border/radius/topLeft", "textFont", "textFont/fontSize", "textFont/fontFamily", "textFont/bold",
                "textFont/textAlign", "other", "other/new/key", ""]
LIST_PATHS = COMMON_PATHS + ["text_items", "itemSelected"]
VALUE_PATHS = COMMON_PATHS + ["value", "maximum", "minimum", "step"]
TEXTS = ["alpha", "beta", "gamma", "", " alpha "]
ALIGNMENTS = ["TopLeft", "MiddleCenter", "BottomRight", "Middle", "Left"]


# ---- what escapes from a toolkit callback ----------------------------------------------
# An exception that leaves a Qt slot ends the process (PyQt's own rule while sys.excepthook is
# the interpreter's): the harness reports it as a crash at the call. One that leaves a Tk
# callback is only printed by tkinter: it is recorded here, and the check names it.

CALLBACK_ERRORS = []


def record_callback_errors(env):
    import tkinter

    def tk_hook(self, kind, value, tb):
        CALLBACK_ERRORS.append(f"Tk callback: {kind.__name__}: {value}")
    tkinter.Tk.report_callback_exception = tk_hook


def no_callback_errors():
    errors, CALLBACK_ERRORS[:] = list(CALLBACK_ERRORS), []
    assert not errors, errors[0]


def _quiet(value):
    pass


def qt_dispose(env, widget):
    widget.setParent(None)
    widget.deleteLater()


def snapshot(widget):
    return copy.deepcopy(widget.properties)


def _same(a, b):
    """Equal and of the same types all the way down (False == -0.0, but a font cannot be bold -0.0)."""
    if type(a) is not type(b):
        return False
    try:
        if isinstance(a, dict):
            return list(a) == list(b) and all(_same(a[k], b[k]) for k in a)
        if isinstance(a, (list, tuple)):
            return len(a) == len(b) and all(_same(x, y) for x, y in zip(a, b))
        return bool(a == b)
    except Exception:
        return False


def restore(env, widget, tree):
    # A refused value stays stored by design; the host stores the usable ones back (only those
    # changed: each store rebuilds the widget's style).
    current = widget.properties
    for key, value in tree.items():
        if isinstance(current, dict) and key in current and _same(current[key], value):
            continue
        try:
            widget.set_property(key, copy.deepcopy(value))
        except Exception:
            pass


# ---- host code that deletes the widget in use ---------------------------------------
# A host's own code run inside a call (a text's strip, an entry's __eq__, a value's
# __format__, an item iterator) may delete the widget the call works on: the call must then
# raise the binding's RuntimeError, never touch the freed widget. The values below do that
# to the widget whose operation is being called (the argument functions of the rows note
# it); they are module-level classes, so the harness can log and replay them.

IN_USE = []


def in_use(widget, args):
    IN_USE[:] = [widget]
    return args


def delete_in_use():
    from PyQt5 import sip
    for widget in IN_USE:
        if not sip.isdeleted(widget):
            sip.delete(widget)
    IN_USE.clear()


def deleted(widget):
    from PyQt5 import sip
    return sip.isdeleted(widget)


class DeletesWidget:
    """Acts as `value`, after deleting the widget in use from its __eq__, __format__ or __str__."""

    def __init__(self, value):
        self.value = value

    def __eq__(self, other):
        delete_in_use()
        return self.value == other

    __hash__ = object.__hash__

    def __format__(self, spec):
        delete_in_use()
        return format(self.value, spec)

    def __str__(self):
        return self.__format__("")

    def __repr__(self):
        return f"<{self.value!r}, deleting the widget in use>"


class DeletingText(str):
    """A row text whose strip() and == delete the widget in use."""

    def strip(self, *chars):
        delete_in_use()
        return str(self).strip(*chars)

    def __eq__(self, other):
        delete_in_use()
        return str.__eq__(self, other)

    __hash__ = str.__hash__

    def __repr__(self):
        return f"<{str(self)!r}, deleting the widget in use>"


class DeletingRows:
    """Constructor rows: one text, then the list box under construction is deleted, then another."""

    parent = None

    def __iter__(self):
        yield "alpha"
        from ItemRosterControl import ItemRosterControl
        sip_delete_last([c for c in DeletingRows.parent.children() if isinstance(c, ItemRosterControl)])
        yield "beta"

    def __repr__(self):
        return "<rows deleting the list box being filled>"


def sip_delete_last(widgets):
    from PyQt5 import sip
    if widgets and not sip.isdeleted(widgets[-1]):
        sip.delete(widgets[-1])


def plain_sheet(widget):
    from PyQt5.QtWidgets import QWidget
    return QWidget.styleSheet(widget)


def plain_width(widget):
    # The constructor's `width` attribute hides the method.
    from PyQt5.QtWidgets import QWidget
    return QWidget.width(widget)


# ---- list box -----------------------------------------------------------------------

def list_check(env, roster):
    if deleted(roster):         # by the host's own code: nothing left to use
        return
    roster.update_items(["one", " two ", "", 3])
    assert [roster.item(i).text() for i in range(roster.count())] == ["one", "two"]
    assert roster.properties["text_items"] == ["one", "two"]
    roster.add_item("three")
    roster.select_item(2)
    assert roster.get_property("itemSelected") == "three"
    seen = []
    roster.itemSelected.connect(seen.append)
    roster.select_item_by_name("two")
    assert seen == ["two"]
    roster.update_item(None, "deux")
    roster.remove_item("one")
    assert roster.properties["text_items"] == ["deux", "three"]
    roster.set_property("textFont/fontSize", 14)
    assert "font-size: 14px;" in plain_sheet(roster)
    roster.set_property("width", 150)
    assert plain_width(roster) == 150


class ListRow(Row):
    """The list box's row: its constructor also meets row texts that delete the box being filled."""

    def op(self, name):
        if name == "__init__":
            return Op("__init__", kind="ctor", pools={"text_items": [DeletingRows()]}, xfail=self.ctor_xfail)
        return super().op(name)


def list_parent(env):
    DeletingRows.parent = env.qt_parent()
    return DeletingRows.parent


def list_row():
    item_op = lambda name, pool: Op(name, args=lambda env, r: in_use(r, [("item", "beta")]), pools={"item": pool})
    return ListRow(
        module="ItemRosterControl",
        ctor_args=lambda env: [("frame", list_parent(env))] + LIST_ARGS,
        ops=[
            Op("select_item", args=lambda env, r: [("index", 1)], pools={"index": [0, 1, 2, 3, -1, True]}),
            Op("select_item_by_name", args=lambda env, r: [("item_name", "beta")], pools={"item_name": TEXTS}),
            item_op("add_item", TEXTS),
            item_op("remove_item", TEXTS + [DeletingText("alpha")]),
            Op("remove_selected_item"),
            Op("update_item", args=lambda env, r: in_use(r, [("old_text", "beta"), ("new_text", "gamma")]),
               pools={"old_text": [None, "alpha", "beta", "missing", DeletingText("beta")],
                      "new_text": [None, "gamma"]}),
            Op("update_items", args=lambda env, r: in_use(r, [("items", ["x", "y"])]),
               pools={"items": [["x", " y ", ""], [], ["alpha", "alpha"], ["x", DeletingText(" y "), "z"]]}),
            Op("emit_item_selected", args=lambda env, r: [("item", r.item(0))]),
            Op("set_property", args=lambda env, r: [("property_name", "width"), ("value", 120)],
               pools={"property_name": LIST_PATHS}),
            Op("get_property", args=lambda env, r: [("property_name", "width")],
               pools={"property_name": LIST_PATHS}),
            Op("create_font"), Op("update_style"), Op("update_border"), Op("update_styles"),
        ],
        check=list_check, snapshot=snapshot, restore=restore, dispose=qt_dispose)


# ---- numeric field ------------------------------------------------------------------

def spin_check(env, spin):
    spin.set_range(0, 100)
    seen = []
    spin.on_value_changed(seen.append)
    spin.set_value(42)
    assert spin.value() == 42 and spin.properties["value"] == 42
    assert 42 in seen
    spin.set_property("value", 7)
    assert spin.value() == 7 and spin.get_property("value") == 7
    spin.set_property("textFont/fontSize", 14)
    assert "font-size: 14px;" in plain_sheet(spin)
    spin.update_alignment("MiddleCenter")
    spin.set_property("width", 120)
    assert plain_width(spin) == 120


def spin_restore(env, spin, tree):
    # Hostile callables connected by on_value_changed stay connected by design.
    try:
        spin.valueChanged.disconnect()
    except TypeError:
        pass
    spin.setRange(0, 100)
    restore(env, spin, tree)


def spin_row():
    return Row(
        module="SpinFieldControl",
        ctor_args=lambda env: [("win", env.qt_parent())] + SPIN_ARGS,
        ops=[
            Op("set_value", args=lambda env, s: [("value", 30)], pools={"value": [0, 50, 100, 101, -1, 2.5]}),
            Op("set_range", args=lambda env, s: [("min_value", 0), ("max_value", 100)],
               pools={"min_value": [0, -5, 200], "max_value": [0, 100, -5]}),
            Op("on_value_changed", args=lambda env, s: [("callback", _quiet)]),
            Op("handle_value_change", args=lambda env, s: [("callback", _quiet), ("new_value", 20)],
               pools={"new_value": [0, 20, 101]}),
            Op("get_alignment", args=lambda env, s: [("alignment", "TopLeft")], pools={"alignment": ALIGNMENTS}),
            Op("update_alignment", args=lambda env, s: [("alignment", "TopLeft")], pools={"alignment": ALIGNMENTS}),
            Op("set_property", args=lambda env, s: [("property_name", "value"), ("value", 30)],
               pools={"property_name": VALUE_PATHS}),
            Op("get_property", args=lambda env, s: [("property_name", "value")],
               pools={"property_name": VALUE_PATHS}),
            Op("create_font"), Op("update_style"), Op("update_styles"),
        ],
        check=spin_check, snapshot=snapshot, restore=spin_restore, dispose=qt_dispose)


# ---- progress bar ---------------------------------------------------------------------

def gauge_check(env, gauge):
    gauge.set_range(0, 100)
    done = []
    gauge.progressCompleted.connect(lambda: done.append(1))
    gauge.set_progress(0)
    gauge.set_progress(100)
    assert gauge.value() == 100 and done == [1]
    gauge.set_property("value", 40)
    assert gauge.value() == 40 and gauge.get_property("value") == 40
    gauge.set_property("foreColor", "blue")
    assert "background-color: blue;" in plain_sheet(gauge)
    gauge.set_property("width", 150)
    assert plain_width(gauge) == 150


def gauge_restore(env, gauge, tree):
    gauge.setRange(0, 100)
    restore(env, gauge, tree)


def gauge_row():
    return Row(
        module="GaugeControl",
        ctor_args=lambda env: [("frame", env.qt_parent())] + GAUGE_ARGS,
        ops=[
            Op("set_progress", args=lambda env, g: [("value", 30)], pools={"value": [0, 100, 101, -1, 2.5]}),
            Op("set_range", args=lambda env, g: [("min_value", 0), ("max_value", 100)],
               pools={"min_value": [0, -5, 200], "max_value": [0, 100, -5]}),
            Op("check_complete", args=lambda env, g: [("value", 100)], pools={"value": [0, 100]}),
            Op("set_property", args=lambda env, g: [("property_name", "value"), ("value", 30)],
               pools={"property_name": VALUE_PATHS}),
            Op("get_property", args=lambda env, g: [("property_name", "value")],
               pools={"property_name": VALUE_PATHS}),
            Op("update_style"), Op("update_border"), Op("update_styles"),
        ],
        check=gauge_check, snapshot=snapshot, restore=gauge_restore, dispose=qt_dispose)


ROWS = [list_row(), spin_row(), gauge_row()]
