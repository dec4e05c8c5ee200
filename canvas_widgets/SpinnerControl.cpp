// SpinnerControl: a loading spinner. The holder keeps one loader canvas in the
// host's container; the loader redraws its figure on a Tk timer, one tick
// scheduling the next, in one of four styles.
#include <memory>

#include "runtime/deliverable.hpp"
#include "runtime/numbers.hpp"
#include "tk/stacking.hpp"
#include "tk/tk_widget.hpp"

namespace {

// Calls f(*args, **options). rt::checked turns a null result into a thrown Python error.
py::object call_with(py::handle f, py::handle args, py::handle options) {
    return py::reinterpret_steal<py::object>(
        rt::checked([&] { return PyObject_Call(f.ptr(), args.ptr(), options.ptr()); }));
}

// ---- Loaders ------------------------------------------------------------------------

// The class BaseLoader was built as, for super() in its constructor.
std::shared_ptr<py::object> base_loader_class() {
    // One slot is shared by all callers and created on first use. body fills it after building
    // BaseLoader, and loader_init reads it when it runs, so the slot must be filled before any
    // loader is constructed.
    static auto* const cls = new std::shared_ptr<py::object>(std::make_shared<py::object>());
    return *cls;
}

// BaseLoader(frame, delay=100, **options): the options go to the canvas.
py::object loader_init(const std::vector<py::object>& args, py::dict options) {
    // args holds self, frame and delay in that order. delay defaults to 100 through the
    // kwargs_method declared in body.
    const py::object& self = args[0];
    // Takes super(BaseLoader, self).__init__, the Canvas initialiser. The class comes from the
    // shared slot, so subclasses such as RingLoader reach the Canvas initialiser correctly.
    py::object init = rt::get(rt::super(*base_loader_class(), self), RT_S("__init__"));
    // Runs Canvas(frame, **options). create_loader passes width, height and delay as keywords;
    // delay is bound as a parameter, so only width and height reach the canvas.
    call_with(init, py::make_tuple(args[1]), options);
    rt::set(self, RT_S("delay"), args[2]);
    rt::set(self, RT_S("angle"), py::int_(0));
    // A None after_id means no tick is pending; start tests for exactly this.
    rt::set(self, RT_S("after_id"), py::none());
    return py::none();
}

// Clears the canvas, draws the frame for the current angle, advances the angle and schedules the
// next tick, so each tick keeps the chain going.
void update_spinner(py::object self) {
    rt::call_method(self, RT_S("delete"), {"all"});
    rt::call_method(self, RT_S("draw_loader"));
    static PyObject* const five = PyLong_FromLong(5);
    static PyObject* const turn = PyLong_FromLong(360);
    py::object angle = rt::get(self, RT_S("angle"));
    // Advances by 5 degrees and wraps at 360. For example, 355 becomes 360 and then 0, so one turn
    // takes 72 ticks: 7.2 seconds at the default delay of 100 ms.
    py::object next = py::reinterpret_steal<py::object>(rt::checked([&] { return PyNumber_Add(angle.ptr(), five); }));
    next = py::reinterpret_steal<py::object>(rt::checked([&] { return PyNumber_Remainder(next.ptr(), turn); }));
    rt::set(self, RT_S("angle"), next);
    // after receives the bound update_spinner looked up on self at each tick.
    py::object id = rt::call_method(self, RT_S("after"),
                                    {rt::get(self, RT_S("delay")), rt::get(self, RT_S("update_spinner"))});
    // The id of the newest pending tick replaces the old one, so stop cancels the tick that would
    // actually run next.
    rt::set(self, RT_S("after_id"), id);
}

// BaseLoader's own draw_loader raises NotImplementedError. A started BaseLoader fails on its first
// tick, after delete("all") has already run.
void draw_nothing(py::object) {
    PyErr_SetNone(PyExc_NotImplementedError);
    throw py::error_already_set();
}

void start(py::object self) {
    // Starts a tick chain only when none is pending, so calling start twice does not run two
    // timers. The first frame is drawn immediately, not after the delay.
    if (rt::get(self, RT_S("after_id")).is_none()) rt::call_method(self, RT_S("update_spinner"));
    // rowCol and the geometry attributes are set on the loader by create_loader and by the
    // holder's init; holder init sets them before calling start.
    py::object row_col = rt::get(self, RT_S("rowCol"));
    // With no rowCol the canvas is placed at its stored position and size. Otherwise it goes into
    // the grid, with rowCol[0] as the column and rowCol[1] as the row.
    if (row_col.is_none())
        rt::call_method(self, RT_S("place"),
                        {rt::get(self, RT_S("pos_x")), rt::get(self, RT_S("pos_y")), rt::get(self, RT_S("width")),
                         rt::get(self, RT_S("height"))},
                        RT_KW("x", "y", "width", "height"));
    else
        rt::call_method(self, RT_S("grid"), {rt::item(row_col, py::int_(0)), rt::item(row_col, py::int_(1))},
                        RT_KW("column", "row"));
}

void stop(py::object self) {
    py::object id = rt::get(self, RT_S("after_id"));
    // Nothing is cancelled when no tick is pending. The angle is kept, so a later start continues
    // from where the spinner stopped.
    if (!id.is_none()) {
        rt::call_method(self, RT_S("after_cancel"), {id});
        rt::set(self, RT_S("after_id"), py::none());
    }
    rt::call_method(self, RT_S("delete"), {"all"});
}

// One outline arc on the fixed box (10, 10)-(90, 90).
void arc(py::handle self, py::handle start, int extent) {
    // tk.ARC is read from the module global tk each time an arc is drawn.
    py::object style = rt::get(rt::global(RT_S("tk")), RT_S("ARC"));
    // The box is fixed whatever the canvas size: an 80-by-80 area 10 in from the top-left corner.
    rt::call_method(self, RT_S("create_arc"), {10, 10, 90, 90, start, extent, style},
                    RT_KW("start", "extent", "style"));
}

// A half ring that starts at the current angle.
void draw_ring(py::object self) { arc(self, rt::get(self, RT_S("angle")), 180); }

// Two quarter arcs on opposite sides of the ring.
void draw_dual_ring(py::object self) {
    py::object angle = rt::get(self, RT_S("angle"));
    arc(self, angle, 90);
    // The opposite start is not wrapped; for example, an angle of 270 gives 450.
    py::object opposite = py::reinterpret_steal<py::object>(
        rt::checked([&] { return PyNumber_Add(angle.ptr(), py::int_(180).ptr()); }));
    arc(self, opposite, 90);
}

// A 359-degree arc rather than 360.
void draw_circle(py::object self) { arc(self, rt::get(self, RT_S("angle")), 359); }

// An exact int or float small enough that double arithmetic gives what the
// interpreter's would.
bool plain(py::handle o, double& out) {
    // Only an exact float or int qualifies. PyLong_CheckExact rejects bool and int subclasses,
    // which then take the interpreter path in draw_bars.
    if (PyFloat_CheckExact(o.ptr())) {
        out = PyFloat_AS_DOUBLE(o.ptr());
        return true;
    }
    if (!PyLong_CheckExact(o.ptr())) return false;
    int overflow = 0;
    long long v = PyLong_AsLongLongAndOverflow(o.ptr(), &overflow);
    // The bound 2^50 stays inside the 53-bit double mantissa. Overflow alone sets no Python error,
    // so the rethrow fires only if the conversion itself failed.
    if (overflow || v > (1LL << 50) || v < -(1LL << 50)) {
        if (PyErr_Occurred()) throw py::error_already_set();
        return false;
    }
    out = double(v);
    return true;
}

// Three bars, 10 wide with 5 between, centred in the canvas as it is now.
void draw_bars(py::object self) {
    static const int heights[3] = {30, 20, 30};
    // Reads the size the canvas reports now, not the width and height it was created with.
    py::object w = rt::call_method(self, RT_S("winfo_width"));
    py::object h = rt::call_method(self, RT_S("winfo_height"));
    double wd, hd;
    if (plain(w, wd) && plain(h, hd)) {
        // The three bars span 40 in all. For a canvas 100 wide, start_x is 30 and the bars begin
        // at x = 30, 45 and 60.
        const double start_x = (wd - (3 * 10 + 2 * 5)) / 2;
        for (int i = 0; i < 3; ++i) {
            const double bar = heights[i % 3];
            const double x0 = start_x + i * 15;
            // Each bar is centred vertically. On a canvas 100 high, the 30-high bars run from y =
            // 35 to 65 and the 20-high bar from 40 to 60.
            const double y0 = hd / 2 - bar / 2;
            rt::call_method(self, RT_S("create_rectangle"), {x0, y0, x0 + 10, y0 + bar, "black"}, RT_KW("fill"));
        }
        return;
    }
    // Whatever else the toolkit (or a substitute) answers meets the interpreter's operators.
    py::int_ two(2), ten(10);
    // The same layout, computed with rt's arithmetic helpers on the reported objects.
    py::object start_x = rt::div(rt::sub(w, py::int_(3 * 10 + 2 * 5)), two);
    for (int i = 0; i < 3; ++i) {
        py::int_ bar(heights[i % 3]);
        py::object x0 = rt::add(start_x, py::int_(i * 15));
        py::object y0 = rt::sub(rt::div(h, two), rt::div(bar, two));
        rt::call_method(self, RT_S("create_rectangle"), {x0, y0, rt::add(x0, ten), rt::add(y0, bar), "black"},
                        RT_KW("fill"));
    }
}

py::object create_loader(const rt::Args& a) {
    static const char* const styles[][2] = {
        {"Ring", "RingLoader"}, {"DualRing", "DualRingLoader"}, {"Facebook", "FacebookLoader"}, {"Circle", "CircleLoader"}};
    const py::object& type = a["loader_type"];
    const char* class_name = nullptr;
    // Style names match exactly, so "ring" in lower case raises ValueError with the type in the
    // message.
    if (rt::equals(type, RT_S("Ring")))
        class_name = styles[0][1];
    else if (rt::equals(type, RT_S("DualRing")))
        class_name = styles[1][1];
    else if (rt::equals(type, RT_S("Facebook")))
        class_name = styles[2][1];
    else if (rt::equals(type, RT_S("Circle")))
        class_name = styles[3][1];
    if (!class_name) {
        PyErr_SetObject(PyExc_ValueError, rt::cat({"Unknown loader type: ", type}).ptr());
        throw py::error_already_set();
    }
    // The class is looked up by name among the module globals each time create_loader is called.
    py::object cls = rt::global(class_name);
    // width and height become canvas options, and delay goes to the loader (see loader_init).
    py::object loader = rt::call(cls, {a["frame"], a["width"], a["height"], a["delay"]},
                                 RT_KW("width", "height", "delay"));
    // The holder's init sets rowCol on the loader again after this.
    rt::set(loader, RT_S("rowCol"), a["rowCol"]);
    return loader;
}

// ---- Holder ---------------------------------------------------------------------------

// The holder's own values, private to it as Python's double-underscore names are.
#define OWN(name) RT_S("_SpinnerControl__" name)

void init(const rt::Args& a) {
    py::object self = a["self"];
    rt::set(self, RT_S("properties"), py::dict());
    // Goes through the module's create_loader, so delay takes its default of 100.
    py::object loader = rt::call(rt::global(RT_S("create_loader")),
                                 {a["frame"], a["loader_type"], a["width"], a["height"], a["rowCol"]});
    rt::set(self, RT_S("loader"), loader);
    // start (called below) reads pos_x, pos_y, width, height and rowCol from the loader, so they
    // must be set before it runs.
    rt::set(loader, RT_S("pos_x"), a["pos_x"]);
    rt::set(loader, RT_S("pos_y"), a["pos_y"]);
    rt::set(loader, RT_S("width"), a["width"]);
    rt::set(loader, RT_S("height"), a["height"]);
    rt::set(loader, RT_S("rowCol"), a["rowCol"]);
    // The loader is placed or gridded and animating before its background is matched to the
    // frame's bg with a zero highlight.
    rt::call_method(loader, RT_S("start"));
    rt::set(self, RT_S("frame"), a["frame"]);
    rt::call_method(loader, RT_S("configure"), {rt::item(a["frame"], RT_S("bg")), 0},
                    RT_KW("bg", "highlightthickness"));

    // Own values start as the constructor's settings.
    rt::set(self, OWN("loader_style"), a["loader_type"]);
    // Later writes to these properties only replace the stored value. Of them, set_property
    // carries only zIndex on to the loader.
    rt::set(self, OWN("gif_image"), a["image_path"]);
    rt::set(self, OWN("type"), a["type"]);
    rt::set(self, OWN("pos_x"), a["pos_x"]);
    rt::set(self, OWN("pos_y"), a["pos_y"]);
    rt::set(self, OWN("width"), a["width"]);
    rt::set(self, OWN("height"), a["height"]);
    rt::set(self, OWN("zIndex"), a["zIndex"]);
    // The constructor's zIndex goes to the loader through tk::carry_zindex.
    tk::carry_zindex(loader, a["zIndex"]);
}

// Forwards only keyword options to the loader's place, then re-stacks through set_zindex.
py::object place(const std::vector<py::object>& args, py::dict options) {
    const py::object& self = args[0];
    call_with(rt::get(rt::get(self, RT_S("loader")), RT_S("place")), py::tuple(), options);
    rt::call_method(self, RT_S("set_zindex"));
    return py::none();
}

void set_zindex(py::object self) { tk::set_zindex(rt::get(self, RT_S("loader"))); }

// Pairs a host property name with the holder attribute that stores it.
struct OwnValue {
    rt::Str name;
    rt::Str attribute;
};

// Built once and shared by set_property and get_property. It has eight entries, all searched in
// order.
const std::vector<OwnValue>& own_values() {
    static const std::vector<OwnValue>* const table = new std::vector<OwnValue>{
        {RT_S("loaderStyle"), OWN("loader_style")}, {RT_S("gifImage"), OWN("gif_image")},
        {RT_S("type"), OWN("type")},                {RT_S("posX"), OWN("pos_x")},
        {RT_S("posY"), OWN("pos_y")},               {RT_S("width"), OWN("width")},
        {RT_S("height"), OWN("height")},            {RT_S("zIndex"), OWN("zIndex")},
    };
    return *table;
}

// "value" runs the spinner (a true value) or stops it, and is kept for reading back.
void set_property(py::object self, py::object name, py::object value) {
    // tk::set_id_or_path gets the first chance; a true result means the write is handled.
    if (tk::set_id_or_path(self, name, value)) return;
    if (rt::equals(name, RT_S("value"))) {
        rt::set_item(rt::get(self, RT_S("properties")), name, value);
        py::object loader = rt::get(self, RT_S("loader"));
        // Any true value starts the loader and any false one, such as 0 or an empty string, stops
        // it. Repeated true values do not stack timers, because start checks after_id.
        rt::call_method(loader, rt::truthy(value) ? RT_S("start") : RT_S("stop"));
        return;
    }
    for (const OwnValue& own : own_values()) {
        if (!rt::equals(name, own.name)) continue;
        rt::set(self, own.attribute, value);
        // Compares the identity of the interned name objects, so only the table's zIndex entry
        // matches and also forwards the value to the loader.
        if (own.name.ptr == RT_S("zIndex").ptr) tk::carry_zindex(rt::get(self, RT_S("loader")), value);
        return;
    }
    tk::set_generic(self, name, value);
}

py::object get_property(py::object self, py::object name) {
    py::object out;
    // Path lookups come first, then the own values, then the generic lookup for anything else.
    if (tk::get_path(self, name, out)) return out;
    for (const OwnValue& own : own_values())
        if (rt::equals(name, own.name)) return rt::get(self, own.attribute);
    return tk::get_generic(self, name);
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.import("tkinter", "tk");
    // Only ImportError is swallowed; any other error from importing PIL still propagates.
    try {
        m.from_import("PIL", {"Image", "ImageTk", "ImageEnhance"});
    } catch (py::error_already_set& e) {
        // Nothing here draws pictures; the spinner works without the imaging package.
        if (!e.matches(PyExc_ImportError)) throw;
    }

    py::object canvas = rt::get(m["tk"], RT_S("Canvas"));
    // The slot is taken before the class is built and filled right after, before any loader can be
    // created.
    auto base_slot = base_loader_class();
    // __init__ is a kwargs method so that extra keywords can flow to the Canvas initialiser.
    py::object base = rt::ClassBuilder(m.name(), "BaseLoader", canvas)
                          .attr("__init__", tk::kwargs_method(m.name(), "BaseLoader.__init__",
                                                              {"self", "frame", rt::Param("delay", py::int_(100))},
                                                              "options", loader_init))
                          .method("update_spinner", {"self"}, update_spinner,
                                  "Draw the next frame and schedule the one after.")
                          .method("draw_loader", {"self"}, draw_nothing)
                          .method("start", {"self"}, start, "Start the animation and place the canvas.")
                          .method("stop", {"self"}, stop, "Stop the animation and clear the canvas.")
                          .build();
    *base_slot = base;
    m.set("BaseLoader", base);
    // Each style subclass overrides only draw_loader and inherits the timer, start and stop from
    // BaseLoader.
    m.set("RingLoader", rt::ClassBuilder(m.name(), "RingLoader", base).method("draw_loader", {"self"}, draw_ring).build());
    m.set("DualRingLoader",
          rt::ClassBuilder(m.name(), "DualRingLoader", base).method("draw_loader", {"self"}, draw_dual_ring).build());
    m.set("FacebookLoader",
          rt::ClassBuilder(m.name(), "FacebookLoader", base).method("draw_loader", {"self"}, draw_bars).build());
    m.set("CircleLoader",
          rt::ClassBuilder(m.name(), "CircleLoader", base).method("draw_loader", {"self"}, draw_circle).build());
    // A module-level function, so the holder's init and any other caller reach it by name.
    m.set("create_loader",
          rt::make_function("create_loader",
                            {"frame", "loader_type", "width", "height", "rowCol", rt::Param("delay", py::int_(100))},
                            [](const rt::Args& a) { return create_loader(a); },
                            "A loader canvas of the named style: Ring, DualRing, Facebook or Circle.", m.name()));

    // The holder derives from object and is not a widget itself; placing, stacking and animation
    // all act on its loader.
    m.set("SpinnerControl",
          rt::ClassBuilder(m.name(), "SpinnerControl", rt::builtin("object"))
              .method("__init__",
                      {"self", "frame", "id", "image_path", "type", "pos_x", "pos_y", "width", "height",
                       "loader_type", "zIndex", rt::opt("rowCol")},
                      init)
              .attr("place", tk::kwargs_method(m.name(), "SpinnerControl.place", {"self"}, "options", place,
                                               "Place the loader canvas with the placer's options, then re-stack."))
              .method("set_zindex", {"self"}, set_zindex)
              .method("process_set_property", {"self", "property_name", "value", rt::opt("sub_property")},
                      tk::process_set_property)
              .method("set_property", {"self", "property_name", "value"}, set_property)
              .method("get_property", {"self", "property_name"}, get_property)
              .build());
}

}  // namespace

DELIVERABLE(SpinnerControl, body)
