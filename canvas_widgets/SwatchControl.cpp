// SwatchControl: a coloured Tk frame that opens the colour dialog, reports the
// choice, and can colour the container it stands in.
#include "runtime/deliverable.hpp"
#include "tk/stacking.hpp"
#include "tk/tk_widget.hpp"

namespace {

// f(*args, **options)
py::object call_with_options(py::handle f, py::handle options) {
    // An empty tuple goes in as the positional arguments, so only the options reach f;
    // PyObject_Call needs a real tuple here, not null.
    py::tuple none;
    // PyObject_Call returns a new reference, which reinterpret_steal hands to the returned object
    // without adding another.
    return py::reinterpret_steal<py::object>(
        rt::checked([&] { return PyObject_Call(f.ptr(), none.ptr(), options.ptr()); }));
}

// The five values are stored on the instance before Frame's __init__ runs; properties starts as an
// empty dict once the frame exists.
void init(const rt::Args& a) {
    py::object self = a["self"];
    rt::set(self, RT_S("id"), a["id"]);
    rt::set(self, RT_S("back_color"), a["back_color"]);
    rt::set(self, RT_S("type"), a["type"]);
    rt::set(self, RT_S("zIndex"), a["zIndex"]);
    rt::set(self, RT_S("frame"), a["frame"]);
    // The frame is passed as the master and the two keyword names label the last two values, so
    // back_color becomes bg and the border width bd is 0.
    rt::call_method(rt::super(self), RT_S("__init__"), {a["frame"], a["back_color"], 0}, RT_KW("bg", "bd"));
    rt::set(self, RT_S("properties"), py::dict());
}

// The frame's own place, then the siblings re-stacked.
py::object place(const std::vector<py::object>& args, py::dict options) {
    const py::object& self = args[0];
    // The caller's keyword options go to place_configure unchanged; set_zindex runs after it, so
    // re-stacking sees the frame already placed.
    call_with_options(rt::get(self, RT_S("place_configure")), options);
    rt::call_method(self, RT_S("set_zindex"));
    return py::none();
}

void display_color_picker(const rt::Args& a) {
    py::object self = a["self"];
    // Arguments 1 to 4 are pos_x, pos_y, width and height. A None keeps the stored value, so a
    // value that was never set needs a real argument on the first call, or the read below finds no
    // attribute.
    if (!a[1].is_none()) rt::set(self, RT_S("pos_x"), a[1]);
    if (!a[2].is_none()) rt::set(self, RT_S("pos_y"), a[2]);
    if (!a[3].is_none()) rt::set(self, RT_S("width"), a[3]);
    if (!a[4].is_none()) rt::set(self, RT_S("height"), a[4]);
    // This goes through the instance's own place, so the siblings are re-stacked after every
    // display.
    rt::call_method(self, RT_S("place"),
                    {rt::get(self, RT_S("pos_x")), rt::get(self, RT_S("pos_y")), rt::get(self, RT_S("width")),
                     rt::get(self, RT_S("height"))},
                    RT_KW("x", "y", "width", "height"));
}

void set_parent_color(py::object self, py::object color) {
    // master is the Tk parent the frame was built with, so this recolours that container and not
    // the swatch.
    rt::call_method(rt::get(self, RT_S("master")), RT_S("configure"), {color}, RT_KW("bg"));
}

// The dialog is looked up when it opens, so a host or a test can answer it.
py::object askcolor() { return rt::get(rt::global(RT_S("colorchooser")), RT_S("askcolor")); }

void trigger_color_picker(py::object self) {
    // askcolor answers with a pair; item 1 is the colour text, which is None when the dialog is
    // cancelled.
    py::object answer = rt::call(askcolor(), {"Choose color"}, RT_KW("title"));
    py::object text = rt::item(answer, py::int_(1));
    if (text.is_none()) return;
    rt::print(rt::cat({"Selected color: ", text}));
    // back_color is updated before configure so that get_property("value") reports the new colour.
    rt::set(self, RT_S("back_color"), text);
    rt::call_method(self, RT_S("configure"), {text}, RT_KW("bg"));
}

void choose_color(py::object self) {
    // Item 0 of the answer is the RGB part, which is falsy on cancel; a cancel skips both the
    // report and the focus change.
    py::object answer = rt::call(askcolor(), {self}, RT_KW("parent"));
    if (!rt::truthy(rt::item(answer, py::int_(0)))) return;
    rt::print(rt::cat({"You chose color: ", rt::item(answer, py::int_(1))}));
    rt::call_method(rt::get(self, RT_S("master")), RT_S("focus_set"));
}

// "value" is the picker's current colour.
py::object get_property(py::object self, py::object name) {
    py::object out;
    // tk::get_path is asked first, and when it answers, its value wins, even for "value".
    if (tk::get_path(self, name, out)) return out;
    if (rt::equals(name, RT_S("value"))) return rt::get(self, RT_S("back_color"));
    return tk::get_generic(self, name);
}

void body(rt::Module& m) {
    m.import("tkinter", "tk");
    m.from_import("tkinter", {"colorchooser"});
    m.from_import("tessal.shared", {"utils"});

    // The class is built on tk.Frame. place is set with tk::kwargs_method so that the placer's
    // keyword options are gathered into one dict for place().
    m.set("SwatchControl",
          rt::ClassBuilder(m.name(), "SwatchControl", rt::get(m["tk"], RT_S("Frame")))
              .method("__init__", {"self", "frame", "id", "back_color", "type", "zIndex"}, init)
              .attr("place", tk::kwargs_method(m.name(), "SwatchControl.place", {"self"}, "kwargs", place,
                                               "Place the picker with the placer's options, then re-stack its siblings."))
              .method("display_color_picker",
                      {"self", rt::opt("pos_x"), rt::opt("pos_y"), rt::opt("width"), rt::opt("height")},
                      display_color_picker, "Place the picker; a position or size left out keeps its last value.")
              .method("set_parent_color", {"self", "color"}, set_parent_color,
                      "Set the background of the container the picker stands in.")
              .method("trigger_color_picker", {"self"}, trigger_color_picker,
                      "Open the colour dialog; a chosen colour becomes the picker's background.")
              .method("choose_color", {"self"}, choose_color, "Open the colour dialog and report the choice.")
              .method("set_zindex", {"self"}, [](py::object self) { tk::set_zindex(self); })
              .method("process_set_property", {"self", "property_name", "value", rt::opt("sub_property")},
                      tk::process_set_property)
              .method("set_property", {"self", "property_name", "value"}, tk::widget_set_property)
              .method("get_property", {"self", "property_name"}, get_property)
              .build());
}

}  // namespace

DELIVERABLE(SwatchControl, body)
