"""The video holder: its frame and buttons, and its calls before and after a video is loaded."""

import os
import threading
import time
import tkinter as tk

import pytest

import MovieControl
from tkVideoPlayer import TkinterVideo


@pytest.fixture
def container(tk_window):
    frame = tk.Frame(tk_window, width=500, height=380)
    frame.place(x=0, y=0, width=500, height=380)
    tk_window.update()
    yield frame
    if frame.winfo_exists():
        frame.destroy()


@pytest.fixture
def make(container, clip):
    def make(cls=MovieControl.MovieControl, **changes):
        args = dict(id="v1", width=320, height=240, type="video", pos_x=10, pos_y=20, video_link=clip, zIndex=3)
        return cls(container, **{**args, **changes})
    return make


@pytest.fixture
def movie(make):
    return make()


def play_until(movie, done, timeout=5.0):
    end = time.monotonic() + timeout
    while not done() and time.monotonic() < end:
        movie.frame.update()
        time.sleep(0.005)
    return done()


# ---- construction -----------------------------------------------------------------------

def test_construction_makes_a_placed_frame_with_two_unshown_buttons(movie, container, clip):
    assert list(vars(movie)) == ["id", "frame", "width", "height", "type", "pos_x", "pos_y", "video_link", "zIndex",
                                 "player", "rowCol", "video_frame", "play_button", "pause_button"]
    assert movie.player is None and movie.rowCol is None and movie.video_link == clip
    frame = movie.video_frame
    assert frame.master is container and isinstance(frame, tk.Frame)
    assert (frame.cget("width"), frame.cget("height")) == (320, 240)
    container.update()
    assert frame.winfo_manager() == "place"
    assert (frame.winfo_x(), frame.winfo_y(), frame.winfo_width(), frame.winfo_height()) == (10, 20, 320, 240)
    assert not hasattr(frame, "zIndex")              # the value is the holder's: siblings' stacking leaves the frame alone
    assert [b.cget("text") for b in (movie.play_button, movie.pause_button)] == ["Play", "Pause"]
    assert all(b.master is frame and b.winfo_manager() == "" for b in (movie.play_button, movie.pause_button))
    assert frame.winfo_children() == [movie.play_button, movie.pause_button]


def test_a_grid_cell_takes_the_place_of_the_placer(make, container):
    movie = make(rowCol=[2, 1])
    container.update()
    frame = movie.video_frame
    assert frame.winfo_manager() == "grid"
    assert (frame.grid_info()["column"], frame.grid_info()["row"]) == (2, 1)


def test_a_grid_cell_that_cannot_be_indexed_fails_after_the_frame_exists(make, container):
    with pytest.raises(TypeError):
        make(rowCol=5)
    frames = [c for c in container.winfo_children() if isinstance(c, tk.Frame)]
    assert len(frames) == 1 and frames[0].winfo_manager() == ""


# ---- before a video is loaded -------------------------------------------------------------

def test_pack_play_and_pause_do_nothing_before_load(movie):
    movie.pack()
    movie.play()
    movie.pause()
    movie.play_button.invoke()
    movie.pause_button.invoke()
    assert movie.player is None
    assert [b.winfo_manager() for b in (movie.play_button, movie.pause_button)] == ["", ""]


def test_destroy_before_load_takes_the_buttons_only_and_may_run_twice(movie):
    movie.destroy()
    movie.destroy()
    assert not movie.play_button.winfo_exists() and not movie.pause_button.winfo_exists()
    assert movie.video_frame.winfo_exists() and movie.video_frame.winfo_children() == []


# ---- with a video -----------------------------------------------------------------------

def test_load_makes_a_scaled_player_in_the_frame_without_showing_it(movie, clip):
    movie.load()
    player = movie.player
    assert isinstance(player, TkinterVideo) and player.master is movie.video_frame
    assert player.winfo_manager() == ""
    assert player.video_info()["framesize"] == (64, 48)
    assert player.current_frame_number() == 0 and player.is_paused()


def test_pack_shows_the_player_then_play_and_pause_side_by_side(movie):
    movie.load()
    movie.pack()
    movie.video_frame.update()
    player, play, pause = movie.player, movie.play_button, movie.pause_button
    assert player.pack_info()["expand"] == 1 and player.pack_info()["fill"] == "both"
    assert [b.pack_info()["side"] for b in (play, pause)] == ["left", "left"]
    assert movie.video_frame.pack_slaves() == [player, play, pause]
    assert play.winfo_x() < pause.winfo_x()
    # Scaled: the shown frame fills the player's area.
    assert (player._photo.width(), player._photo.height()) == (player.winfo_width(), player.winfo_height())
    assert player.winfo_width() == 320


def test_play_shows_the_frames_and_pause_stops_them(movie):
    movie.load()
    movie.pack()
    movie.play_button.invoke()
    assert not movie.player.is_paused()
    assert play_until(movie, lambda: movie.player.current_frame_number() >= 3)
    movie.pause_button.invoke()
    stopped_at = movie.player.current_frame_number()
    assert movie.player.is_paused()
    time.sleep(0.2)
    movie.frame.update()
    assert movie.player.current_frame_number() == stopped_at
    movie.play()
    assert play_until(movie, lambda: movie.player.is_paused())     # ran to the end
    assert movie.player.current_frame_number() == 11
    red, _, _ = movie.player.current_frame().getpixel((5, 5))
    assert red > 180


def open_files(path):
    """How many of this process's file descriptors are open on the file."""
    found = 0
    for fd in os.listdir("/proc/self/fd"):
        try:
            found += os.readlink(f"/proc/self/fd/{fd}") == path
        except OSError:
            pass
    return found


def players(movie):
    return [w for w in movie.video_frame.winfo_children() if isinstance(w, TkinterVideo)]


def pending_timers(widget):
    return widget.tk.splitlist(widget.tk.call("after", "info"))


def test_a_second_load_replaces_the_player_and_later_calls_concern_the_new_one(movie, clip):
    movie.load()
    movie.pack()
    movie.play()
    first = movie.player
    movie.load()
    second = movie.player
    assert second is not first and not first.winfo_exists() and first.is_paused()
    assert players(movie) == [second] and second.winfo_manager() == "" and open_files(clip) == 1
    movie.pack()                                     # in the place of the first: the buttons still follow it
    movie.video_frame.update()
    assert movie.video_frame.pack_slaves() == [second, movie.play_button, movie.pause_button]
    assert second.winfo_width() == 320
    movie.play()
    assert not second.is_paused()
    movie.destroy()
    assert not second.winfo_exists() and movie.player is second


@pytest.mark.parametrize("steps", [
    "load " * 6,
    "load pack play " * 4,
    "load play pause load play load",
])
@pytest.mark.parametrize("ending", ["holder", "container"])
def test_players_do_not_pile_up_and_destroy_leaves_nothing_behind(movie, clip, container, steps, ending):
    threads = threading.active_count()
    timers = set(pending_timers(container))
    for step in steps.split():
        getattr(movie, step)()
        movie.frame.update()
        assert len(players(movie)) == 1 and open_files(clip) == 1
    if ending == "holder":
        movie.destroy()
    else:
        container.destroy()
    container.update_idletasks() if ending == "holder" else movie.frame.master.update()
    assert not movie.player.winfo_exists() and open_files(clip) == 0
    assert threading.active_count() == threads
    assert not set(pending_timers(movie.frame.master)) - timers


def test_destroy_takes_the_player_and_buttons_and_keeps_the_frame(movie):
    movie.load()
    movie.pack()
    movie.play()
    movie.destroy()
    assert movie.video_frame.winfo_exists() and movie.video_frame.winfo_children() == []
    assert movie.player is not None and not movie.player.winfo_exists()
    movie.destroy()                                  # again: no error
    movie.frame.update()


def test_the_video_link_is_handed_to_the_player_unchanged(make, tmp_path):
    movie = make(video_link=str(tmp_path / "missing.mp4"))
    with pytest.raises(Exception) as caught:
        movie.load()
    assert "missing.mp4" in str(caught.value)


def test_destroying_the_container_runs_destroy_once_with_the_event(make, container):
    calls = []

    class Recorded(MovieControl.MovieControl):
        def destroy(self, event=None):
            calls.append(event)
            super().destroy(event)

    movie = make(Recorded)
    movie.load()
    movie.pack()
    container.destroy()
    assert len(calls) == 1 and isinstance(calls[0], tk.Event)
    assert calls[0].widget is movie.video_frame


def test_set_zindex_stacks_the_frame_with_the_holders_value(make, container):
    movie = make(zIndex=3)
    low = tk.Frame(container)                        # made later: above the video frame
    low.place(x=0, y=0, width=50, height=50)
    low.zIndex = 9
    container.update()

    def stacked():
        return [str(w) for w in container.tk.call("winfo", "children", container._w)]
    assert stacked().index(str(low)) > stacked().index(str(movie.video_frame))
    movie.set_zindex()
    # The sibling with the greater value ends directly below the video frame.
    assert stacked().index(str(low)) == stacked().index(str(movie.video_frame)) - 1
