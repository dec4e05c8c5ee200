"""Fuzz rows of the picture box (Qt), the video holder and the chart (Tk), and the chart's options."""

import atexit
import copy
import os
import shutil
import tempfile

from fuzz_rows import Op, Row
from rows_list_widgets import (DeletesWidget, deleted, in_use, no_callback_errors, qt_dispose, record_callback_errors,
                               restore, snapshot)
from rows_windows import tk_crashes

# ---- picture box (Qt) -------------------------------------------------------------------

def pictures_setup(env):
    record_callback_errors(env)
    from PIL import Image
    from tessal.shared import utils
    folder = tempfile.mkdtemp(prefix="fuzz-pictures-")
    atexit.register(shutil.rmtree, folder, True)
    Image.new("RGB", (12, 8), "red").save(os.path.join(folder, "red.png"))
    Image.new("RGB", (20, 10), "blue").save(os.path.join(folder, "blue.png"))
    with open(os.path.join(folder, "broken.png"), "wb") as f:
        f.write(b"not a picture")
    utils.RESOURCES_DIR = folder


PICTURE_ARGS = [("id", "p1"), ("back_color", "#112233"), ("fore_color", "white"), ("font_color_opacity", 0.5),
                ("bgImageName", "red.png"), ("pos_x", 5), ("pos_y", 6), ("type", "picture"), ("width", 100),
                ("height", 80), ("zIndex", 2), ("rowCol", None)]
PICTURE_NAMES = ["red.png", "blue.png", "broken.png", "missing.png", "", "..", "/"]
PICTURE_PATHS = ["id", "width", "height", "backColor", "posX", "posY", "zIndex", "bgImageName", "background",
                 "image", "image/imageName", "image/width", "textFont/fontSize", "other", "other/new", ""]
SHEET = "background-color: {};border: 0px solid black;"


def mouse(kind, button=None, x=10, y=10):
    from PyQt5.QtCore import QEvent, QPointF, Qt
    from PyQt5.QtGui import QMouseEvent
    button = Qt.LeftButton if button is None else button
    event_type = QEvent.MouseButtonPress if kind == "press" else QEvent.MouseButtonRelease
    return QMouseEvent(event_type, QPointF(x, y), button, button, Qt.NoModifier)


def picture_check(env, picture):
    if deleted(picture):        # by the host's own code: nothing left to use
        return
    from PyQt5.QtCore import QPoint, Qt
    from PyQt5.QtTest import QTest
    from PyQt5.QtWidgets import QWidget
    picture.update_image("blue.png")
    pixmap = picture.pixmap()
    assert pixmap is not None and (pixmap.width(), pixmap.height()) == (20, 10)
    picture.set_property("backColor", "#010203")
    assert QWidget.styleSheet(picture) == SHEET.format("#010203")
    picture.update_styles()
    assert QWidget.styleSheet(picture) == SHEET.format("#010203")
    picture.set_property("width", 90)
    assert picture.minimumWidth() == 90
    assert picture.get_property("bgImageName") == "red.png"
    picture.mousePressEvent(mouse("press"))
    picture.mouseReleaseEvent(mouse("release"))
    QTest.mouseClick(picture, Qt.LeftButton, Qt.NoModifier, QPoint(5, 5))
    no_callback_errors()


def picture_row():
    return Row(
        module="ImageControl",
        ctor_args=lambda env: [("parent", env.qt_parent())] + PICTURE_ARGS,
        ops=[
            Op("update_image", args=lambda env, p: [("image_path", "blue.png")],
               pools={"image_path": PICTURE_NAMES}),
            Op("update_styles"),
            Op("set_zindex"),
            Op("set_property", args=lambda env, p: in_use(p, [("property_name", "width"), ("value", 120)]),
               pools={"property_name": PICTURE_PATHS, "value": [DeletesWidget("red")]}),
            Op("get_property", args=lambda env, p: [("property_name", "width")],
               pools={"property_name": PICTURE_PATHS}),
            Op("mousePressEvent", args=lambda env, p: [("event", mouse("press"))]),
            Op("mouseReleaseEvent", args=lambda env, p: [("event", mouse("release"))]),
        ],
        setup=pictures_setup, check=picture_check, snapshot=snapshot, restore=restore,
        dispose=qt_dispose)


# ---- video holder (Tk) -------------------------------------------------------------------

CLIP = {}


def clip_setup(env):
    """A clip of four tiny frames: loading and playing it decodes little."""
    record_callback_errors(env)
    import av
    import numpy as np
    folder = tempfile.mkdtemp(prefix="fuzz-clip-")
    atexit.register(shutil.rmtree, folder, True)
    path = os.path.join(folder, "tiny.mp4")
    with av.open(path, "w") as out:
        stream = out.add_stream("mpeg4", rate=24)
        stream.width, stream.height = 32, 24
        stream.pix_fmt = "yuv420p"
        stream.thread_count = 1
        for i in range(4):
            pixels = np.full((24, 32, 3), i * 40, np.uint8)
            for packet in stream.encode(av.VideoFrame.from_ndarray(pixels, format="rgb24")):
                out.mux(packet)
        for packet in stream.encode():
            out.mux(packet)
    CLIP["path"] = path


def tk_container(env):
    """A container of its own inside the shared Tk frame: what a hostile construction leaves
    behind (a frame or a surface with its stacking value) is never a sibling of a later object."""
    import tkinter
    frame = tkinter.Frame(env.tk_frame())
    frame.place(x=0, y=0, width=400, height=300)
    return frame


def tk_dispose(env):
    """Every container the row made goes, with what stood in it (the holders' own <Destroy>
    handlers run): a child making thousands of charts and players stays small."""
    for child in env.tk_frame().winfo_children():
        child.destroy()


def movie_args(env):
    return [("frame", tk_container(env)), ("id", "v1"), ("width", 160), ("height", 120), ("type", "video"),
            ("pos_x", 10), ("pos_y", 20), ("video_link", CLIP["path"]), ("zIndex", 3), ("rowCol", None)]


def movie_check(env, movie):
    import time
    no_callback_errors()
    if not movie.play_button.winfo_exists():
        # destroy() took the player and the buttons down by design: the rest still answers.
        movie.play()
        movie.pause()
        movie.set_zindex()
        return
    movie.load()
    movie.pack()
    movie.play_button.invoke()
    end = time.monotonic() + 2.0
    while movie.player.current_frame_number() < 1 and time.monotonic() < end:
        movie.video_frame.update()
        time.sleep(0.005)
    assert movie.player.current_frame_number() >= 1
    movie.pause_button.invoke()
    assert movie.player.is_paused()
    movie.set_zindex()
    no_callback_errors()


def movie_snapshot(movie):
    return movie.zIndex


def movie_restore(env, movie, snap):
    # A stacking value that cannot be compared stays by design (a hostile constructor's too):
    # the usable one is put back; the video frame carries none.
    movie.zIndex = 3
    assert not hasattr(movie.video_frame, "zIndex")


def movie_dispose(env, movie):
    tk_dispose(env)                  # the frame's <Destroy> binding takes the player and the buttons
    env.tk_root.update()             # queued player events and timer ticks run out
    # An error raised by its callbacks while it goes is shown at the next check.


def movie_exit_run(env, module):
    """A video playing on Tk timer ticks, with events queued: the child then exits under them."""
    import time
    movie = module.MovieControl(*[v for _, v in movie_args(env)])
    movie.load()
    movie.pack()
    movie.play()
    for _ in range(3):
        env.tk_root.update()
        time.sleep(0.01)
    CLIP["playing"] = movie


def movie_row():
    return Row(
        module="MovieControl",
        ctor_args=movie_args,
        ops=[Op("load"), Op("pack"), Op("play"), Op("pause"), Op("set_zindex"),
             Op("destroy", args=lambda env, m: [("event", None)]),
             # The host writes the stacking value directly; set_zindex then compares it.
             Op("__setattr__", args=lambda env, m: [("name", "zIndex"), ("value", 4)], pools={"name": ["zIndex"]})],
        setup=clip_setup, check=movie_check, snapshot=movie_snapshot, restore=movie_restore, dispose=movie_dispose,
        exit_run=movie_exit_run, toolkit_faults=tk_crashes)


# ---- chart (Tk) --------------------------------------------------------------------------

def description(kind, data, extra=""):
    return ('{"type": "%s", "data": %s, "xAxisLabel": "x", "yAxisLabel": "y", '
            '"showXAxisLabel": True, "showYAxisLabel": False%s}' % (kind, data, extra))


BAR = description("bar", "[3, 5, 2]")
DESCRIPTIONS = [
    BAR, description("line", "[1, 4, 2]"), description("histogram", "[1, 1, 2, 3]"),
    description("pie", '[{"value": 2}, {"value": 3}]'), description("scatter", '[{"x": 1, "y": 2}, {"x": 3, "y": 1}]'),
    description("pie", "[1, 2]"), description("scatter", '[{"x": 1}]'), description("bar", '"text"'),
    description("bar", "[]"), description("line", "[]"), description("donut", "[1]"), description("bar", "null"),
    description("bar", '[{"a": 1}]'), description("line", "[1e308, -1e308, NaN]"), description("pie", "[]"),
    '{"type": "bar"}', "[]", "{", "True", '{"type": "bar", "data": [1], "xAxisLabel": "\\u0000", '
    '"yAxisLabel": "x", "showXAxisLabel": False, "showYAxisLabel": True}',
]
# Each of the chart's name kinds once (every name crosses every hostile value: a chart is slow to make).
CHART_NAMES = ["id", "title", "value", "data", "backgroundColor", "other", "data/datasets"]
PROCESS_NAMES = ["title", "data", "other"]


def chart_args(env):
    return [("frame", tk_container(env)), ("id", "c1"), ("back_color", "#ffeedd"), ("width", 160), ("height", 120),
            ("type", "chart"), ("pos_x", 10), ("pos_y", 20), ("chart_options", BAR), ("zIndex", 2),
            ("rowCol", None)]


def chart_by_design(op, args):
    # The process step sets the attribute "__" + name when the chart has one: a name that
    # reaches the object's own dunders (its __dict__, its __class__) replaces them by design.
    if op not in ("set_property", "process_set_property") or not args or not isinstance(args[0][1], str):
        return False
    return args[0][1].startswith("_") or args[0][1].endswith("__")


def chart_snapshot(chart):
    return copy.deepcopy(chart.properties)


def chart_restore(env, chart, tree):
    # The title the host set stays by design (a 40000-character one cannot be drawn): it is put back,
    # and so is the usable stacking value (one that cannot be compared stays by design).
    chart.properties = tree
    chart.fig.suptitle("")
    chart.zIndex = 2
    assert not hasattr(chart.canvas.get_tk_widget(), "zIndex")


def chart_check(env, chart):
    no_callback_errors()
    chart.display_chart()
    chart.set_property("title", "usable")
    assert chart.fig._suptitle.get_text() == "usable"
    chart.properties["data"] = {"datasets": [1, 2], "labels": ["a", "b"]}
    assert chart.get_property("data") == [1, 2] and chart.get_property("labels") == ["a", "b"]
    chart.set_property("data/labels", ["c"])
    assert chart.get_property("data/labels") == ["c"]
    surface = chart.canvas.get_tk_widget()
    if surface.winfo_exists():
        chart.set_zindex()
        surface.update()
    no_callback_errors()


def chart_dispose(env, chart):
    tk_dispose(env)                  # the charts take matplotlib's toplevel handlers off with their surfaces


def chart_row():
    return Row(
        module="PlotControl",
        ctor_args=chart_args,
        ops=[
            Op("display_chart"), Op("set_zindex"), Op("destroy"),
            Op("set_property", args=lambda env, c: [("property_name", "title"), ("value", "Hi")],
               pools={"property_name": CHART_NAMES}),
            Op("get_property", args=lambda env, c: [("property_name", "title")],
               pools={"property_name": CHART_NAMES}),
            Op("process_set_property",
               args=lambda env, c: [("property_name", "title"), ("value", "Hi"), ("sub_property", None)],
               pools={"property_name": PROCESS_NAMES, "sub_property": [None, "labels"]}),
            Op("__setattr__", args=lambda env, c: [("name", "zIndex"), ("value", 4)], pools={"name": ["zIndex"]}),
        ],
        setup=record_callback_errors, check=chart_check, snapshot=chart_snapshot, restore=chart_restore,
        by_design=chart_by_design, dispose=chart_dispose, toolkit_faults=tk_crashes)


class NamedRow(Row):
    """A row under a name of its own: a second class of a module, or a chart made from a description."""

    label = None

    @property
    def name(self):
        return self.label or self.module


class DescriptionRow(NamedRow):
    """Charts made from description texts: the texts are drawn among the hostile values."""

    def op(self, name):
        if name == "__init__":
            return Op("__init__", kind="ctor", pools={"chart_options": DESCRIPTIONS}, xfail=self.ctor_xfail)
        return super().op(name)


HOST = {}


def description_setup(env):
    record_callback_errors(env)
    HOST["env"] = env


def ChartFromDescription(chart_options):
    """A chart of usable arguments drawn from one description text."""
    import PlotControl
    return PlotControl.PlotControl(tk_container(HOST["env"]), "c1", "#ffeedd", 160, 120, "chart", 10, 20,
                                   chart_options, 2)


def description_row():
    row = DescriptionRow(
        module="rows_media_widgets", cls="ChartFromDescription",
        ctor_args=lambda env: [("chart_options", BAR)],
        setup=description_setup, check=chart_check, dispose=chart_dispose, toolkit_faults=tk_crashes)
    row.label = "PlotControl.description"
    return row


def options_check(env, options):
    import PlotControl
    made = PlotControl.ChartOptions("bar", [1, 2], "x", "y", True, False)
    assert (made.type, made.data, made.xAxisLabel, made.yAxisLabel, made.showXAxisLabel, made.showYAxisLabel) == \
        ("bar", [1, 2], "x", "y", True, False)


def options_row():
    row = NamedRow(
        module="PlotControl", cls="ChartOptions",
        ctor_args=lambda env: [("type", "bar"), ("data", [1, 2]), ("xAxisLabel", "x"), ("yAxisLabel", "y"),
                               ("showXAxisLabel", True), ("showYAxisLabel", False)],
        check=options_check)
    row.label = "PlotControl.ChartOptions"
    return row


ROWS = [picture_row(), movie_row(), chart_row(), options_row(), description_row()]
