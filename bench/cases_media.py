"""Media widgets: the picture box's property writes and reads, and the chart's property reads."""

import ImageControl
import PlotControl
from peers.ImageControl import ImageControl as PlainImageControl
from peers.PlotControl import PlotControl as PlainPlotControl
from PyQt5.QtWidgets import QWidget

ARGS = ("p1", "#20324a", "white", 1.0, "", 10, 10, "picture", 120, 80, 0)
CHART = ('{"type": "bar", "data": [3, 5, 2], "xAxisLabel": "x", "yAxisLabel": "y", '
         '"showXAxisLabel": True, "showYAxisLabel": False}')


def cases(env):
    import contextlib
    import io
    window = env.keep(QWidget())
    with contextlib.redirect_stdout(io.StringIO()):      # the empty picture name prints its failure line
        # Several styled widgets alive, as in an application.
        for i in range(4):
            env.keep(ImageControl.ImageControl(window, *ARGS))
        compiled = env.keep(ImageControl.ImageControl(window, *ARGS))
        plain = env.keep(PlainImageControl(window, *ARGS))
        bare = env.keep(PlainImageControl(window, *ARGS))
    colours = iter(range(10**9))

    def colour():
        return ("#20324a", "#4a3220", "#324a20")[next(colours) % 3]

    def bare_set_back_color():
        c = colour()
        bare.setStyleSheet("")
        bare.setStyleSheet(f"background-color: {c};border: 0px solid black;")

    yield ("ImageControl.set_property(backColor)",
           lambda: compiled.set_property("backColor", colour()),
           lambda: plain.set_property("backColor", colour()),
           bare_set_back_color)
    # The same write on shown picture boxes, where Qt re-polishes the widget.
    shown_window = env.keep(QWidget())
    with contextlib.redirect_stdout(io.StringIO()):
        for i in range(4):
            env.keep(ImageControl.ImageControl(shown_window, *ARGS))
        shown_compiled = env.keep(ImageControl.ImageControl(shown_window, *ARGS))
        shown_plain = env.keep(PlainImageControl(shown_window, *ARGS))
        shown_bare = env.keep(PlainImageControl(shown_window, *ARGS))
    shown_window.show()
    env.qapp.processEvents()

    def shown_bare_set_back_color():
        c = colour()
        shown_bare.setStyleSheet("")
        shown_bare.setStyleSheet(f"background-color: {c};border: 0px solid black;")

    yield ("ImageControl.set_property(backColor), shown",
           lambda: shown_compiled.set_property("backColor", colour()),
           lambda: shown_plain.set_property("backColor", colour()),
           shown_bare_set_back_color)
    yield ("ImageControl.get_property",
           lambda: compiled.get_property("image/width"),
           lambda: plain.get_property("image/width"),
           None)

    chart = env.keep(PlotControl.PlotControl(env.tk_root, "c1", "white", 200, 150, "chart", 0, 0, CHART, 0))
    stored = {"data": {"datasets": {"borderWidth": 2}, "labels": ["a"]}}
    chart.properties.update(stored)
    plain_chart = PlainPlotControl(dict(stored))
    yield ("PlotControl.get_property(borderWidth)",
           lambda: chart.get_property("borderWidth"),
           lambda: plain_chart.get_property("borderWidth"),
           None)
