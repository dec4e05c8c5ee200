// SliderControl: a horizontal track bar drawn on a Tk canvas. A press or a drag
// with the first button moves the round thumb under the pointer and sets the
// value between minimum and maximum; the host sets and reads it by name.
#include "runtime/deliverable.hpp"
#include "tk/stacking.hpp"
#include "tk/tk_container.hpp"
#include "tk/tk_widget.hpp"

namespace {

// ---- Arithmetic with the interpreter's own rules (true division, its errors) ----

py::object num(PyObject* r) { return py::reinterpret_steal<py::object>(rt::checked([&] { return r; })); }
py::object add(py::handle a, py::handle b) { return num(PyNumber_Add(a.ptr(), b.ptr())); }
py::object sub(py::handle a, py::handle b) { return num(PyNumber_Subtract(a.ptr(), b.ptr())); }
py::object mul(py::handle a, py::handle b) { return num(PyNumber_Multiply(a.ptr(), b.ptr())); }
py::object div(py::handle a, py::handle b) { return num(PyNumber_TrueDivide(a.ptr(), b.ptr())); }
bool less(py::handle a, py::handle b) {
    int r = PyObject_RichCompareBool(a.ptr(), b.ptr(), Py_LT);
    if (r < 0) throw py::error_already_set();
    return r == 1;
}
bool greater(py::handle a, py::handle b) {
    int r = PyObject_RichCompareBool(a.ptr(), b.ptr(), Py_GT);
    if (r < 0) throw py::error_already_set();
    return r == 1;
}
const py::int_& two() {
    static const py::int_* const v = new py::int_(2);
    return *v;
}

// r + (value - minimum) / (maximum - minimum) * (width - 2 * r)
py::object thumb_x(py::handle self, py::handle value) {
    py::object r = rt::get(self, RT_S("pointer_radius"));
    py::object minimum = rt::get(self, RT_S("minimum"));
    py::object maximum = rt::get(self, RT_S("maximum"));
    py::object width = rt::get(self, RT_S("width"));
    return add(r, mul(div(sub(value, minimum), sub(maximum, minimum)), sub(width, mul(two(), r))));
}

// The thumb's box around x on the centre line.
void put_thumb(py::handle self, py::handle x, py::handle r) {
    py::object h = div(rt::get(self, RT_S("height")), two());
    rt::call_method(self, RT_S("coords"),
                    {rt::get(self, RT_S("thumb")), sub(x, r), sub(h, r), add(x, r), add(h, r)});
}

// x kept within [r, width - r], the upper bound first.
py::object clamped(py::handle self, py::object x, const py::object& r) {
    py::object right = sub(rt::get(self, RT_S("width")), r);
    if (!less(x, right)) x = right;
    if (!greater(x, r)) x = r;
    return x;
}

// ---- Construction -------------------------------------------------------------

void init(const rt::Args& a) {
    py::object self = a["self"];
    // An empty range has no thumb positions; refuse it before anything exists.
    if (rt::eq(a["minimum"], a["maximum"]))
        throw py::value_error("SliderControl needs a minimum that differs from its maximum");

    py::object back = tk::rgba_to_rgb(a["back_color"]);
    py::object pointer_color = tk::rgba_to_rgb(a["fore_color"]);
    py::object line_color = tk::rgba_to_rgb(a["back_color"]);
    py::object frame = a["frame"];

    // The canvas asks for the slider's size, so a container in a grid cell takes it.
    rt::call_method(rt::super(self), RT_S("__init__"),
                    {frame, back, 0, 0, "flat", a["width"], a["height"]},
                    RT_KW("bg", "highlightthickness", "borderwidth", "relief", "width", "height"));

    rt::set(self, RT_S("id"), a["id"]);
    rt::set(self, RT_S("width"), a["width"]);
    rt::set(self, RT_S("height"), a["height"]);
    rt::set(self, RT_S("minimum"), a["minimum"]);
    rt::set(self, RT_S("maximum"), a["maximum"]);
    rt::set(self, RT_S("step"), a["step"]);
    rt::set(self, RT_S("value"), a["minimum"]);
    rt::set(self, RT_S("pointer_radius"), py::int_(10));
    rt::set(self, RT_S("line_height"), py::int_(5));
    rt::set(self, RT_S("rowCol"), a["rowCol"]);
    rt::set(self, RT_S("pos_x"), a["pos_x"]);
    rt::set(self, RT_S("pos_y"), a["pos_y"]);
    rt::set(self, RT_S("properties"), py::dict());

    rt::call_method(self, RT_S("draw_track_and_thumb"), {line_color, pointer_color});

    py::object row_col = a["rowCol"];
    if (row_col.is_none())
        rt::call_method(frame, RT_S("place"), {a["pos_x"], a["pos_y"], a["width"], a["height"]},
                        RT_KW("x", "y", "width", "height"));
    else
        rt::call_method(frame, RT_S("grid"), {rt::item(row_col, py::int_(0)), rt::item(row_col, py::int_(1))},
                        RT_KW("column", "row"));
    rt::call_method(self, RT_S("pack"));
    rt::call_method(self, RT_S("config"), {rt::item(frame, RT_S("bg")), 0}, RT_KW("bg", "highlightthickness"));
    rt::call_method(self, RT_S("bind"), {"<Button-1>", rt::get(self, RT_S("click"))});
    rt::call_method(self, RT_S("bind"), {"<B1-Motion>", rt::get(self, RT_S("drag"))});
}

// ---- Drawing and moving ---------------------------------------------------------------

// The canvas tag of the newest track line: one no host would give its own items,
// which would otherwise be reshaped with the track and lose the tag at a redraw.
rt::Str track_tag() { return RT_S("SliderControl.track"); }

void draw_track_and_thumb(py::object self, py::object line_color, py::object pointer_color) {
    py::object x = rt::call_method(self, RT_S("calculate_thumb_x"), {rt::get(self, RT_S("value"))});
    py::object r = rt::get(self, RT_S("pointer_radius"));
    py::object h = div(rt::get(self, RT_S("height")), two());
    py::object right = sub(rt::get(self, RT_S("width")), r);
    // Only the newest track carries the tag, so a geometry change redraws that one.
    rt::call_method(self, RT_S("dtag"), {track_tag(), track_tag()});
    rt::call_method(self, RT_S("create_line"),
                    {r, h, right, h, line_color, rt::get(self, RT_S("line_height")), track_tag()},
                    RT_KW("fill", "width", "tags"));
    py::object thumb = rt::call_method(self, RT_S("create_oval"),
                                       {sub(x, r), sub(h, r), add(x, r), add(h, r), pointer_color, ""},
                                       RT_KW("fill", "outline"));
    rt::set(self, RT_S("thumb"), thumb);
}

py::object calculate_thumb_x(py::object self, py::object value) { return thumb_x(self, value); }

// An exact int or float small enough that double arithmetic gives what the
// interpreter's would.
bool plain(py::handle o, double& out) {
    if (PyFloat_CheckExact(o.ptr())) {
        out = PyFloat_AS_DOUBLE(o.ptr());
        return true;
    }
    if (!PyLong_CheckExact(o.ptr())) return false;
    int overflow = 0;
    long long v = PyLong_AsLongLongAndOverflow(o.ptr(), &overflow);
    if (overflow || v > (1LL << 50) || v < -(1LL << 50)) {
        if (PyErr_Occurred()) throw py::error_already_set();
        return false;
    }
    out = double(v);
    return true;
}

bool real(py::handle o) { return PyLong_Check(o.ptr()) || PyFloat_Check(o.ptr()); }

// Where x lies along the track, from 0 at its left end. A track of no length
// (a slider twice the radius wide) has one point, the left end: 0.0 for a
// range of ints and floats, as the division gives at other widths, and an
// exact 0 for any other numbers (Decimal, Fraction), which may not mix with
// floats.
py::object along(py::handle x, py::handle r, py::handle track, py::handle minimum, py::handle span) {
    if (!rt::truthy(track)) {
        static PyObject* const real_start = PyFloat_FromDouble(0.0);
        static PyObject* const exact_start = PyLong_FromLong(0);
        PyObject* start = real(minimum) && real(span) ? real_start : exact_start;
        return py::reinterpret_borrow<py::object>(start);
    }
    return div(sub(x, r), track);
}

void move_thumb_any(py::handle self, py::object x) {
    py::object r = rt::get(self, RT_S("pointer_radius"));
    x = clamped(self, x, r);
    put_thumb(self, x, r);
    py::object minimum = rt::get(self, RT_S("minimum"));
    py::object span = sub(rt::get(self, RT_S("maximum")), minimum);
    py::object track = sub(rt::get(self, RT_S("width")), mul(two(), r));
    rt::set(self, RT_S("value"), add(minimum, mul(along(x, r, track, minimum, span), span)));
}

// The drag step. Plain numbers take the double arithmetic and the canvas's own
// command; anything else goes through the interpreter's operators.
void move_thumb_to(py::handle self, py::handle x) {
    py::object r = rt::get(self, RT_S("pointer_radius"));
    py::object width = rt::get(self, RT_S("width"));
    py::object height = rt::get(self, RT_S("height"));
    py::object minimum = rt::get(self, RT_S("minimum"));
    py::object maximum = rt::get(self, RT_S("maximum"));
    double xd, rd, wd, hd, lo, hi;
    if (plain(x, xd) && plain(r, rd) && plain(width, wd) && plain(height, hd) && plain(minimum, lo) &&
        plain(maximum, hi)) {
        double at = xd < wd - rd ? xd : wd - rd;
        if (!(at > rd)) at = rd;
        const double h = hd / 2;
        tk::move_item(self, rt::get(self, RT_S("thumb")), at - rd, h - rd, at + rd, h + rd);
        const double track = wd - 2 * rd;
        const double along = track != 0 ? (at - rd) / track : 0.0;
        py::object value = py::reinterpret_steal<py::object>(
            rt::checked([&] { return PyFloat_FromDouble(lo + along * (hi - lo)); }));
        rt::set(self, RT_S("value"), value);
        return;
    }
    move_thumb_any(self, py::reinterpret_borrow<py::object>(x));
}

void move_thumb(py::object self, py::object x) { move_thumb_to(self, x); }

// self.move_thumb(x), straight to the drag step while no one overrides it.
void call_move_thumb(py::handle self, py::handle x) {
    if (rt::as_built(self, RT_S("move_thumb")))
        move_thumb_to(self, x);
    else
        rt::call_method(self, RT_S("move_thumb"), {x});
}

void on_pointer(py::object self, py::object event) { call_move_thumb(self, rt::get(event, RT_S("x"))); }

void set(py::object self, py::object value) {
    rt::set(self, RT_S("value"), value);
    call_move_thumb(self, thumb_x(self, value));
}

void update_progress(py::object self, py::object value) {
    py::object maximum = rt::get(self, RT_S("maximum"));
    py::object v = less(maximum, value) ? maximum : value;
    py::object minimum = rt::get(self, RT_S("minimum"));
    if (greater(minimum, v)) v = minimum;
    rt::call_method(self, RT_S("set"), {v});
}

void step_progress(py::object self) {
    py::object next = add(rt::get(self, RT_S("value")), rt::get(self, RT_S("step")));
    rt::call_method(self, RT_S("set"), {next});
}

// ---- Geometry changes from the host ------------------------------------------------

// The track and the thumb follow the current width and height; the value stays.
void redraw(py::handle self) {
    py::object r = rt::get(self, RT_S("pointer_radius"));
    py::object h = div(rt::get(self, RT_S("height")), two());
    py::object right = sub(rt::get(self, RT_S("width")), r);
    rt::call_method(self, RT_S("coords"), {track_tag(), r, h, right, h});
    put_thumb(self, clamped(self, thumb_x(self, rt::get(self, RT_S("value"))), r), r);
}

// A placed slider moves and sizes its container; one in a grid cell stays in
// the cell and only takes the new size.
void apply_geometry(py::handle self, bool size_changed) {
    py::object frame = rt::get(self, RT_S("master"));
    py::object width = rt::get(self, RT_S("width"));
    py::object height = rt::get(self, RT_S("height"));
    if (size_changed) {
        rt::call_method(self, RT_S("configure"), {width, height}, RT_KW("width", "height"));
        if (!rt::get(self, RT_S("rowCol")).is_none())
            rt::call_method(frame, RT_S("configure"), {width, height}, RT_KW("width", "height"));
    }
    if (rt::get(self, RT_S("rowCol")).is_none())
        rt::call_method(frame, RT_S("place"),
                        {rt::get(self, RT_S("pos_x")), rt::get(self, RT_S("pos_y")), width, height},
                        RT_KW("x", "y", "width", "height"));
    redraw(self);
}

void set_property(py::object self, py::object name, py::object value) {
    if (tk::set_id_or_path(self, name, value)) return;
    if (rt::equals(name, RT_S("value"))) {
        rt::set(self, RT_S("value"), value);
        rt::call_method(self, RT_S("set"), {value});
    } else if (rt::equals(name, RT_S("type"))) {
        rt::set(self, RT_S("type_"), value);
    } else if (rt::equals(name, RT_S("posX"))) {
        rt::set(self, RT_S("pos_x"), value);
        apply_geometry(self, false);
    } else if (rt::equals(name, RT_S("posY"))) {
        rt::set(self, RT_S("pos_y"), value);
        apply_geometry(self, false);
    } else if (rt::equals(name, RT_S("width"))) {
        rt::set(self, RT_S("width"), value);
        apply_geometry(self, true);
    } else if (rt::equals(name, RT_S("height"))) {
        rt::set(self, RT_S("height"), value);
        apply_geometry(self, true);
    } else if (rt::equals(name, RT_S("zIndex"))) {
        rt::set(self, RT_S("zIndex"), value);
    } else {
        tk::set_generic(self, name, value);
    }
}

// A value only set_property gives; before that the name is as unknown as any
// property never set.
py::object set_value(py::handle self, py::handle name, rt::Str attribute) {
    PyObject* v = PyObject_GetAttr(self.ptr(), attribute.ptr);
    if (!v) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw py::error_already_set();
        PyErr_Clear();
        PyErr_SetObject(PyExc_KeyError, name.ptr());
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::object>(v);
}

py::object get_property(py::object self, py::object name) {
    // The host's literal "value" is the interned name itself, and holds no "/".
    if (name.ptr() == RT_S("value").ptr) return rt::get(self, RT_S("value"));
    py::object out;
    if (tk::get_path(self, name, out)) return out;
    if (rt::equals(name, RT_S("value"))) return rt::get(self, RT_S("value"));
    if (rt::equals(name, RT_S("type"))) return set_value(self, name, RT_S("type_"));
    if (rt::equals(name, RT_S("posX"))) return rt::get(self, RT_S("pos_x"));
    if (rt::equals(name, RT_S("posY"))) return rt::get(self, RT_S("pos_y"));
    if (rt::equals(name, RT_S("width"))) return rt::get(self, RT_S("width"));
    if (rt::equals(name, RT_S("height"))) return rt::get(self, RT_S("height"));
    if (rt::equals(name, RT_S("zIndex"))) return set_value(self, name, RT_S("zIndex"));
    return tk::get_generic(self, name);
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.from_import("tkinter", {"ttk"});
    m.import("tkinter", "tk");

    m.set("SliderControl",
          rt::ClassBuilder(m.name(), "SliderControl", rt::get(m["tk"], RT_S("Canvas")))
              .method("__init__",
                      {"self", "frame", "id", "back_color", "fore_color", "text_font", "width", "height", "type",
                       "pos_x", "pos_y", "minimum", "maximum", "step", "zIndex", rt::opt("rowCol")},
                      init)
              .method("draw_track_and_thumb", {"self", "line_color", "pointer_color"}, draw_track_and_thumb,
                      "Draw the track line and a thumb at the current value.")
              .method("calculate_thumb_x", {"self", "value"}, calculate_thumb_x,
                      "The horizontal position of a value on the track.")
              .method("click", {"self", "event"}, on_pointer, "Move the thumb to the pressed position.")
              .method("drag", {"self", "event"}, on_pointer, "Move the thumb with the pointer.")
              .method("move_thumb", {"self", "x"}, move_thumb,
                      "Move the thumb to x, kept on the track, and set the value from its position.")
              .method("set", {"self", "value"}, set, "Set the value and move the thumb to it.")
              .method("update_progress", {"self", "value"}, update_progress,
                      "Set the value, clamped to the range.")
              .method("step_progress", {"self"}, step_progress, "Add one step to the value.")
              .method("process_set_property", {"self", "property_name", "value", rt::opt("sub_property")},
                      tk::process_set_property)
              .method("set_property", {"self", "property_name", "value"}, set_property)
              .method("get_property", {"self", "property_name"}, get_property)
              .method("set_zindex", {"self"}, [](py::object self) { tk::set_zindex(self); })
              .build());
}

}  // namespace

DELIVERABLE(SliderControl, body)
