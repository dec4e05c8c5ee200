// PlotControl: a matplotlib chart drawn from a JSON chart description into a
// Tk container. The chart object holds the figure; the figure canvas's Tk
// widget (the drawing surface) stands in the container.
#include <cctype>
#include <string>

#include "media_widgets/chart_description.hpp"
#include "runtime/deliverable.hpp"
#include "tk/stacking.hpp"
#include "tk/tk_widget.hpp"

namespace {

// ---- ChartOptions --------------------------------------------------------

void options_init(const rt::Args& a) {
    py::handle self = a[0];
    rt::set(self, RT_S("type"), a[1]);
    rt::set(self, RT_S("data"), a[2]);
    rt::set(self, RT_S("xAxisLabel"), a[3]);
    rt::set(self, RT_S("yAxisLabel"), a[4]);
    rt::set(self, RT_S("showXAxisLabel"), a[5]);
    rt::set(self, RT_S("showYAxisLabel"), a[6]);
}

// The description text with Python's True / False read as JSON's literals.
py::object with_json_literals(py::handle text) {
    if (!PyUnicode_Check(text.ptr())) {
        // Not a text: whatever it makes of the replacement, or its own error.
        py::object t = rt::call_method(text, RT_S("replace"), {RT_S("True"), RT_S("true")});
        return rt::call_method(t, RT_S("replace"), {RT_S("False"), RT_S("false")});
    }
    const std::string converted = chart::json_literals(rt::utf8(text));
    return py::reinterpret_steal<py::object>(rt::checked([&] {
        return PyUnicode_DecodeUTF8(converted.data(), Py_ssize_t(converted.size()), "surrogatepass");
    }));
}

// ChartOptions from the members of the parsed description, taken in the record's order.
py::object read_description(py::handle text) {
    py::object parsed = rt::call_method(rt::global(RT_S("json")), RT_S("loads"), {with_json_literals(text)});
    py::object type = rt::item(parsed, RT_S("type"));
    py::object data = rt::item(parsed, RT_S("data"));
    py::object x_label = rt::item(parsed, RT_S("xAxisLabel"));
    py::object y_label = rt::item(parsed, RT_S("yAxisLabel"));
    py::object show_x = rt::item(parsed, RT_S("showXAxisLabel"));
    py::object show_y = rt::item(parsed, RT_S("showYAxisLabel"));
    return rt::call(rt::global(RT_S("ChartOptions")), {type, data, x_label, y_label, show_x, show_y});
}

// ---- Drawing -------------------------------------------------------------

// [element[member] for element in data]
py::list members(py::handle data, rt::Str member) {
    py::list out;
    py::object it = py::reinterpret_steal<py::object>(rt::checked([&] { return PyObject_GetIter(data.ptr()); }));
    while (PyObject* element = PyIter_Next(it.ptr())) {
        py::object e = py::reinterpret_steal<py::object>(element);
        out.append(rt::item(e, member));
    }
    if (PyErr_Occurred()) throw py::error_already_set();
    return out;
}

void draw_bar(py::handle ax, py::handle data) {
    const Py_ssize_t n = PyObject_Size(data.ptr());
    if (n < 0) throw py::error_already_set();
    py::object positions = rt::call(rt::builtin(RT_S("range")), {py::int_(n)});
    rt::call_method(ax, RT_S("bar"), {positions, data});
}

void draw_pie(py::handle ax, py::handle data) {
    py::list values = members(data, RT_S("value"));
    rt::call_method(ax, RT_S("pie"), {values, RT_S("%1.1f%%")}, RT_KW("autopct"));
}

void draw_scatter(py::handle ax, py::handle data) {
    py::list xs = members(data, RT_S("x"));
    py::list ys = members(data, RT_S("y"));
    rt::call_method(ax, RT_S("scatter"), {xs, ys});
}

void display_chart(py::object self) {
    py::object options = rt::get(self, RT_S("chart_options"));
    py::object type = rt::get(options, RT_S("type"));
    py::object data = rt::get(options, RT_S("data"));
    py::object ax = rt::get(self, RT_S("ax"));
    // The type is a table key: one that cannot be hashed fails as the lookup would.
    if (PyObject_Hash(type.ptr()) == -1) throw py::error_already_set();
    // Each call draws the chart once: what an earlier call drew goes first.
    rt::call_method(ax, RT_S("clear"));
    if (rt::equals(type, RT_S("line")))
        rt::call_method(ax, RT_S("plot"), {data});
    else if (rt::equals(type, RT_S("bar")))
        draw_bar(ax, data);
    else if (rt::equals(type, RT_S("pie")))
        draw_pie(ax, data);
    else if (rt::equals(type, RT_S("scatter")))
        draw_scatter(ax, data);
    else if (rt::equals(type, RT_S("histogram")))
        rt::call_method(ax, RT_S("hist"), {data});
    rt::call_method(rt::get(self, RT_S("canvas")), RT_S("draw"));
}

// ---- PlotControl -----------------------------------------------------------

py::object surface(py::handle self) {
    return rt::call_method(rt::get(self, RT_S("canvas")), RT_S("get_tk_widget"));
}

// matplotlib's Tk canvas binds handlers of its own on the toplevel window;
// they hold the canvas, and so the figure, for as long as that window lives.
// The chart takes them off once its drawing surface has gone, after they ran
// for it (the "close_event" the host may have connected comes from them).

py::list commands_of(py::handle toplevel) {
    py::object names = rt::get(toplevel, RT_S("_tclCommands"));
    py::list copy;
    if (names.is_none()) return copy;
    for (py::handle name : names) copy.append(name);
    return copy;
}

bool names_any(py::handle line, const py::list& names) {
    for (py::handle name : names)
        if (rt::contains(line, name)) return true;
    return false;
}

void release_toplevel_bindings(py::handle toplevel, const py::list& names) {
    py::object tcl = rt::get(toplevel, RT_S("tk"));
    py::object path = rt::get(toplevel, RT_S("_w"));
    for (py::handle sequence : rt::call_method(toplevel, RT_S("bind"))) {
        py::object script = rt::call_method(toplevel, RT_S("bind"), {sequence});
        py::list lines = rt::call_method(script, RT_S("split"), {"\n"});
        py::list kept;
        for (py::handle line : lines)
            if (!names_any(line, names)) kept.append(line);
        if (kept.size() == lines.size()) continue;
        py::object joined = rt::call_method(py::str("\n"), RT_S("join"), {kept});
        rt::call_method(tcl, RT_S("call"), {"bind", path, sequence, joined});
    }
    for (py::handle name : names)
        if (rt::contains(commands_of(toplevel), name)) rt::call_method(toplevel, RT_S("deletecommand"), {name});
}

// A text as one Tcl word: each character other than a letter or digit escaped.
std::string tcl_word(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && !(c & 0x80)) out += '\\';
        out += c;
    }
    return out;
}

// FigureCanvasTkAgg(fig, master=frame), its toplevel handlers released once its surface is gone.
py::object figure_canvas(py::handle fig, py::handle frame) {
    py::object toplevel = rt::call_method(frame, RT_S("winfo_toplevel"));
    py::list before = commands_of(toplevel);
    py::object canvas = rt::call(rt::global(RT_S("FigureCanvasTkAgg")), {fig, frame}, RT_KW("master"));
    py::list added;
    for (py::handle name : commands_of(toplevel))
        if (!rt::contains(before, name)) added.append(name);
    py::object release = rt::make_function("PlotControl.release", {}, [toplevel, added](const rt::Args&) -> py::object {
        release_toplevel_bindings(toplevel, added);
        return py::none();
    });
    // Bound on the toplevel after matplotlib's own <Destroy> handler, so that
    // one runs first; a Tcl test keeps other widgets' destruction out of Python.
    py::object command = rt::call_method(toplevel, RT_S("register"), {release});
    added.append(command);
    py::object widget = rt::call_method(canvas, RT_S("get_tk_widget"));
    py::str script("+if {[string equal %W " + tcl_word(rt::utf8(rt::get(widget, RT_S("_w")))) + "]} " +
                   rt::utf8(command));
    rt::call_method(rt::get(toplevel, RT_S("tk")), RT_S("call"),
                    {"bind", rt::get(toplevel, RT_S("_w")), "<Destroy>", script});
    return canvas;
}

py::object true_divide(py::handle a, long b) {
    py::int_ divisor(b);
    return py::reinterpret_steal<py::object>(rt::checked([&] { return PyNumber_TrueDivide(a.ptr(), divisor.ptr()); }));
}

void init(const rt::Args& a) {
    py::handle self = a[0];
    static const rt::Str names[] = {RT_S("frame"),  RT_S("id"),    RT_S("back_color"),    RT_S("width"),
                                    RT_S("height"), RT_S("type"),  RT_S("pos_x"),         RT_S("pos_y"),
                                    RT_S("chart_options"), RT_S("zIndex"), RT_S("rowCol")};
    for (std::size_t i = 0; i < 11; ++i) rt::set(self, names[i], a[i + 1]);
    rt::set(self, RT_S("properties"), py::dict());

    rt::set(self, RT_S("chart_options"), read_description(rt::get(self, RT_S("chart_options"))));

    py::object width = rt::get(self, RT_S("width"));
    py::object height = rt::get(self, RT_S("height"));
    py::tuple size = py::make_tuple(true_divide(width, 100), true_divide(height, 100));
    py::object figure_class = rt::get(rt::global(RT_S("plt")), RT_S("Figure"));
    py::object fig = rt::call(figure_class, {size, 100}, RT_KW("figsize", "dpi"));
    rt::set(self, RT_S("fig"), fig);
    rt::set(self, RT_S("ax"), rt::call_method(fig, RT_S("add_subplot"), {111}));
    rt::set(self, RT_S("canvas"), figure_canvas(rt::get(self, RT_S("fig")), rt::get(self, RT_S("frame"))));

    py::object widget = surface(self);
    py::object row_col = rt::get(self, RT_S("rowCol"));
    if (row_col.is_none()) {
        rt::call_method(widget, RT_S("place"),
                        {rt::get(self, RT_S("pos_x")), rt::get(self, RT_S("pos_y")), rt::get(self, RT_S("width")),
                         rt::get(self, RT_S("height"))},
                        RT_KW("x", "y", "width", "height"));
    } else {
        rt::call_method(widget, RT_S("grid"), {rt::getitem(row_col, 0), rt::getitem(row_col, 1)},
                        RT_KW("column", "row"));
    }
    rt::call_method(self, RT_S("display_chart"));
}

// Takes this chart's drawing surface off the container; other charts and
// widgets in the same container stay.
void destroy(py::object self) {
    py::object own = surface(self);
    py::object children = rt::call_method(rt::get(self, RT_S("frame")), RT_S("winfo_children"));
    for (py::handle child : children) {
        if (child.ptr() == own.ptr()) rt::call_method(child, RT_S("destroy"));
    }
}

void set_title(py::handle self, py::handle title) {
    rt::call_method(rt::get(self, RT_S("fig")), RT_S("suptitle"), {title});
}

// The names the chart's operations take themselves. An exact str is found
// with one dictionary look-up (its hash is cached); any other name object is
// compared with each name in turn, with the interpreter's equality.
enum class Name { other, id, title, value, data, labels, dataset_entry, axis };

struct NameEntry {
    rt::Str text;
    Name kind;
    rt::Str sub_property;   // what set_property hands the process step
};

const std::vector<NameEntry>& name_table() {
    static const std::vector<NameEntry> table = {
        {RT_S("id"), Name::id, RT_S("")},
        {RT_S("title"), Name::title, RT_S("")},
        {RT_S("value"), Name::value, RT_S("")},
        {RT_S("data"), Name::data, RT_S("datasets")},
        {RT_S("labels"), Name::labels, RT_S("labels")},
        {RT_S("backgroundColor"), Name::dataset_entry, RT_S("backgroundColor")},
        {RT_S("borderColor"), Name::dataset_entry, RT_S("borderColor")},
        {RT_S("borderWidth"), Name::dataset_entry, RT_S("borderWidth")},
        {RT_S("hoverBackgroundColor"), Name::dataset_entry, RT_S("hoverBackgroundColor")},
        {RT_S("hoverBorderColor"), Name::dataset_entry, RT_S("hoverBorderColor")},
        {RT_S("hoverBorderWidth"), Name::dataset_entry, RT_S("hoverBorderWidth")},
        {RT_S("xAxis"), Name::axis, RT_S("xAxis")},
        {RT_S("yAxis"), Name::axis, RT_S("yAxis")},
    };
    return table;
}

const NameEntry* find_name(py::handle name) {
    const auto& table = name_table();
    if (PyUnicode_CheckExact(name.ptr())) {
        static PyObject* const index = [&] {
            PyObject* d = PyDict_New();
            if (!d) throw py::error_already_set();
            for (std::size_t i = 0; i < table.size(); ++i) {
                py::int_ at(i);
                if (PyDict_SetItem(d, table[i].text.ptr, at.ptr()) < 0) throw py::error_already_set();
            }
            return d;   // kept for the process
        }();
        PyObject* at = PyDict_GetItemWithError(index, name.ptr());
        if (!at) {
            if (PyErr_Occurred()) throw py::error_already_set();
            return nullptr;
        }
        return &table[PyLong_AsSize_t(at)];
    }
    for (const NameEntry& entry : table)
        if (rt::equals(name, entry.text)) return &entry;
    return nullptr;
}

// "value" goes to a value holder the host put on the chart; without one it is
// an ordinary property.
bool has_value_holder(py::handle self) { return PyObject_HasAttr(self.ptr(), RT_S("value").ptr) == 1; }

// properties[a][b]...[last] = value for the path "a/b/.../last"; groups are never created.
void store_path(py::handle self, py::handle name, py::handle value) {
    py::list keys = rt::call_method(name, RT_S("split"), {RT_S("/")});
    const std::size_t last = keys.size() - 1;
    py::object current = rt::item(rt::get(self, RT_S("properties")), keys[0]);
    for (std::size_t i = 1; i < last; ++i) current = rt::item(current, keys[i]);
    rt::set_item(current, keys[last], value);
}

bool is_path(py::handle name) { return rt::contains(name, RT_S("/")); }

void set_property(py::object self, py::object name, py::object value) {
    const NameEntry* entry = find_name(name);
    if (entry && entry->kind == Name::id) return;
    if (is_path(name)) {
        store_path(self, name, value);   // stored only: a chart runs no process step for paths
        return;
    }
    switch (entry ? entry->kind : Name::other) {
    case Name::title:
        set_title(self, value);
        return;
    case Name::value:
        if (!has_value_holder(self)) break;
        rt::call_method(rt::get(self, RT_S("value")), RT_S("set"), {value});
        return;
    case Name::data:
    case Name::labels:
    case Name::dataset_entry:
    case Name::axis:
        rt::call_method(self, RT_S("process_set_property"), {name, value, entry->sub_property});
        return;
    default:
        break;
    }
    tk::set_generic(self, name, value);
}

py::object get_property(py::object self, py::object name) {
    py::object found;
    if (tk::get_path(self, name, found)) return found;
    const NameEntry* entry = find_name(name);
    switch (entry ? entry->kind : Name::other) {
    case Name::value:
        if (!has_value_holder(self)) break;
        return rt::call_method(rt::get(self, RT_S("value")), RT_S("get"));
    case Name::data:
        return rt::item(rt::item(rt::get(self, RT_S("properties")), RT_S("data")), RT_S("datasets"));
    case Name::labels:
        return rt::item(rt::item(rt::get(self, RT_S("properties")), RT_S("data")), RT_S("labels"));
    case Name::dataset_entry:
        return rt::item(rt::item(rt::item(rt::get(self, RT_S("properties")), RT_S("data")), RT_S("datasets")), name);
    default:
        break;
    }
    return tk::get_generic(self, name);
}

void process_set_property(py::object self, py::object name, py::object value, py::object sub_property) {
    const bool plain = !rt::truthy(sub_property);
    tk::process_set_property(self, name, value, sub_property);
    if (plain && rt::equals(name, RT_S("title"))) set_title(self, value);
}

// The drawing surface is re-stacked among the container's children by the
// chart's value; the surface itself carries none.
void set_zindex(py::object self) { tk::set_held_zindex(surface(self), self); }

void body(rt::Module& m) {
    m.import("json");
    m.import("matplotlib.pyplot", "plt");
    m.from_import("matplotlib.backends.backend_tkagg", {"FigureCanvasTkAgg"});
    m.from_import("tessal.shared", {"utils"});

    py::object object = rt::builtin(RT_S("object"));
    m.set("ChartOptions",
          rt::ClassBuilder(m.name(), "ChartOptions", object)
              .method("__init__",
                      {"self", "type", "data", "xAxisLabel", "yAxisLabel", "showXAxisLabel", "showYAxisLabel"},
                      options_init)
              .build());
    m.set("PlotControl",
          rt::ClassBuilder(m.name(), "PlotControl", object)
              .method("__init__",
                      {"self", "frame", "id", "back_color", "width", "height", "type", "pos_x", "pos_y",
                       "chart_options", "zIndex", rt::opt("rowCol")},
                      init)
              .method("set_zindex", {"self"}, set_zindex)
              .method("display_chart", {"self"}, display_chart)
              .method("destroy", {"self"}, destroy)
              .method("set_property", {"self", "property_name", "value"}, set_property)
              .method("get_property", {"self", "property_name"}, get_property)
              .method("process_set_property", {"self", "property_name", "value", rt::opt("sub_property")},
                      process_set_property)
              .build());
}

}  // namespace

DELIVERABLE(PlotControl, body)
