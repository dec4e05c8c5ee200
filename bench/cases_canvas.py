"""The track bar: one drag step (value from a pointer position, thumb moved)."""

import tkinter
import types

import SliderControl
from peers.SliderControl import SliderControl as PlainSliderControl

ARGS = ("s", "#ffffff", "#000000", None, 300, 30, "track", 0, 0, 0, 100, 1, 0)


def cases(env):
    frames = [env.keep(tkinter.Frame(env.tk_root)) for _ in range(3)]
    compiled = env.keep(SliderControl.SliderControl(frames[0], *ARGS))
    plain = env.keep(PlainSliderControl(frames[1], *ARGS))
    bare = env.keep(PlainSliderControl(frames[2], *ARGS))
    env.tk_root.update()
    xs = [types.SimpleNamespace(x=x) for x in range(-20, 320, 7)]
    n = len(xs)
    at = [0, 0, 0]

    def step(slider, i):
        def drag():
            at[i] = (at[i] + 1) % n
            slider.drag(xs[at[i]])
        return drag

    def bare_drag():
        # The toolkit call every drag step makes: the thumb moved.
        at[2] = (at[2] + 1) % n
        x = min(max(xs[at[2]].x, 10), 290)
        bare.coords(bare.thumb, x - 10, 5.0, x + 10, 25.0)

    yield ("SliderControl.drag", step(compiled, 0), step(plain, 1), bare_drag)
    yield ("SliderControl.get_property(value)", lambda: compiled.get_property("value"),
           lambda: plain.get_property("value"), None)
