import os
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parent.parent
MODULES = ROOT / "build" / "modules"
SIM = ROOT / "sim"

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


def run_python(code, env_extra=None):
    """Runs code in a fresh interpreter with the modules and stand-ins on the path."""
    env = dict(os.environ, PYTHONPATH=f"{MODULES}:{SIM}", QT_QPA_PLATFORM="offscreen")
    env.update(env_extra or {})
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], capture_output=True, text=True,
                          env=env, timeout=120)


@pytest.fixture
def python():
    return run_python
