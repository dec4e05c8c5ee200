"""The track bar's geometry writes in plain Python, on the bench's peer: the same Tk calls."""

import importlib.util
import os

# The bench's peer has this module's name: loaded from its file under another.
_spec = importlib.util.spec_from_file_location(
    "bench_SliderControl",
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "bench", "peers", "SliderControl.py"))
_bench = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_bench)
BenchSlider = _bench.SliderControl


class SliderControl(BenchSlider):
    def set_property(self, property_name, value):
        names = {"posX": "pos_x", "posY": "pos_y", "width": "width", "height": "height"}
        if property_name not in names:
            setattr(self, property_name, value)
            if property_name == "value":
                self.set(value)
            return
        setattr(self, names[property_name], value)
        frame = self.master
        if property_name in ("width", "height"):
            self.configure(width=self.width, height=self.height)
            if self.rowCol is not None:
                frame.configure(width=self.width, height=self.height)
        if self.rowCol is None:
            frame.place(x=self.pos_x, y=self.pos_y, width=self.width, height=self.height)
        r = self.pointer_radius
        h = self.height / 2
        self.coords(self.track, r, h, self.width - r, h)
        self.set(self.value)
