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
