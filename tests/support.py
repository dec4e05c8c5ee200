"""Paths and helpers the tests share (import as `support`; conftest files are not modules to import)."""

import os
import subprocess
import sys
import textwrap
import threading
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
MODULES = Path(os.environ.get("TESSAL_MODULES", ROOT / "build" / "modules"))
SIM = ROOT / "sim"


def run_python(code, env_extra=None):
    """Runs code in a fresh interpreter with the modules and stand-ins on the path."""
    env = dict(os.environ, PYTHONPATH=f"{MODULES}:{SIM}", QT_QPA_PLATFORM="offscreen")
    env.update(env_extra or {})
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], capture_output=True, text=True,
                          env=env, timeout=120)


class Recorder:
    """Edge callback that keeps the channels it got and the threads it ran on;
    `also` is called after, with the channel."""

    def __init__(self, also=None):
        self.channels = []
        self.threads = []
        self.also = also

    def __call__(self, channel):
        self.channels.append(channel)
        self.threads.append(threading.current_thread())
        if self.also is not None:
            self.also(channel)


class DeletesWidget:
    """A value whose text form and truth delete `widget` first: host code that deletes the
    widget in the middle of an operation. The widget may also be a parent of the one in use."""

    def __init__(self, widget, text="red"):
        self.widget = widget
        self.text = text

    def _delete(self):
        from PyQt5 import sip
        if not sip.isdeleted(self.widget):
            sip.delete(self.widget)

    def __format__(self, spec):
        self._delete()
        return format(self.text, spec)

    def __str__(self):
        self._delete()
        return self.text

    def __bool__(self):
        self._delete()
        return True


def deleted_text(widget):
    """The binding's error for a deleted widget of this one's class name, as a plain-Python class gets it."""
    from PyQt5 import sip
    cls = type(widget)
    plain = type(cls.__name__, (cls.__bases__[0],), {})()
    sip.delete(plain)
    try:
        plain.styleSheet()
    except RuntimeError as e:
        return str(e)
    raise AssertionError("the binding let a deleted widget be used")


def deleting_write(widget, window, path, deleted):
    """set_property(path, v) with a `v` that deletes the widget (or its window, `deleted` "parent"):
    the RuntimeError's text, and the one a plain-Python class of the widget's name gets."""
    expected = deleted_text(widget)
    try:
        widget.set_property(path, DeletesWidget(window if deleted == "parent" else widget))
    except RuntimeError as e:
        return str(e), expected
    return None, expected
