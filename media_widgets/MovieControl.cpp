// MovieControl: holds a Tk video player with "Play" and "Pause" buttons in a
// frame of its own inside the host's container.
#include "tk/stacking.hpp"
#include "runtime/deliverable.hpp"

namespace {

py::object tk_class(rt::Str name) { return rt::get(rt::global(RT_S("tk")), name); }

bool has_player(py::handle self) { return !rt::get(self, RT_S("player")).is_none(); }

void init(const rt::Args& a) {
    py::handle self = a[0];
    rt::set(self, RT_S("id"), a["id"]);
    rt::set(self, RT_S("frame"), a["frame"]);
    rt::set(self, RT_S("width"), a["width"]);
    rt::set(self, RT_S("height"), a["height"]);
    rt::set(self, RT_S("type"), a["type"]);
    rt::set(self, RT_S("pos_x"), a["pos_x"]);
    rt::set(self, RT_S("pos_y"), a["pos_y"]);
    rt::set(self, RT_S("video_link"), a["video_link"]);
    rt::set(self, RT_S("zIndex"), a["zIndex"]);
    rt::set(self, RT_S("player"), py::none());
    rt::set(self, RT_S("rowCol"), a["rowCol"]);

    rt::set(self, RT_S("video_frame"),
            rt::call(tk_class(RT_S("Frame")),
                     {rt::get(self, RT_S("frame")), rt::get(self, RT_S("width")), rt::get(self, RT_S("height"))},
                     RT_KW("width", "height")));
    py::object video_frame = rt::get(self, RT_S("video_frame"));
    py::object row_col = rt::get(self, RT_S("rowCol"));
    if (row_col.is_none()) {
        rt::call_method(video_frame, RT_S("place"),
                        {rt::get(self, RT_S("pos_x")), rt::get(self, RT_S("pos_y")), rt::get(self, RT_S("width")),
                         rt::get(self, RT_S("height"))},
                        RT_KW("x", "y", "width", "height"));
    } else {
        rt::call_method(video_frame, RT_S("grid"), {rt::getitem(row_col, 0), rt::getitem(row_col, 1)},
                        RT_KW("column", "row"));
    }

    rt::set(self, RT_S("play_button"),
            rt::call(tk_class(RT_S("Button")), {video_frame, RT_S("Play"), rt::get(self, RT_S("play"))},
                     RT_KW("text", "command")));
    rt::set(self, RT_S("pause_button"),
            rt::call(tk_class(RT_S("Button")), {video_frame, RT_S("Pause"), rt::get(self, RT_S("pause"))},
                     RT_KW("text", "command")));
    rt::call_method(video_frame, RT_S("bind"), {RT_S("<Destroy>"), rt::get(self, RT_S("destroy"))});
}

// A player that goes stops first, so nothing of it plays on; destroying it
// closes its file.
void retire(py::handle player) {
    rt::call_method(player, RT_S("pause"));
    rt::call_method(player, RT_S("destroy"));
}

// Each load replaces the player: only one exists at a time.
void load(py::object self) {
    py::object replaced = rt::get(self, RT_S("player"));
    if (!replaced.is_none()) retire(replaced);
    py::object player = rt::call(rt::global(RT_S("TkinterVideo")), {rt::get(self, RT_S("video_frame")), true},
                                 RT_KW("master", "scaled"));
    rt::set(self, RT_S("player"), player);
    rt::call_method(rt::get(self, RT_S("player")), RT_S("load"), {rt::get(self, RT_S("video_link"))});
}

void pack(py::object self) {
    if (!has_player(self)) return;
    rt::call_method(rt::get(self, RT_S("player")), RT_S("pack"), {true, RT_S("both")}, RT_KW("expand", "fill"));
    // The buttons follow the player in the packing order, also when they were
    // packed before it (a player that replaced an earlier one).
    py::object play_button = rt::get(self, RT_S("play_button"));
    rt::call_method(play_button, RT_S("pack"), {tk_class(RT_S("LEFT")), rt::get(self, RT_S("player"))},
                    RT_KW("side", "after"));
    rt::call_method(rt::get(self, RT_S("pause_button")), RT_S("pack"), {tk_class(RT_S("LEFT")), play_button},
                    RT_KW("side", "after"));
}

void play(py::object self) {
    if (has_player(self)) rt::call_method(rt::get(self, RT_S("player")), RT_S("play"));
}

void pause(py::object self) {
    if (has_player(self)) rt::call_method(rt::get(self, RT_S("player")), RT_S("pause"));
}

// Takes the player and the buttons down; the frame goes with the host's container.
void destroy(py::object self, py::object /*event*/) {
    if (has_player(self)) retire(rt::get(self, RT_S("player")));
    rt::call_method(rt::get(self, RT_S("play_button")), RT_S("destroy"));
    rt::call_method(rt::get(self, RT_S("pause_button")), RT_S("destroy"));
}

// The video frame is re-stacked among the container's children by the
// holder's value; the frame itself carries none.
void set_zindex(py::object self) { tk::set_held_zindex(rt::get(self, RT_S("video_frame")), self); }

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.import("tkinter", "tk");
    m.from_import("tkVideoPlayer", {"TkinterVideo"});

    m.set("MovieControl",
          rt::ClassBuilder(m.name(), "MovieControl", rt::builtin(RT_S("object")))
              .method("__init__",
                      {"self", "frame", "id", "width", "height", "type", "pos_x", "pos_y", "video_link", "zIndex",
                       rt::opt("rowCol")},
                      init)
              .method("set_zindex", {"self"}, set_zindex)
              .method("load", {"self"}, load)
              .method("pack", {"self"}, pack)
              .method("play", {"self"}, play)
              .method("pause", {"self"}, pause)
              .method("destroy", {"self", rt::opt("event")}, destroy)
              .build());
}

}  // namespace

DELIVERABLE(MovieControl, body)
