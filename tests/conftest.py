import os
import sys

import pytest

sys.path.insert(0, os.path.dirname(__file__))
from support import MODULES, SIM, Recorder, run_python  # noqa: E402

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
for path in (str(SIM), str(MODULES)):
    if path not in sys.path:
        sys.path.insert(0, path)


@pytest.fixture(scope="session")
def tk_root():
    import tkinter
    root = tkinter.Tk()
    root.geometry("800x600+0+0")
    yield root
    root.destroy()


@pytest.fixture
def tk_window(tk_root):
    """A fresh toplevel for one test, mapped so geometry managers do their work."""
    import tkinter
    window = tkinter.Toplevel(tk_root)
    window.geometry("600x400+0+0")
    window.update()
    yield window
    window.destroy()


@pytest.fixture
def python():
    return run_python


@pytest.fixture
def recorder():
    """An edge callback that records channels and threads."""
    return Recorder()


@pytest.fixture
def make_recorder():
    return Recorder
