"""Stand-in for the Tk video-player package: a Tk label that shows the frames of
a video file, decoded with PyAV and shown through PIL.ImageTk.

Everything runs on the Tk thread: `play()` shows one frame per Tk timer tick at
the video's frame rate, so no thread and no lock are involved. Virtual events,
queued on the widget: "<<Loaded>>" after `load`, "<<FrameGenerated>>" after each
frame shown, "<<Ended>>" when the last frame has been shown.
"""

import tkinter as tk

import av
from PIL import Image, ImageTk

__all__ = ["TkinterVideo"]


class TkinterVideo(tk.Label):
    """A label that plays a video. `scaled` stretches each frame over the
    label's area (keeping the proportions with `keep_aspect`); otherwise the
    frames are shown at their own size."""

    def __init__(self, master=None, scaled=True, keep_aspect=False, **options):
        options.setdefault("bg", "black")
        # No border or padding: a scaled frame is exactly the label's size, so the
        # label never asks to grow because of the frame it shows.
        for name in ("bd", "highlightthickness", "padx", "pady"):
            options.setdefault(name, 0)
        super().__init__(master, **options)
        self._scaled = bool(scaled)
        self._keep_aspect = bool(keep_aspect)
        self._container = None
        self._frames = None          # the decoder's frame iterator
        self._path = None
        self._info = {}
        self._paused = True
        self._tick = None            # id of the pending timer tick
        self._image = None           # the frame as PIL image
        self._photo = None           # the shown PhotoImage (kept, or Tk drops it)
        self._frame_number = -1
        self.bind("<Configure>", self._on_resize, add="+")

    # ---- loading --------------------------------------------------------

    def load(self, path):
        """Opens the video and shows its first frame; the player is paused."""
        self._cancel_tick()
        self._close()
        container = av.open(str(path))
        try:
            stream = container.streams.video[0]
        except IndexError:
            container.close()
            raise ValueError(f"no video stream in {path!r}") from None
        self._container = container
        self._stream = stream
        self._path = path
        rate = stream.average_rate or stream.base_rate or 25
        duration = float(stream.duration * stream.time_base) if stream.duration else (
            container.duration / av.time_base if container.duration else 0.0)
        self._info = {"framerate": float(rate), "duration": duration,
                      "framesize": (stream.codec_context.width, stream.codec_context.height)}
        self._frames = container.decode(stream)
        self._frame_number = -1
        self._paused = True
        self._next_frame()
        self._emit("<<Loaded>>")

    def video_info(self):
        """{"framerate", "duration", "framesize"} of the loaded video ({} before load)."""
        return dict(self._info)

    # ---- playing ----------------------------------------------------------

    def play(self):
        """Starts or resumes playing; nothing happens before `load`."""
        if self._frames is None or not self._paused:
            return
        self._paused = False
        self._schedule()

    def pause(self):
        """Stops at the frame shown."""
        self._paused = True
        self._cancel_tick()

    def stop(self):
        """Stops and goes back to the first frame."""
        self.pause()
        if self._path is not None:
            self.load(self._path)

    def is_paused(self):
        return self._paused

    def current_frame(self):
        """The frame shown, as a PIL image (None before the first one)."""
        return self._image

    def current_frame_number(self):
        """Index of the frame shown, from 0 (-1 before the first one)."""
        return self._frame_number

    def keep_aspect(self, keep):
        self._keep_aspect = bool(keep)
        self._show()

    def set_scaled(self, scaled, keep_aspect=False):
        self._scaled = bool(scaled)
        self._keep_aspect = bool(keep_aspect)
        self._show()

    # ---- Tk life ------------------------------------------------------------

    def destroy(self):
        self._paused = True
        self._cancel_tick()
        self._close()
        super().destroy()

    # ---- inside ---------------------------------------------------------------

    def _schedule(self):
        delay = max(1, int(round(1000 / self._info.get("framerate", 25))))
        self._tick = self.after(delay, self._on_tick)

    def _on_tick(self):
        self._tick = None
        if self._paused:
            return
        if self._next_frame():
            self._schedule()
        else:
            self._paused = True
            self._emit("<<Ended>>")

    def _next_frame(self):
        """Decodes and shows the next frame; False at the end of the video."""
        try:
            frame = next(self._frames)
        except StopIteration:
            return False
        self._image = frame.to_image()
        self._frame_number += 1
        self._show()
        self._emit("<<FrameGenerated>>")
        return True

    def _show(self):
        if self._image is None:
            return
        image = self._image
        if self._scaled:
            width, height = self.winfo_width(), self.winfo_height()
            if width > 1 and height > 1:
                if self._keep_aspect:
                    image = image.copy()
                    image.thumbnail((width, height), Image.BILINEAR)
                else:
                    image = image.resize((width, height), Image.BILINEAR)
        self._photo = ImageTk.PhotoImage(image, master=self)
        self.configure(image=self._photo)

    def _emit(self, name):
        # Queued, so handlers run from the event loop; Tk drops events for a
        # label whose window does not exist yet, so it is made to exist first.
        self.winfo_id()
        self.event_generate(name, when="tail")

    def _on_resize(self, event):
        if self._scaled:
            self._show()

    def _cancel_tick(self):
        if self._tick is not None:
            try:
                self.after_cancel(self._tick)
            except tk.TclError:
                pass
            self._tick = None

    def _close(self):
        self._frames = None
        if self._container is not None:
            self._container.close()
            self._container = None
