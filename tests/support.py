"""Paths and helpers the tests share (import as `support`; conftest files are not modules to import)."""

import enum
import functools
import os
import re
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


# The loading rules' warning for a module built for another interpreter version
# (the 3.8 board build loaded by Debian 11's 3.9).
VERSION_WARNING = re.compile(r"<frozen importlib\._bootstrap>:\d+: RuntimeWarning: compiletime version 3\.\d+ "
                             r"of module '(\w+)' does not match runtime version 3\.\d+\n")


@functools.lru_cache(maxsize=None)
def load_warning(module):
    """What importing `module` alone writes to stderr in a fresh interpreter: nothing, or
    the version warning above, which is the only text allowed here."""
    text = run_python(f"import {module}").stderr
    match = VERSION_WARNING.fullmatch(text)
    assert text == "" or (match and match.group(1) == module), text
    return text


def python_peer(qualname):
    """Names the decorated function as the compiled method `qualname`: the interpreter words
    a Python function's argument errors with its code's name (3.9) or its qualified name (3.10 on)."""
    def name(func):
        func.__code__ = func.__code__.replace(co_name=qualname.rpartition(".")[2])
        func.__name__, func.__qualname__ = func.__code__.co_name, qualname
        return func
    return name


def binding_takes(call):
    """Whether the binding takes the values of `call` rather than raising TypeError (older
    PyQt5 releases turn a float into an int where newer ones refuse it)."""
    try:
        call()
    except TypeError:
        return False
    return True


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
        return str(self.text)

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


def board_at_power_on():
    """For a device test's fixture: a board at power-on, in the Broadcom
    numbering the devices selected when they loaded, with an empty call log;
    reset again afterwards."""
    import simboard
    import RPi.GPIO as GPIO
    simboard.reset()
    if simboard.mode() != GPIO.BCM:
        # Another test handed the board back in another mode; the devices'
        # load-time setmode ran only once per process.
        simboard.reset(keep_mode=False)
        GPIO.setmode(GPIO.BCM)
    simboard.clear_calls()
    yield
    simboard.reset()


class Shown:
    """A value whose text form, str(), differs from what format() gives."""

    def __str__(self):
        return "shown"

    def __format__(self, spec):
        return "formatted"


class Key(enum.IntEnum):
    """Before 3.11 str() of a member is "Key.COLOUR" and format() gives "1"."""
    COLOUR = 1


# Values whose text form is not what format(value, "") gives, on some interpreter.
TEXT_FORM_VALUES = [Shown(), Key.COLOUR]
TEXT_FORM_IDS = ["distinct-format", "int-enum"]
