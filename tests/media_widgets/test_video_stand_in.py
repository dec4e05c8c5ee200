"""The stand-in video player: it decodes the clip and shows its frames on the Tk thread."""

import time
import tkinter as tk

import pytest

from tkVideoPlayer import TkinterVideo


def pump(widget, done, timeout=5.0):
    end = time.monotonic() + timeout
    while not done() and time.monotonic() < end:
        widget.update()
        time.sleep(0.005)
    return done()


@pytest.fixture
def player(tk_window):
    video = TkinterVideo(master=tk_window, scaled=False)
    video.pack()
    yield video
    video.destroy()


def test_plays_every_frame_once_and_reports_the_end(player, clip):
    seen, ended = [], []
    player.bind("<<FrameGenerated>>", lambda e: seen.append(player.current_frame_number()))
    player.bind("<<Ended>>", lambda e: ended.append(True))
    player.load(clip)
    assert player.video_info() == {"framerate": 24.0, "duration": pytest.approx(0.5), "framesize": (64, 48)}
    player.play()
    assert pump(player, lambda: ended)
    assert seen == list(range(12)) and player.is_paused()
    # Unscaled: shown at the clip's own size; the last frame is the reddest.
    assert (player._photo.width(), player._photo.height()) == (64, 48)
    assert player.current_frame().getpixel((3, 3))[0] > 180


def test_stop_goes_back_to_the_first_frame(player, clip):
    player.load(clip)
    player.play()
    assert pump(player, lambda: player.current_frame_number() >= 4)
    player.stop()
    assert player.is_paused() and player.current_frame_number() == 0
    assert player.current_frame().getpixel((3, 3))[0] < 40


def test_nothing_plays_before_load_and_destroy_while_playing_stops_the_ticks(tk_window, clip):
    video = TkinterVideo(master=tk_window)
    video.play()
    assert video.is_paused() and video.current_frame() is None
    video.load(clip)
    video.play()
    video.destroy()
    tk_window.update()
    time.sleep(0.1)
    tk_window.update()                                # no tick runs on the destroyed label
    assert not video.winfo_exists()


def test_a_file_that_is_no_video_is_refused(player, tmp_path):
    path = tmp_path / "text.mp4"
    path.write_text("hello")
    with pytest.raises(Exception):
        player.load(str(path))
    assert player.current_frame() is None
