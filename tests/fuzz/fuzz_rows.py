"""The row types the rows_*.py files use, and the environment their functions get.

Nothing here imports a toolkit or a deliverable: the test process only reads
names from the rows; the child processes build the objects.
"""

import glob
import importlib
import os
from dataclasses import dataclass, field
from typing import Callable, Dict, Optional, Sequence

HERE = os.path.dirname(os.path.abspath(__file__))


@dataclass
class Op:
    """One public operation of a component.

    args(env, obj): the usable arguments, as a list of (name, value); the
    hostile calls replace them. pools: usable values per argument name, drawn
    alongside the hostile ones (property paths, attribute names) so the calls
    reach past the first check. kind: "call" (screen operation: errors are
    exceptions), "action" (device: refusals print the message line),
    "read" (device: a failure returns -1). message: the head of an action's
    message line (default: the event-detection message and the row's tag).
    xfail: text naming a known open fault, for the group's test to be an
    expected failure.
    """
    name: str
    args: Callable = lambda env, obj: []
    pools: Dict[str, Sequence] = field(default_factory=dict)
    kind: str = "call"
    message: Optional[str] = None
    xfail: Optional[str] = None


@dataclass
class Row:
    """One deliverable: how to build a usable object and what it offers.

    module/cls: the deliverable and its class (cls defaults to the module name).
    kind: "screen" or "device". tag: a device's message tag.
    init_message: the head of the constructor's message line, where it is not
    the sensors' "Error while initializing a sensor <tag> ".
    ctor_args(env): the constructor's usable arguments, list of (name, value).
    ops: the public operations. check(env, obj): a usable call that must work
    on an object after hostile calls (raise AssertionError when it does not).
    snapshot(obj)/restore(obj, snap): put back values the component keeps by
    design (a refused value it stored), before the check.
    by_design(op_name, args): True for calls whose harm is the intended
    behaviour (setting a toolkit attribute of its own); they are not made.
    exit_run(env, module): for components with callbacks or worker threads:
    start callbacks flowing; the child process then exits under them.
    setup(env): runs once in the child, before anything else.
    toolkit_faults(recipe): True for an argument value that crashes the toolkit
    itself when plain Python passes it (calls holding one are not made).
    toolkit_kinds: {description: holds(record)}, kinds of call that die in the
    toolkit (a size X cannot draw): once a call of a kind dies as the plain-Python
    peer dies too, every call of that kind is left out for the rest of the row.
    The test process reads them: plain Python, no toolkit.
    after_ctor(env): runs after each constructor call, raised or not: a screen
    row's toolkit draws what the call made there, so a death of the drawing
    comes during that call (as `restore` does it for the other operations).
    """
    module: str
    ctor_args: Callable
    ops: Sequence[Op] = ()
    cls: Optional[str] = None
    kind: str = "screen"
    tag: Optional[str] = None
    init_message: Optional[str] = None
    check: Optional[Callable] = None
    snapshot: Optional[Callable] = None
    restore: Optional[Callable] = None
    by_design: Optional[Callable] = None
    dispose: Optional[Callable] = None
    exit_run: Optional[Callable] = None
    setup: Optional[Callable] = None
    toolkit_faults: Optional[Callable] = None
    toolkit_kinds: Dict[str, Callable] = field(default_factory=dict)
    after_ctor: Optional[Callable] = None
    ctor_xfail: Optional[str] = None
    exit_xfail: Optional[str] = None

    @property
    def name(self):
        return self.module

    @property
    def class_name(self):
        return self.cls or self.module

    def op(self, name):
        if name == "__init__":
            return Op("__init__", kind="ctor", xfail=self.ctor_xfail)
        for op in self.ops:
            if op.name == name:
                return op
        raise KeyError(name)

    def op_names(self):
        return ["__init__"] + [op.name for op in self.ops]


# Device message lines.
INIT_MESSAGE = "Error while initializing a sensor "
LISTENER_MESSAGE = "Error while adding event detection "


def all_rows():
    """Every row of every rows_*.py in this folder, by deliverable name."""
    rows = {}
    for path in sorted(glob.glob(os.path.join(HERE, "rows_*.py"))):
        module = importlib.import_module(os.path.splitext(os.path.basename(path))[0])
        for row in module.ROWS:
            if row.name in rows:
                raise ValueError(f"two rows for {row.name}")
            rows[row.name] = row
    return rows


class Env:
    """What a row's functions get in the child: the toolkits, made on first use, and the board."""

    def __init__(self):
        self._qapp = None
        self._tk_root = None
        self._cache = {}

    @property
    def qapp(self):
        if self._qapp is None:
            from PyQt5.QtWidgets import QApplication
            self._qapp = QApplication.instance() or QApplication(["fuzz"])
        return self._qapp

    @property
    def tk_root(self):
        if self._tk_root is None:
            import tkinter
            self._tk_root = tkinter.Tk()
            self._tk_root.geometry("800x600+0+0")
        return self._tk_root

    @property
    def board(self):
        import simboard
        return simboard

    def once(self, key, make):
        """A helper object made once per child (a parent widget, a host window)."""
        if key not in self._cache:
            self._cache[key] = make()
        return self._cache[key]

    def qt_parent(self):
        self.qapp
        from PyQt5.QtWidgets import QWidget
        return self.once("qt_parent", QWidget)

    def qt_main_window(self):
        self.qapp
        from PyQt5.QtWidgets import QMainWindow
        return self.once("qt_main_window", QMainWindow)

    def tk_frame(self):
        import tkinter
        return self.once("tk_frame", lambda: tkinter.Frame(self.tk_root, width=600, height=400))

    def settle(self):
        """Let deleted widgets go (Qt's deleteLater); nothing is drawn."""
        if self._qapp is not None:
            from PyQt5.QtCore import QCoreApplication, QEvent
            QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)
