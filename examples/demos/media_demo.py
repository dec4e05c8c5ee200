"""Media widgets: a clickable picture box on a Qt window of its own; a video player and
bar, line and pie charts on a Tk window of their own."""

import math
import os
import tempfile
import tkinter

import av
import numpy as np
from PIL import Image, ImageDraw
from PyQt5.QtWidgets import QLabel, QWidget

import ImageControl
import MovieControl
import PlotControl
from tessal.shared import utils

NOTE_STYLE = "color: #e8e8e8; background: transparent; font-size: 12px;"


def sunset_picture(folder):
    """A small picture for the picture box: sun, sea and a horizon."""
    picture = Image.new("RGB", (240, 160), "#1d3557")
    draw = ImageDraw.Draw(picture)
    for y in range(0, 90):
        draw.line([(0, y), (240, y)], fill=(255, 120 + y, 60 + y))
    draw.ellipse([90, 45, 150, 105], fill="#ffd166")
    draw.rectangle([0, 90, 240, 160], fill="#1d3557")
    for y in range(96, 160, 8):
        draw.line([(20 + y % 30, y), (220 - y % 30, y)], fill="#457b9d", width=2)
    picture.save(os.path.join(folder, "sunset.png"))
    return "sunset.png"


def bouncing_ball_clip(path, seconds=3, rate=24, size=(160, 120)):
    """A short clip of a ball bouncing across a gradient, encoded with PyAV."""
    width, height = size
    ys, xs = np.mgrid[0:height, 0:width]
    with av.open(path, "w") as out:
        stream = out.add_stream("mpeg4", rate=rate)
        stream.width, stream.height = size
        stream.pix_fmt = "yuv420p"
        stream.thread_count = 1
        frames = seconds * rate
        for i in range(frames):
            t = i / frames
            cx = 20 + (width - 40) * t
            cy = height - 20 - abs(math.sin(t * 3 * math.pi)) * (height - 40)
            pixels = np.zeros((height, width, 3), np.uint8)
            pixels[:, :, 2] = 80 + (ys * 100 // height)
            pixels[:, :, 1] = 30
            ball = (xs - cx) ** 2 + (ys - cy) ** 2 < 12 ** 2
            pixels[ball] = (255, 200, 40)
            for packet in stream.encode(av.VideoFrame.from_ndarray(pixels, format="rgb24")):
                out.mux(packet)
        for packet in stream.encode():
            out.mux(packet)
    return path


def chart(window, kind, data, title, x, y):
    description = ('{"type": "%s", "data": %s, "xAxisLabel": "x", "yAxisLabel": "y", '
                   '"showXAxisLabel": True, "showYAxisLabel": False}' % (kind, data))
    plot = PlotControl.PlotControl(window, kind, "white", 200, 250, "chart", x, y, description, 1)
    plot.set_property("title", title)
    plot.canvas.draw_idle()      # the title shows when the surface is next drawn
    return plot


def build(ctx):
    folder = tempfile.mkdtemp(prefix="media_demo_")
    kept = []

    # Qt: a picture box that counts its clicks.
    utils.RESOURCES_DIR = folder
    qt_window = QWidget()
    qt_window.setWindowTitle("Demo: picture box")
    qt_window.setStyleSheet("background: #20324a;")
    qt_window.setGeometry(40, 620, 560, 200)
    picture = ImageControl.ImageControl(qt_window, "sunset", "#20324a", "white", 1.0, sunset_picture(folder),
                                        12, 12, "picture", 240, 160, 1)
    note = QLabel("ImageControl: sunset.png from RESOURCES_DIR, stretched over 240x160. "
                  "Click it with the left button.", qt_window)
    note.setStyleSheet(NOTE_STYLE)
    note.setWordWrap(True)
    note.setGeometry(270, 12, 280, 80)
    clicks = QLabel("Clicks: 0", qt_window)
    clicks.setStyleSheet(NOTE_STYLE)
    clicks.setGeometry(270, 100, 280, 24)
    count = [0]

    def clicked():
        count[0] += 1
        clicks.setText(f"Clicks: {count[0]}")
    picture.clicked.connect(clicked)
    qt_window.show()
    kept += [qt_window, picture, note, clicks]

    # Tk: video and charts.
    window = tkinter.Toplevel(ctx.tk_root)
    window.title("Demo: media widgets")
    window.geometry("900x290+680+592")
    window.configure(bg="#eeeeee")
    tkinter.Label(window, text="MovieControl: a bouncing ball (Play / Pause)   PlotControl: bar, line and pie "
                               "charts, titled through set_property", bg="#eeeeee").place(x=10, y=6)
    movie = MovieControl.MovieControl(window, "ball", 260, 250, "video", 10, 30,
                                      bouncing_ball_clip(os.path.join(folder, "ball.mp4")), 1)
    movie.load()
    movie.pack()
    movie.play()
    # Round and round: start again from the first frame when the clip ends.
    movie.player.bind("<<Ended>>", lambda event: (movie.player.stop(), movie.player.play()))
    kept.append(movie)

    kept.append(chart(window, "bar", "[3, 5, 2, 6, 4]", "Bar", 280, 30))
    kept.append(chart(window, "line", "[1, 4, 2, 5, 3, 6]", "Line", 485, 30))
    kept.append(chart(window, "pie", '[{"value": 1}, {"value": 3}, {"value": 2}]', "Pie", 690, 30))
    ctx.media_windows = (qt_window, window)
    return kept


def shoot(ctx):
    qt_window, window = ctx.media_windows
    qt_window.grab().save(str(ctx.shots / "media_picture.png"))
    window.lift()   # the screen grab shows whatever lies on top
    window.update()
    ctx.screenshot(window.winfo_id(), ctx.shots / "media_tk.png")
