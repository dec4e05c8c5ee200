"""Fuzz rows of the window holder and the Tk containers."""

import copy

from fuzz_rows import Op, Row

SCREEN_NAMES = ["title", "width", "height", "backColor", "id", "other"]


def screen_snapshot(screen):
    return copy.deepcopy(screen.properties)


def screen_restore(env, screen, tree):
    for key, value in tree.items():
        try:
            screen.set_property(key, value)
        except Exception:
            pass


def screen_check(env, screen):
    screen.set_property("title", "usable")
    assert screen.get_property("title") == "usable"
    assert env.qt_main_window().windowTitle() == "usable"
    screen.set_property("width", 300)
    assert env.qt_main_window().width() == 300


def screen_dispose(env, screen):
    screen.deleteLater()


# Attributes a Tk container has as a toolkit widget: the host's set_property may
# replace them (it sets any attribute), and the widget then breaks by design.
TK_OWN = {"tk", "master", "_w", "widgetName", "children", "_name", "_tclCommands", "_last_child_ids",
          "set_property", "get_property", "process_set_property", "display"}


def tk_by_design(op, args):
    if op != "set_property" or not args or not isinstance(args[0][1], str):
        return False
    import tkinter
    attribute = args[0][1].split("/")[0]
    return attribute in TK_OWN or attribute in dir(tkinter.Frame) or attribute.startswith("__")


def _surrogates(text):
    return any(0xD800 <= ord(c) <= 0xDFFF for c in text)


def _repr_safe(recipe):
    kind = recipe[0]
    if kind == "raising":
        return recipe[1] not in ("__repr__", "all")
    if kind == "bigint":
        return recipe[1] < 4300
    if kind in ("list", "tuple"):
        return all(_repr_safe(r) for r in recipe[1])
    if kind == "dict":
        return all(_repr_safe(r) for _, r in recipe[1])
    return True


def _tcl_convertible(recipe):
    """Whether _tkinter turns an item of a list into a Tcl word without an error."""
    kind = recipe[0]
    if kind == "selflist":
        return False
    if kind == "text" or (kind == "pool" and isinstance(recipe[1], str)):
        return not _surrogates(recipe[1])
    if kind == "big":
        return not _surrogates(recipe[1])
    if kind == "raising":
        return recipe[1] not in ("__str__", "__repr__", "all")
    if kind == "bigint":
        return recipe[1] < 4300
    if kind in ("list", "tuple"):
        return all(_tcl_convertible(r) for r in recipe[1])
    if kind == "dict":
        return _repr_safe(recipe)
    return True


def tk_crashes(recipe):
    """Values _tkinter itself dies on (a segmentation fault in plain Python too): a list or tuple
    holding, at any depth, an item it fails to convert (a text with a lone surrogate, an object
    whose str() raises, a list holding itself)."""
    kind = recipe[0]
    if kind == "selflist":
        return True
    if kind in ("list", "tuple"):
        return not _tcl_convertible(recipe)
    if kind == "dict":
        return any(tk_crashes(r) for _, r in recipe[1])
    return False


def tk_snapshot(names):
    def snapshot(container):
        return {name: copy.deepcopy(getattr(container, name)) for name in names}
    return snapshot


def tk_restore(env, container, values):
    for name, value in values.items():
        try:
            container.set_property(name, value)
        except Exception:
            pass


def tk_check(env, container):
    container.set_property("width", 150)
    assert container.get_property("width") == 150
    assert int(container.cget("width")) == 150
    container.display()


def tk_ops(names):
    pools = {"property_name": names}
    return [
        Op("set_property", args=lambda env, c: [("property_name", "width"), ("value", 150)], pools=pools),
        Op("get_property", args=lambda env, c: [("property_name", "width")], pools=pools),
        Op("process_set_property",
           args=lambda env, c: [("property_name", "width"), ("value", 150), ("sub_property", None)],
           pools={"property_name": names, "sub_property": [None, "color"]}),
        Op("display"),
    ]


ZONE_ATTRS = ["id", "back_color", "width", "height", "type", "pos_x", "pos_y", "text", "zIndex", "rowCol",
              "border", "image", "textFont", "chartOptions"]
ZONE_NAMES = ZONE_ATTRS + ["col", "row", "border/color", "image/name", "textFont/size", "other"]
ARRANGER_ATTRS = ["id", "layout_type", "width", "height", "backColor", "posX", "posY", "rowCol"]
ARRANGER_NAMES = ARRANGER_ATTRS + ["back_color", "pos_x", "pos_y", "other"]

ROWS = [
    Row(module="WindowModule", cls="Screen",
        ctor_args=lambda env: [("parent", env.qt_main_window()), ("id", "home"), ("title", "Home"),
                               ("width", 640), ("height", 480), ("back_color", "#336699"),
                               ("on_load_callback", None)],
        ops=[
            Op("set_property", args=lambda env, s: [("property_name", "title"), ("value", "Hi")],
               pools={"property_name": SCREEN_NAMES}),
            Op("get_property", args=lambda env, s: [("property_name", "title")],
               pools={"property_name": SCREEN_NAMES}),
            Op("process_set_property", args=lambda env, s: [("property_name", "title"), ("value", "Hi")],
               pools={"property_name": SCREEN_NAMES}),
        ],
        check=screen_check, snapshot=screen_snapshot, restore=screen_restore, dispose=screen_dispose),
    Row(module="ZoneControl",
        ctor_args=lambda env: [("frame", env.tk_frame()), ("id", "z1"), ("back_color", "#336699"), ("width", 200),
                               ("height", 100), ("type", "panel"), ("pos_x", 10), ("pos_y", 20),
                               ("text", "caption"), ("z_index", 3), ("rowCol", None)],
        ops=tk_ops(ZONE_NAMES), check=tk_check, snapshot=tk_snapshot(ZONE_ATTRS), restore=tk_restore,
        by_design=tk_by_design, toolkit_faults=tk_crashes),
    Row(module="ArrangerControl",
        ctor_args=lambda env: [("root", env.tk_frame()), ("layout_type", "grid"), ("back_color", "blue"),
                               ("width", 120), ("height", 80), ("pos_x", 30), ("pos_y", 40), ("rowCol", None)],
        ops=tk_ops(ARRANGER_NAMES), check=tk_check, snapshot=tk_snapshot(ARRANGER_ATTRS), restore=tk_restore,
        by_design=tk_by_design, toolkit_faults=tk_crashes),
]
