"""The track bar written in plain Python, making the same toolkit calls as the compiled one."""

import tkinter as tk

from tessal.shared import utils


class SliderControl(tk.Canvas):
    def __init__(self, frame, id, back_color, fore_color, text_font, width, height, type, pos_x, pos_y, minimum,
                 maximum, step, zIndex, rowCol=None):
        if minimum == maximum:
            raise ValueError("SliderControl needs a minimum that differs from its maximum")
        back = utils.rgba_to_rgb(back_color)
        pointer_color = utils.rgba_to_rgb(fore_color)
        line_color = utils.rgba_to_rgb(back_color)
        super().__init__(frame, bg=back, highlightthickness=0, borderwidth=0, relief="flat", width=width,
                         height=height)
        self.id = id
        self.width = width
        self.height = height
        self.minimum = minimum
        self.maximum = maximum
        self.step = step
        self.value = minimum
        self.pointer_radius = 10
        self.line_height = 5
        self.rowCol = rowCol
        self.pos_x = pos_x
        self.pos_y = pos_y
        self.type = type
        self.zIndex = zIndex
        self.properties = {}
        self.draw_track_and_thumb(line_color, pointer_color)
        if rowCol is None:
            frame.place(x=pos_x, y=pos_y, width=width, height=height)
        else:
            frame.grid(column=rowCol[0], row=rowCol[1])
        self.pack()
        self.config(bg=frame["bg"], highlightthickness=0)
        self.bind("<Button-1>", self.click)
        self.bind("<B1-Motion>", self.drag)

    def draw_track_and_thumb(self, line_color, pointer_color):
        x = self.calculate_thumb_x(self.value)
        r = self.pointer_radius
        h = self.height / 2
        self.track = self.create_line(r, h, self.width - r, h, fill=line_color, width=self.line_height)
        self.thumb = self.create_oval(x - r, h - r, x + r, h + r, fill=pointer_color, outline="")

    def calculate_thumb_x(self, value):
        r = self.pointer_radius
        return r + (value - self.minimum) / (self.maximum - self.minimum) * (self.width - 2 * r)

    def click(self, event):
        self.move_thumb(event.x)

    def drag(self, event):
        self.move_thumb(event.x)

    def move_thumb(self, x):
        r = self.pointer_radius
        right = self.width - r
        if not x < right:
            x = right
        if not x > r:
            x = r
        h = self.height / 2
        self.coords(self.thumb, x - r, h - r, x + r, h + r)
        self.value = self.minimum + (x - r) / (self.width - 2 * r) * (self.maximum - self.minimum)

    def set(self, value):
        self.value = value
        r = self.pointer_radius
        self.move_thumb(r + (value - self.minimum) / (self.maximum - self.minimum) * (self.width - 2 * r))

    def get_property(self, property_name):
        if "/" in property_name:
            first, *path = property_name.split("/")
            entry = self.properties[first]
            for piece in path[:-1]:
                entry = entry[piece]
            return entry[path[-1]]
        if property_name == "value":
            return self.value
        return self.properties[property_name]
