"""Canvas widgets in the Tk window: a track bar, the four spinner styles and a colour swatch."""

import tkinter

import SliderControl
import SpinnerControl
import SwatchControl

PANEL = "#eeeeee"


def caption(parent, text, x, y):
    tkinter.Label(parent, text=text, bg=PANEL, fg="#222222", font=("DejaVu Sans", 9)).place(x=x, y=y)


def build(ctx):
    root = ctx.tk_root
    root.geometry("720x650+760+100")
    panel = tkinter.Frame(root, bg=PANEL)
    panel.place(x=10, y=480, width=700, height=160)

    slider_box = tkinter.Frame(panel, bg=PANEL)
    slider = SliderControl.SliderControl(slider_box, "volume", "#888888", "rgba(255, 165, 0, 1.0)", None, 240, 30,
                                         "slider", 10, 30, 0, 100, 10, 1)
    slider.set(40)
    value_text = tkinter.StringVar()
    tkinter.Label(panel, textvariable=value_text, bg=PANEL, fg="#222222", font=("DejaVu Sans", 9)).place(x=10, y=62)

    def show_value():
        value_text.set(f"SliderControl value {slider.get_property('value'):.1f} (press or drag)")
        root.after(200, show_value)
    show_value()

    swatch = SwatchControl.SwatchControl(panel, "swatch", "#1e90ff", "swatch", 1)
    swatch.display_color_picker(10, 110, 60, 36)
    swatch.bind("<Button-1>", lambda event: swatch.trigger_color_picker())
    caption(panel, "SwatchControl (click)", 80, 118)

    spinners = []
    for i, style in enumerate(["Ring", "DualRing", "Facebook", "Circle"]):
        spinners.append(SpinnerControl.SpinnerControl(panel, f"spin{i}", None, "spinner", 290 + i * 100, 30, 100,
                                                      100, style, 1))
        caption(panel, style, 300 + i * 100, 132)
    caption(panel, "SpinnerControl styles", 290, 6)
    caption(panel, "SliderControl", 10, 6)
    return [slider, swatch, *spinners]
