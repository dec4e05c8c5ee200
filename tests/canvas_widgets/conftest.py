import tkinter

import pytest


@pytest.fixture
def container(tk_window):
    """A placed frame in a fresh window, for components that place themselves in it."""
    frame = tkinter.Frame(tk_window, bg="#204060", width=500, height=350)
    frame.place(x=0, y=0, width=500, height=350)
    tk_window.update()
    return frame


@pytest.fixture
def loaders():
    """Loaders made by a test; their ticks are stopped before the window goes."""
    made = []
    yield made
    for loader in made:
        try:
            loader.stop()
        except tkinter.TclError:
            pass
