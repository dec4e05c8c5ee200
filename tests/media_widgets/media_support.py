"""Small media files the media tests make for themselves."""

import av
import numpy as np
from PIL import Image


def make_clip(path, frames=12, size=(64, 48), rate=24):
    """An MPEG-4 clip whose red level rises frame by frame (frame i: red = i * 20)."""
    with av.open(str(path), "w") as out:
        stream = out.add_stream("mpeg4", rate=rate)
        stream.width, stream.height = size
        stream.pix_fmt = "yuv420p"
        stream.thread_count = 1
        for i in range(frames):
            pixels = np.zeros((size[1], size[0], 3), np.uint8)
            pixels[:, :, 0] = min(255, i * 20)
            pixels[:, :, 2] = 60
            for packet in stream.encode(av.VideoFrame.from_ndarray(pixels, format="rgb24")):
                out.mux(packet)
        for packet in stream.encode():
            out.mux(packet)
    return path


def make_picture(path, size=(12, 8), colour="red"):
    Image.new("RGB", size, colour).save(str(path))
    return path
