"""Fuzz rows of the Tk canvas widgets: the track bar, the loading spinner (holder,
loaders, create_loader) and the colour swatch.

Every object gets a fresh container inside one parent frame; disposing an object
empties that parent and cancels every pending timer, so hostile constructions
that got half-way (a loader ticking without a place) do not pile up.

Timers and bindings are Tk callbacks: before the usable state is put back, the
row lets the Tk loop run a little (ticks and a press run with the hostile
state) and records what the callbacks raised; the check then requires every
such error to be an exception of the interpreter's or the toolkit's kind.
"""

import copy
import os
import random
import sys
import time
import types
from dataclasses import dataclass

from fuzz_rows import Op, Row

# ---- Rows under another name -------------------------------------------------------


@dataclass
class NamedRow(Row):
    """A row with its own name: one deliverable's second group (its loaders, a dialog,
    a method taking keyword options only)."""
    label: str = ""

    @property
    def name(self):
        return self.label or self.module


# ---- Containers and disposal ---------------------------------------------------------


def parent(env):
    import tkinter

    def make():
        frame = tkinter.Frame(env.tk_root, width=800, height=600)
        frame.place(x=0, y=0, width=800, height=600)
        return frame
    return env.once("canvas_parent", make)


def container(env):
    import tkinter
    return tkinter.Frame(parent(env), bg="#336699", width=300, height=200)


def cancel_timers(env):
    tk = env.tk_root.tk
    for timer in tk.splitlist(tk.call("after", "info")):
        try:
            tk.call("after", "cancel", timer)
        except Exception:
            pass


def dispose(env, obj):
    cancel_timers(env)
    keep = parent(env)
    for child in env.tk_root.winfo_children():
        if child is not keep:
            child.destroy()
    for child in keep.winfo_children():
        child.destroy()


# ---- Tk callbacks under hostile state ------------------------------------------------

CALLBACK_ERRORS = []

INTERNALS = ("Unable to cast", "pybind11", "C++", "Unable to convert", "incompatible function arguments",
             "Invoked with:", "std::", "basic_string", "Caught an unknown exception", "cast_error",
             "error_already_set", "__cxa", "py::", "rt::", "terminate called", "what():")


def record_callback_errors(env):
    """Tk reports a callback's exception to the root; it is kept for the check instead of printed."""
    import tkinter

    def report(self, kind, value, trace):
        CALLBACK_ERRORS.append((kind, value))
    tkinter.Tk.report_callback_exception = report


def pump(env, ms=4):
    """Runs the Tk loop for a few milliseconds: due timers, queued events and idle work
    are handled one at a time (a chain of zero-delay timers would keep update() busy for ever)."""
    import _tkinter
    tk = env.tk_root.tk
    end = time.monotonic() + ms / 1000
    while time.monotonic() < end:
        if not tk.dooneevent(_tkinter.ALL_EVENTS | _tkinter.DONT_WAIT):
            time.sleep(0.0005)


def mapped(env, widget):
    """Runs the loop until the widget is on screen (generous: other groups load the machine)."""
    end = time.monotonic() + 2
    while not widget.winfo_ismapped() and time.monotonic() < end:
        pump(env, 1)


def drawn(env, widget):
    """The widget on screen and drawn: update() handles the X server's events (a newly mapped
    window's expose, which schedules the drawing), the idle work (the drawing) and waits for
    the server to take every request, so an X error ends the process during this call, not
    a later one. Only for rows with no timers (update() would run a timer chain for ever)."""
    mapped(env, widget)
    env.tk_root.update()


def judge_callbacks():
    """Every error a Tk callback raised is one the interpreter or the toolkit would raise."""
    errors, CALLBACK_ERRORS[:] = CALLBACK_ERRORS[:], []
    for kind, value in errors:
        try:
            text = str(value)
        except BaseException:
            text = "<str() of it raised>"
        shown = f"{kind.__module__}.{kind.__qualname__}: {text[:300]!r}"
        assert issubclass(kind, Exception), f"a tick or callback raised {shown}, which is not an Exception"
        assert not issubclass(kind, SystemError), f"a tick or callback raised {shown} (an interpreter-level fault)"
        for marker in INTERNALS:
            assert marker not in text, f"a tick's or callback's error shows the binding's internals: {shown}"


def state_snapshot(obj):
    return {"dict": dict(obj.__dict__), "properties": copy.deepcopy(obj.__dict__.get("properties"))}


def state_restore(obj, snap):
    """The instance's attributes as they were after construction (the component keeps what it is given)."""
    for name in [n for n in obj.__dict__ if n not in snap["dict"]]:
        delattr(obj, name)
    for name, value in snap["dict"].items():
        setattr(obj, name, value)
    if snap["properties"] is not None:
        obj.properties = copy.deepcopy(snap["properties"])


# Attributes of a Tk widget the toolkit itself lives on: replacing them breaks the
# widget by design (and the row's own clean-up with it).
TK_OWN = {"tk", "master", "_w", "widgetName", "children", "_name", "_tclCommands", "_last_child_ids"}


def attribute_by_design(module, cls):
    """A host call whose harm is intended: replacing a toolkit attribute or a method, or
    (through the process step, "__" + name) one of the class's own attributes."""
    def by_design(op, args):
        if not args or not isinstance(args[0][1], str):
            return False
        import importlib
        import tkinter
        own = set(dir(getattr(importlib.import_module(module), cls))) | set(dir(tkinter.Canvas))
        name = args[0][1]
        if op == "__setattr__":
            return name in TK_OWN or (name.startswith("__") and name.endswith("__"))
        if op in ("set_property", "process_set_property"):
            return "__" + name.split("/")[0] in own
        return False
    return by_design


def tk_crashes(recipe):
    from rows_windows import tk_crashes as crashes
    return crashes(recipe)


# Methods a host substitutes that answer odd values (module functions: a logged call is pickled).
def answers_none(*args, **kwargs):
    return None


def answers_text(*args, **kwargs):
    return "12"


def answers_huge(*args, **kwargs):
    return 10 ** 400


def answers_nan(*args, **kwargs):
    return float("nan")


def answers_true(*args, **kwargs):
    return True


ODD_ANSWERS = [answers_none, answers_text, answers_huge, answers_nan, answers_true]


# ---- SliderControl --------------------------------------------------------------------

SLIDER_ATTRS = ["value", "minimum", "maximum", "step", "width", "height", "pointer_radius", "line_height",
                "pos_x", "pos_y", "rowCol", "zIndex", "type_", "thumb", "id", "properties",
                "coords", "calculate_thumb_x", "move_thumb", "set", "create_line", "create_oval", "winfo_y"]
SLIDER_NAMES = ["value", "type", "posX", "posY", "width", "height", "zIndex", "id", "other", "a/b", "value/x"]


def slider_args(env):
    return [("frame", container(env)), ("id", "s1"), ("back_color", "rgba(255, 0, 0, 1.0)"), ("fore_color", "blue"),
            ("text_font", "Arial"), ("width", 200), ("height", 30), ("type", "track"), ("pos_x", 10),
            ("pos_y", 20), ("minimum", 0), ("maximum", 100), ("step", 10), ("zIndex", 2), ("rowCol", None)]


def slider_snapshot(slider):
    return state_snapshot(slider)


def slider_restore(env, slider, snap):
    # The hostile state is drawn, as the Tk loop would draw it, and X's answers (an error
    # ends the process) come back before the call ends; a press and a drag run with it too.
    drawn(env, slider)
    try:
        slider.event_generate("<Button-1>", x=50, y=15)
        slider.event_generate("<B1-Motion>", x=120, y=15)
    except Exception:
        pass
    state_restore(slider, snap)
    slider.configure(width=200, height=30)
    lines = [item for item in slider.find_all() if slider.type(item) == "line"]
    slider.coords(lines[-1], 10, 15, 190, 15)            # the newest track, the one geometry changes redraw


def slider_check(env, slider):
    judge_callbacks()
    slider.set_property("value", 50)
    assert slider.get_property("value") == 50
    assert slider.coords(slider.thumb) == [90.0, 5.0, 110.0, 25.0], slider.coords(slider.thumb)
    mapped(env, slider)             # a press reaches a mapped window only
    slider.event_generate("<Button-1>", x=145, y=15)
    judge_callbacks()
    assert slider.value == 75.0, slider.value
    slider.set_property("width", 300)
    assert int(slider.cget("width")) == 300
    slider.update_progress(1000)
    assert slider.value == 100


def pointer_event(env, slider):
    return [("event", types.SimpleNamespace(x=60, y=15))]


# An X window's or pixmap's side is 15 bits (the X server refuses a wider pixmap); a canvas
# asks for a pixmap a little wider than itself.
X_SIDE = 2 ** 15 - 64


def tk_pixels(recipe):
    """The pixels Tk reads a plain number, or a text of one, as (huge ones as infinities); else None."""
    import math

    import fuzz_values as fv
    if recipe[0] not in ("bool", "int", "bigint", "float", "text", "big", "pool"):
        return None
    value = fv.build(recipe)
    if isinstance(value, bool) or not isinstance(value, (int, float, str)):
        return None
    try:
        return float(value)
    except OverflowError:
        return math.inf if value > 0 else -math.inf
    except ValueError:
        return None


def slider_oversize(record):
    """A width or height given to the slider that Tk holds as more pixels than X can draw: the
    canvas asks X for a pixmap that wide and X's error ends the process, in plain Tk too (on
    arm64 Tk saturates a huge number to INT_MAX; x86-64 wraps it to INT_MIN, no width at all).
    The constructor's sizes count, and a write of the attribute when set_property (which may
    apply the geometry) follows it."""
    steps = ([record["prelude"]] if record.get("prelude") else []) + [record]
    for i, step in enumerate(steps):
        args = dict(step["args"])
        if step["op"] == "__init__":
            sizes = [args.get("width"), args.get("height")]
        elif step["op"] == "set_property":
            sizes = [sized(args.get("property_name"), args.get("value"))]
        elif step["op"] == "__setattr__" and i + 1 < len(steps) and steps[i + 1]["op"] == "set_property":
            sizes = [sized(args.get("name"), args.get("value"))]
        else:
            continue
        if any(size is not None and (tk_pixels(size) or 0) >= X_SIDE for size in sizes):
            return True
    return False


def sized(name, value):
    """The value written, when the name (a text or pool recipe) is the width or the height; else None."""
    if name is None or name[0] not in ("text", "pool") or name[1] not in ("width", "height"):
        return None
    return value


def slider_drawn(env):
    """What a constructor call made is drawn within the call: update() maps it, draws it and waits
    for the X server's answers (a slider that got placed, whole or half-made)."""
    env.tk_root.update()


SLIDER_OPS = [
    Op("draw_track_and_thumb", args=lambda env, s: [("line_color", "red"), ("pointer_color", "blue")]),
    Op("calculate_thumb_x", args=lambda env, s: [("value", 50)]),
    Op("click", args=pointer_event),
    Op("drag", args=pointer_event),
    Op("move_thumb", args=lambda env, s: [("x", 60)]),
    Op("set", args=lambda env, s: [("value", 50)]),
    Op("update_progress", args=lambda env, s: [("value", 50)]),
    Op("step_progress"),
    Op("set_property", args=lambda env, s: [("property_name", "value"), ("value", 30)],
       pools={"property_name": SLIDER_NAMES}),
    Op("get_property", args=lambda env, s: [("property_name", "value")], pools={"property_name": SLIDER_NAMES}),
    Op("process_set_property",
       args=lambda env, s: [("property_name", "value"), ("value", 30), ("sub_property", None)],
       pools={"property_name": SLIDER_NAMES, "sub_property": [None, "x"]}),
    Op("set_zindex"),
    # The host writes the public values directly too; the other operations then meet them.
    Op("__setattr__", args=lambda env, s: [("name", "value"), ("value", 40)],
       pools={"name": SLIDER_ATTRS, "value": [0, 100, 2.5, -1] + ODD_ANSWERS}),
]


# ---- SpinnerControl -----------------------------------------------------------------

STYLES = ["Ring", "DualRing", "Facebook", "Circle"]
SPINNER_NAMES = ["value", "loaderStyle", "gifImage", "type", "posX", "posY", "width", "height", "zIndex", "id",
                 "other", "a/b"]
LOADER_ATTRS = ["angle", "delay", "after_id", "pos_x", "pos_y", "width", "height", "rowCol", "zIndex",
                "draw_loader", "winfo_width", "winfo_height", "update_spinner", "create_arc", "create_rectangle",
                "after", "after_cancel", "delete", "place", "grid"]


def spinner_args(env):
    return [("frame", container(env)), ("id", "sp"), ("image_path", "spin.gif"), ("type", "t"), ("pos_x", 20),
            ("pos_y", 30), ("width", 100), ("height", 100), ("loader_type", "Ring"), ("zIndex", 1),
            ("rowCol", None)]


def quick(loader):
    """Ticks every millisecond from now, so a short run of the loop sees several."""
    loader.stop()
    loader.delay = 1
    loader.start()


def spinner_snapshot(spinner):
    quick(spinner.loader)
    return {"holder": state_snapshot(spinner), "loader": state_snapshot(spinner.loader)}


def spinner_restore(env, spinner, snap):
    pump(env)                       # ticks with whatever the hostile calls left
    state_restore(spinner, snap["holder"])
    cancel_timers(env)
    state_restore(spinner.loader, snap["loader"])
    spinner.loader.after_id = None


def turns(env, loader):
    loader.stop()
    loader.delay = 1
    assert loader.after_id is None and loader.find_all() == ()
    angle = loader.angle
    loader.start()
    assert loader.after_id is not None and loader.find_all() != ()
    assert loader.angle == (angle + 5) % 360
    end = time.monotonic() + 2           # generous: the machine runs other groups meanwhile
    while loader.angle == (angle + 5) % 360 and time.monotonic() < end:
        pump(env, 2)
    judge_callbacks()
    assert loader.angle != (angle + 5) % 360, "the spinner does not turn"


def spinner_check(env, spinner):
    judge_callbacks()
    spinner.set_property("value", False)
    assert spinner.loader.after_id is None and spinner.get_property("value") is False
    spinner.set_property("value", True)
    spinner.set_property("posX", 50)
    assert spinner.get_property("posX") == 50
    turns(env, spinner.loader)


def spinner_exit(env, module):
    """Spinners of every style ticking every millisecond; the child leaves while the Tk
    loop runs them: from a timer of its own, from inside a tick, or after the loop quits
    with ticks still pending."""
    seed = int(sys.argv[sys.argv.index("--seed") + 1]) if "--seed" in sys.argv else os.getpid()
    rng = random.Random(seed)
    root = env.tk_root
    spinners = []
    for i, style in enumerate(STYLES * 2):
        frame = container(env)
        frame.place(x=(i % 4) * 110, y=(i // 4) * 110, width=105, height=105)
        spinner = module.SpinnerControl(frame, f"sp{i}", "spin.gif", "t", 0, 0, 100, 100, style, i,
                                        [0, 0] if i % 3 == 0 else None)
        quick(spinner.loader)
        spinners.append(spinner)
    end = rng.uniform(0.005, 0.04)
    way = rng.randrange(3)
    if way == 0:
        root.after(int(end * 1000), sys.exit)
    elif way == 1:
        loader = rng.choice(spinners).loader
        draw = loader.draw_loader
        ticks = [rng.randrange(1, 12)]

        def draw_then_leave():
            ticks[0] -= 1
            if ticks[0] == 0:
                sys.exit(0)
            draw()
        loader.draw_loader = draw_then_leave
    else:
        root.after(int(end * 1000), root.quit)
    root.after(2000, root.quit)        # never left otherwise
    root.mainloop()


def loader_args(style):
    return lambda env: [("frame", container(env)), ("loader_type", style), ("width", 100), ("height", 100),
                        ("rowCol", None), ("delay", 1)]


def loader_snapshot(loader):
    loader.pos_x, loader.pos_y, loader.width, loader.height = 0, 0, 100, 100
    return state_snapshot(loader)


def loader_restore(env, loader, snap):
    try:
        if loader.after_id is None:
            loader.start()          # a tick chain, with whatever the hostile calls left
    except Exception as e:          # judged with the ticks' errors
        CALLBACK_ERRORS.append((type(e), e))
    pump(env)
    cancel_timers(env)
    state_restore(loader, snap)
    loader.after_id = None


def loader_check(env, loader):
    judge_callbacks()
    loader.pos_x, loader.pos_y, loader.width, loader.height = 0, 0, 100, 100
    turns(env, loader)
    loader.stop()


LOADER_OPS = [
    Op("start"), Op("stop"), Op("update_spinner"), Op("draw_loader"),
    Op("__setattr__", args=lambda env, l: [("name", "angle"), ("value", 90)],
       pools={"name": LOADER_ATTRS, "value": [0, 1, 355, -5] + ODD_ANSWERS}),
]


def loader_row(style):
    return NamedRow(module="SpinnerControl", cls="create_loader", label=f"SpinnerControl.create_loader.{style}",
                    ctor_args=loader_args(style), ops=LOADER_OPS, check=loader_check, snapshot=loader_snapshot,
                    restore=loader_restore, dispose=dispose, setup=record_callback_errors,
                    toolkit_faults=tk_crashes, by_design=attribute_by_design("SpinnerControl", "RingLoader"))


# ---- Keyword-only placing: plain functions giving hostile options -------------------------


def place_spinner(frame, x, y, width, height, anchor):
    import SpinnerControl
    spinner = SpinnerControl.SpinnerControl(frame, "sp", "spin.gif", "t", 0, 0, 50, 50, "Ring", 1)
    spinner.place(x=x, y=y, width=width, height=height, anchor=anchor)
    return spinner


def place_swatch(frame, x, y, width, height, anchor):
    import SwatchControl
    swatch = SwatchControl.SwatchControl(frame, "p1", "#ff0000", "swatch", 1)
    swatch.place(x=x, y=y, width=width, height=height, anchor=anchor)
    return swatch


def place_args(env):
    return [("frame", container(env)), ("x", 5), ("y", 6), ("width", 40), ("height", 30), ("anchor", "nw")]


PLACE_POOLS = ["nw", "center", "se"]


def placed_check(widget_of):
    def check(env, obj):
        widget = widget_of(obj)
        info = widget.place_info()
        assert (info["x"], info["y"], info["width"], info["height"]) == ("5", "6", "40", "30"), info
    return check


# ---- SwatchControl --------------------------------------------------------------------

SWATCH_ATTRS = ["back_color", "pos_x", "pos_y", "width", "height", "zIndex", "frame", "type", "id", "properties",
                "place", "place_configure", "configure", "set_zindex", "winfo_parent"]
SWATCH_NAMES = ["value", "backColor", "width", "id", "other", "a/b", "value/x"]

# The colour dialog's next answer; the patched dialog never opens a window.
DIALOG = {"answer": ((0, 255, 0), "#00ff00"), "calls": []}


def answer_dialog(env):
    record_callback_errors(env)
    from tkinter import colorchooser

    def askcolor(*args, **options):
        DIALOG["calls"].append(options)
        return DIALOG["answer"]
    colorchooser.askcolor = askcolor


def swatch_args(env):
    return [("frame", container(env)), ("id", "p1"), ("back_color", "#ff0000"), ("type", "swatch"), ("zIndex", 1)]


def swatch_snapshot(swatch):
    return state_snapshot(swatch)


def swatch_restore(env, swatch, snap):
    state_restore(swatch, snap)
    swatch.configure(bg="#ff0000")
    DIALOG["answer"] = ((0, 255, 0), "#00ff00")


def swatch_check(env, swatch):
    DIALOG["answer"] = ((0, 255, 0), "#00ff00")
    swatch.trigger_color_picker()
    assert swatch.cget("bg") == "#00ff00" and swatch.get_property("value") == "#00ff00"
    swatch.display_color_picker(10, 20, 100, 40)
    info = swatch.place_info()
    assert (info["x"], info["y"], info["width"], info["height"]) == ("10", "20", "100", "40"), info
    swatch.set_parent_color("#123456")
    assert swatch.master.cget("bg") == "#123456"


def swatch_with_answer(method):
    """A swatch whose dialog answers `answer`, then `method` of it called."""
    def run(frame, answer):
        import SwatchControl
        swatch = SwatchControl.SwatchControl(frame, "p1", "#ff0000", "swatch", 1)
        DIALOG["answer"] = answer
        try:
            getattr(swatch, method)()
        finally:
            DIALOG["answer"] = ((0, 255, 0), "#00ff00")
        return swatch
    run.__name__ = f"swatch_{method}"
    return run


swatch_trigger_color_picker = swatch_with_answer("trigger_color_picker")
swatch_choose_color = swatch_with_answer("choose_color")

def answered_check(env, swatch):
    assert swatch.cget("bg") in ("#00ff00", "#ff0000")


def dialog_row(method):
    return NamedRow(module="rows_canvas_widgets", cls=f"swatch_{method}", label=f"SwatchControl.{method}",
                    ctor_args=lambda env: [("frame", container(env)), ("answer", ((0, 255, 0), "#00ff00"))],
                    check=answered_check, dispose=dispose, setup=answer_dialog, toolkit_faults=tk_crashes)


ROWS = [
    Row(module="SliderControl", ctor_args=slider_args, ops=SLIDER_OPS,
        check=slider_check, snapshot=slider_snapshot, restore=slider_restore, dispose=dispose,
        setup=record_callback_errors, toolkit_faults=tk_crashes,
        toolkit_kinds={"a width or height Tk holds as more pixels than X can draw": slider_oversize},
        after_ctor=slider_drawn,
        by_design=attribute_by_design("SliderControl", "SliderControl")),
    Row(module="SpinnerControl", ctor_args=spinner_args,
        ops=[
            Op("set_property", args=lambda env, s: [("property_name", "value"), ("value", True)],
               pools={"property_name": SPINNER_NAMES}),
            Op("get_property", args=lambda env, s: [("property_name", "posX")],
               pools={"property_name": SPINNER_NAMES}),
            Op("process_set_property",
               args=lambda env, s: [("property_name", "value"), ("value", True), ("sub_property", None)],
               pools={"property_name": SPINNER_NAMES, "sub_property": [None, "x"]}),
            Op("set_zindex"),
        ],
        check=spinner_check, snapshot=spinner_snapshot, restore=spinner_restore, dispose=dispose,
        setup=record_callback_errors, toolkit_faults=tk_crashes, exit_run=spinner_exit,
        by_design=attribute_by_design("SpinnerControl", "SpinnerControl")),
    *[loader_row(style) for style in STYLES],
    NamedRow(module="rows_canvas_widgets", cls="place_spinner", label="SpinnerControl.place",
             ctor_args=place_args, check=placed_check(lambda s: s.loader), dispose=dispose,
             setup=record_callback_errors, toolkit_faults=tk_crashes),
    Row(module="SwatchControl", ctor_args=swatch_args,
        ops=[
            Op("display_color_picker",
               args=lambda env, s: [("pos_x", 10), ("pos_y", 20), ("width", 100), ("height", 40)]),
            Op("set_parent_color", args=lambda env, s: [("color", "#123456")]),
            Op("trigger_color_picker"), Op("choose_color"), Op("set_zindex"),
            Op("set_property", args=lambda env, s: [("property_name", "value"), ("value", "red")],
               pools={"property_name": SWATCH_NAMES}),
            Op("get_property", args=lambda env, s: [("property_name", "value")],
               pools={"property_name": SWATCH_NAMES}),
            Op("process_set_property",
               args=lambda env, s: [("property_name", "value"), ("value", "red"), ("sub_property", None)],
               pools={"property_name": SWATCH_NAMES, "sub_property": [None, "x"]}),
            Op("__setattr__", args=lambda env, s: [("name", "back_color"), ("value", "blue")],
               pools={"name": SWATCH_ATTRS, "value": ["#00ff00", 0] + ODD_ANSWERS}),
        ],
        check=swatch_check, snapshot=swatch_snapshot, restore=swatch_restore, dispose=dispose,
        setup=answer_dialog, toolkit_faults=tk_crashes,
        by_design=attribute_by_design("SwatchControl", "SwatchControl")),
    dialog_row("trigger_color_picker"),
    dialog_row("choose_color"),
    NamedRow(module="rows_canvas_widgets", cls="place_swatch", label="SwatchControl.place",
             ctor_args=place_args, check=placed_check(lambda s: s), dispose=dispose,
             setup=answer_dialog, toolkit_faults=tk_crashes),
]
