// Screen: configures the host's main Qt window (title, geometry, background)
// and keeps the screen's settings in a flat property tree.
#include "runtime/deliverable.hpp"
#include "windows/geometry.hpp"

namespace {

// Looks up the shared utils module as a module global at call time. Each call returns a fresh
// result, so init calls it separately for the attribute and for the properties entry.
py::object color_to_rgba(py::handle colour) {
    return rt::call_method(rt::global(RT_S("utils")), RT_S("color_to_rgba"), {colour});
}

// Builds a Qt style sheet rule; for example, "red" becomes "background-color: red;".
py::str background_rule(py::handle colour) {
    static const rt::Format kRule("background-color: {};");
    return kRule({colour});
}

// Indexes of __init__'s arguments in the order body declares them, from kSelf for "self" to
// kOnLoad for the optional on_load_callback.
enum P { kSelf, kParent, kId, kTitle, kWidth, kHeight, kBackColor, kOnLoad };

// The window the user sees, held weakly (the screen owns nothing of the host's),
// or as it is when it cannot be weakly referenced.
py::object hold(py::handle window) {
    PyObject* ref = PyWeakref_NewRef(window.ptr(), nullptr);
    if (ref) return py::reinterpret_steal<py::object>(ref);
    // A TypeError here means the window's type cannot be weakly referenced, so it is held strongly
    // instead; any other failure is re-raised.
    if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::error_already_set();
    PyErr_Clear();
    return py::reinterpret_borrow<py::object>(window);
}

void init(const rt::Args& a) {
    py::handle self = a[kSelf], parent = a[kParent], back_color = a[kBackColor];
    // The base QMainWindow gets no arguments, so the screen is not parented to `parent`; `parent`
    // is only the window being configured.
    rt::call_method(rt::super(self), RT_S("__init__"));

    rt::set(self, RT_S("id"), a[kId]);
    rt::set(self, RT_S("title"), a[kTitle]);
    rt::set(self, RT_S("width"), a[kWidth]);
    rt::set(self, RT_S("height"), a[kHeight]);
    rt::set(self, RT_S("back_color"), color_to_rgba(back_color));

    // The callback runs after the attributes are set but before the host window is retitled,
    // resized or restyled.
    if (!a[kOnLoad].is_none()) rt::call(a[kOnLoad]);

    rt::call_method(parent, RT_S("setWindowTitle"), {a[kTitle]});
    // At init the window always sits at (100, 100); later width or height changes move it to the
    // "+0+0" offsets, which are (0, 0).
    rt::call_method(parent, RT_S("setGeometry"), {100, 100, a[kWidth], a[kHeight]});
    // A None colour leaves the host's style sheet alone, though the properties dict still records
    // color_to_rgba(None).
    if (!back_color.is_none()) rt::call_method(parent, RT_S("setStyleSheet"), {background_rule(back_color)});

    // The properties dict, keyed with camel-case backColor, is what set_property and get_property
    // read and write; the attributes above are not updated afterwards.
    py::dict properties;
    rt::set_item(properties, RT_S("id"), rt::get(self, RT_S("id")));
    rt::set_item(properties, RT_S("width"), rt::get(self, RT_S("width")));
    rt::set_item(properties, RT_S("height"), rt::get(self, RT_S("height")));
    rt::set_item(properties, RT_S("backColor"), color_to_rgba(back_color));
    rt::set_item(properties, RT_S("title"), rt::get(self, RT_S("title")));
    rt::set(self, RT_S("properties"), properties);

    // host_window treats a missing _host_window as no window, so process_set_property does nothing
    // until this line has run.
    rt::set(self, RT_S("_host_window"), hold(parent));
}

// The host's window while it and (for a Qt window) its C++ object still exist, else None.
py::object host_window(py::handle self) {
    // Read raw so that a missing attribute can be told apart from any other error.
    py::object held = py::reinterpret_steal<py::object>(PyObject_GetAttr(self.ptr(), RT_S("_host_window").ptr));
    if (!held) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw py::error_already_set();
        PyErr_Clear();
        return py::none();
    }
    // Calling a weak reference gives None once the window has been collected.
    py::object window = PyWeakref_CheckRef(held.ptr()) ? rt::call(held) : held;
    if (window.is_none()) return window;
    // __import__ returns the top-level PyQt5 package, so the sip submodule is then taken as an
    // attribute.
    py::object sip = rt::get(rt::call(rt::builtin(RT_S("__import__")), {RT_S("PyQt5.sip")}), RT_S("sip"));
    // Only a binding wrapper can have lost its C++ object; anything else is used as it is.
    if (PyObject_IsInstance(window.ptr(), rt::get(sip, RT_S("simplewrapper")).ptr()) == 1 &&
        rt::truthy(rt::call(rt::get(sip, RT_S("isdeleted")), {window})))
        return py::none();
    // PyObject_IsInstance returns -1 with an error set, which short-circuits the test and is
    // raised here.
    if (PyErr_Occurred()) throw py::error_already_set();
    return window;
}

// "{w}x{h}+0+0" parsed as a window geometry; a text that is none raises
// ValueError naming it as the host gave it.
windows::Geometry geometry(py::handle w, py::handle h) {
    // For w=800 and h=600 this gives "800x600+0+0"; a float width such as 800.5 formats as
    // "800.5x600+0+0", which the parser refuses.
    static const rt::Format kText("{}x{}+0+0", rt::Format::Fill::formatted);   // as str.format fills it
    py::str text = kText({w, h});
    try {
        return windows::parse_geometry(rt::utf8(text));
    } catch (const std::invalid_argument&) {
        static const rt::Format kError("invalid window geometry '{}'");
        PyErr_SetObject(PyExc_ValueError, kError({text}).ptr());
        throw py::error_already_set();
    }
}

// Only title, width, height and backColor reach the window; other names are ignored.
void process_set_property(py::object self, py::object property_name, py::object value) {
    py::object window = host_window(self);
    if (window.is_none()) return;
    py::object properties = rt::get(self, RT_S("properties"));
    if (rt::equals(property_name, RT_S("title"))) {
        rt::call_method(window, RT_S("setWindowTitle"), {value});
    } else if (rt::equals(property_name, RT_S("width")) || rt::equals(property_name, RT_S("height"))) {
        const bool is_width = rt::equals(property_name, RT_S("width"));
        // The other dimension comes from properties, which set_property has already updated.
        // Setting width to 1024 with a stored height of 600 gives setGeometry(0, 0, 1024, 600).
        py::object w = is_width ? value : rt::item(properties, RT_S("width"));
        py::object h = is_width ? rt::item(properties, RT_S("height")) : value;
        windows::Geometry g = geometry(w, h);
        rt::call_method(window, RT_S("setGeometry"), {g.x, g.y, g.width, g.height});
    } else if (rt::equals(property_name, RT_S("backColor"))) {
        if (!value.is_none()) rt::call_method(window, RT_S("setStyleSheet"), {background_rule(value)});
    }
}

void set_property(py::object self, py::object property_name, py::object value) {
    // The id cannot be changed: the dict and the window are both left untouched.
    if (rt::equals(property_name, RT_S("id"))) return;
    rt::set_item(rt::get(self, RT_S("properties")), property_name, value);
    // Called through the attribute so that an override applies; the dict is written first so the
    // handler sees the new value.
    rt::call_method(self, RT_S("process_set_property"), {property_name, value});
}

py::object get_property(py::object self, py::object property_name) {
    // Reads only the dict, never the instance attributes.
    return rt::item(rt::get(self, RT_S("properties")), property_name);
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.from_import("PyQt5.QtWidgets", {"QMainWindow"});

    m.set("Screen", rt::ClassBuilder(m.name(), "Screen", m["QMainWindow"])
                        .attr("last_window_shown_id", py::int_(1))
                        .method("__init__",
                                {"self", "parent", "id", "title", "width", "height", "back_color",
                                 rt::opt("on_load_callback")},
                                init)
                        .method("process_set_property", {"self", "property_name", "value"}, process_set_property)
                        .method("set_property", {"self", "property_name", "value"}, set_property)
                        .method("get_property", {"self", "property_name"}, get_property)
                        .build());
}

}  // namespace

DELIVERABLE(WindowModule, body)
