// CaptionControl: a clickable QLabel whose settings live in a property tree.
// Its style-sheet writes are queued to the label's event loop, each step of a
// property write prints a trace line, and a failed property write becomes one
// printed line instead of an exception.
#include "qt/alignment.hpp"
#include "qt/click.hpp"
#include "qt/line_edit.hpp"
#include "qt/native.hpp"
#include "qt/qt_widget.hpp"
#include "qt/slot_error.hpp"
#include "runtime/deliverable.hpp"

namespace {

void trace(rt::Str line) { rt::call(rt::builtin(RT_S("print")), {line}); }

// setStyleSheet(text), delivered when the label's event loop next runs; writes
// are delivered in the order posted.
void post_sheet(py::handle self, py::handle text) {
    // The same queued call the binding's invokeMethod makes, when the text is a plain one.
    QString sheet;
    if (QWidget* w = qtw::native::widget(self)) {
        if (qtw::native::to_qstring(text, sheet)) {
            QMetaObject::invokeMethod(w, "setStyleSheet", Qt::QueuedConnection, Q_ARG(QString, sheet));
            return;
        }
    }
    py::object queued = rt::get(rt::get(rt::global(RT_S("Qt")), RT_S("ConnectionType")), RT_S("QueuedConnection"));
    py::object argument = rt::call(rt::global(RT_S("Q_ARG")), {rt::builtin(RT_S("str")), text});
    rt::call_method(rt::global(RT_S("QMetaObject")), RT_S("invokeMethod"),
                    {self, RT_S("setStyleSheet"), queued, argument});
}

// ---- rgba_to_hex ---------------------------------------------------------

py::object rgba_to_hex(py::object rgba) {
    if (rt::truthy(rt::call_method(rgba, RT_S("startswith"), {RT_S("#")}))) return rgba;
    py::object text = rt::call_method(rgba, RT_S("replace"), {RT_S("rgba("), RT_S("")});
    text = rt::call_method(text, RT_S("replace"), {RT_S(")"), RT_S("")});
    // Walked as a for loop walks it: a piece's __float__ may change the list.
    const py::object parts = rt::call_method(text, RT_S("split"), {RT_S(",")});
    std::vector<double> numbers;
    for (py::handle part : parts) {
        py::object number = py::reinterpret_steal<py::object>(rt::checked([&] { return PyNumber_Float(part.ptr()); }));
        numbers.push_back(PyFloat_AS_DOUBLE(number.ptr()));
    }
    if (numbers.size() > 4) throw py::value_error("too many values to unpack (expected 4)");
    if (numbers.size() < 4)
        throw py::value_error("not enough values to unpack (expected 4, got " + std::to_string(numbers.size()) + ")");
    const double alpha = numbers[3];
    auto hex = [&](double component) {
        py::object whole = py::reinterpret_steal<py::object>(rt::checked([&] { return PyLong_FromDouble(component * alpha); }));
        return py::reinterpret_steal<py::object>(rt::checked([&] { return PyObject_Format(whole.ptr(), RT_S("02x").ptr); }));
    };
    py::object r = hex(numbers[0]);
    py::object g = hex(numbers[1]);
    py::object b = hex(numbers[2]);
    return rt::cat({RT_S("#"), r, g, b});
}

// ---- Construction ----------------------------------------------------------

py::dict build_properties(const rt::Args& a) {
    py::dict image = qtw::no_image_group(a["width"], a["height"]);

    py::dict font = qtw::font_group(a);

    // The tree keeps the host's colours as given; only the attributes hold converted ones.
    py::dict properties;
    rt::set_item(properties, RT_S("id"), a["id"]);
    rt::set_item(properties, RT_S("width"), a["width"]);
    rt::set_item(properties, RT_S("height"), a["height"]);
    rt::set_item(properties, RT_S("backColor"), a["back_color"]);
    rt::set_item(properties, RT_S("posX"), a["pos_x"]);
    rt::set_item(properties, RT_S("posY"), a["pos_y"]);
    rt::set_item(properties, RT_S("image"), image);
    rt::set_item(properties, RT_S("textFont"), font);
    rt::set_item(properties, RT_S("text"), a["text"]);
    rt::set_item(properties, RT_S("foreColor"), a["fore_color"]);
    return properties;
}

void construct(const rt::Args& a, py::handle self) {
    py::object qt = rt::global(RT_S("Qt"));
    rt::call_method(self, RT_S("setFocusPolicy"), {rt::get(qt, RT_S("StrongFocus"))});
    rt::call_method(self, RT_S("setMouseTracking"), {true});

    rt::set(self, RT_S("id"), a["id"]);
    py::object utils = rt::global(RT_S("utils"));
    rt::set(self, RT_S("fore_color"), rt::call_method(utils, RT_S("color_to_rgba"), {a["fore_color"]}));
    rt::set(self, RT_S("back_color"), rt::call_method(utils, RT_S("color_to_rgba"), {a["back_color"]}));
    rt::set(self, RT_S("text_font"), a["text_font"]);
    rt::set(self, RT_S("text_font_align"), a["text_font_align"]);
    rt::set(self, RT_S("text_size"), a["text_size"]);
    rt::set(self, RT_S("text"), a["text"]);
    rt::set(self, RT_S("rowCol"), a["rowCol"]);
    py::dict properties = build_properties(a);
    rt::set(self, RT_S("properties"), properties);

    rt::call_method(self, RT_S("setGeometry"), {a["pos_x"], a["pos_y"], a["width"], a["height"]});
    rt::call_method(self, RT_S("setText"), {a["text"]});
    rt::call_method(self, RT_S("setFont"), {rt::call_method(self, RT_S("create_font"))});
    py::object align = rt::item(rt::item(properties, RT_S("textFont")), RT_S("textAlign"));
    rt::call_method(self, RT_S("update_alignment"), {align});
    rt::call_method(self, RT_S("update_style"));
}

void init(const rt::Args& a) {
    py::object self = a["self"];
    rt::call_method(rt::super(self), RT_S("__init__"), {a["parent"]});
    qtw::withdraw_on_failure(self, [&] { construct(a, self); });
}

// ---- Style sheets ------------------------------------------------------------

void update_style(py::object self) {
    py::str sheet = qtw::colour_rules(rt::get(self, RT_S("properties")));
    trace(RT_S("db10"));
    post_sheet(self, sheet);
}

void update_styles(py::object self) {
    trace(RT_S("db5"));
    post_sheet(self, RT_S(""));
    trace(RT_S("db6"));
    // Qt's C++ API while the font comes from the shared create_font and plain values.
    QFont font;
    QWidget* w = nullptr;
    if (qtw::native::ours(self, {RT_S("setFont"), RT_S("create_font")}) && qtw::native::plain_font(qtw::tree(self), font))
        w = qtw::native::widget(self);
    if (w)
        w->setFont(font);
    else
        rt::call_method(self, RT_S("setFont"), {rt::call_method(self, RT_S("create_font"))});
    trace(RT_S("db7"));
    if (qtw::native::ours(self, {RT_S("update_style")}))
        update_style(self);
    else
        rt::call_method(self, RT_S("update_style"));
    trace(RT_S("db8"));
}

// ---- set_property ------------------------------------------------------------

// Reports an ordinary error as the label's one line; anything else goes on to the host.
bool report(py::error_already_set& error) {
    if (!error.matches(PyExc_Exception)) return false;
    rt::call(rt::builtin(RT_S("print")), {RT_S("Something went wrong: "), error.value()});
    return true;
}

// The declarations a property write appends go behind the writes that same
// call queued; otherwise the rebuilt sheet, delivered later, would drop them.
// Whatever can fail runs in the step, under set_property's handler; only the
// append waits for the event loop, which runs it after those writes (nothing
// once the label is gone). An error there goes to sys.excepthook: let out to
// Qt, it would end the host's process.
template <typename Append> void after_queued_writes(py::handle self, Append append) {
    py::object target = py::reinterpret_borrow<py::object>(self);
    py::object later = rt::make_function(
        "CaptionControl.set_property.<queued>", {}, [target, append](const rt::Args&) -> py::object {
            py::object sip = py::module_::import("PyQt5.sip");
            if (rt::truthy(rt::call_method(sip, RT_S("isdeleted"), {target}))) return py::none();
            try {
                append(target);
            } catch (py::error_already_set& error) {
                if (!qtw::to_excepthook(error)) throw;
            }
            return py::none();
        });
    py::object timer = rt::get(py::module_::import("PyQt5.QtCore"), RT_S("QTimer"));
    rt::call_method(timer, RT_S("singleShot"), {0, later});
}

// Appends a declaration made now; from the event loop, outside any method of
// the label, by name.
void append_later(py::handle self, py::handle made) {
    py::object declaration = py::reinterpret_borrow<py::object>(made);
    after_queued_writes(self, [declaration](py::handle label) {
        py::object current = rt::call_method(label, RT_S("styleSheet"));
        rt::call_method(label, RT_S("setStyleSheet"), {rt::cat({current, declaration})});
    });
}

// The label whose property write is in its picture step. A host's own
// set_image or set_image_visibility runs there, in the step, and the built-in
// one it calls (through super()) appends behind the writes that same call
// posted, as the step's own does; called at any other time it appends at once.
PyObject* picture_step = nullptr;

void set_image(py::object self, py::object image_path) {
    if (self.ptr() == picture_step)
        append_later(self, qtw::store_image(self, image_path));
    else
        qtw::set_image(self, image_path);
}

void set_image_visibility(py::object self, py::object enabled) {
    if (self.ptr() == picture_step)
        append_later(self, qtw::image_visibility_rule(self, enabled));
    else
        qtw::set_image_visibility(self, enabled);
}

void run_picture_step(py::handle self, rt::Str method, void (*built)(py::object, py::object), py::handle value) {
    struct Marked {
        PyObject* outer = picture_step;
        explicit Marked(py::handle label) { picture_step = label.ptr(); }
        ~Marked() { picture_step = outer; }
    } marked(self);
    if (qtw::native::ours(self, {method}))
        built(py::reinterpret_borrow<py::object>(self), py::reinterpret_borrow<py::object>(value));
    else
        rt::call_method(self, method, {value});
}

void step_z_index(py::handle self, py::handle value) {
    static const rt::Format kZ("z-index: {};");
    append_later(self, kZ({value}));
}

void step_image_visibility(py::handle self, py::handle value) {
    run_picture_step(self, RT_S("set_image_visibility"), set_image_visibility, value);
}

void step_set_image(py::handle self, py::handle value) { run_picture_step(self, RT_S("set_image"), set_image, value); }

const qtw::StepTable kFurtherSteps = {
    {"text", qtw::step_update_text},
    {"textFont/textAlign", qtw::step_update_alignment},
    {"width", qtw::step_fixed_size},
    {"height", qtw::step_fixed_size},
    {"posX", qtw::step_move},
    {"posY", qtw::step_move},
    {"zIndex", step_z_index},
    {"image/enabled", step_image_visibility},
    {"image/imageName", step_set_image},
    {"readOnly", qtw::step_read_only},
};

void set_property(py::object self, py::object property_name, py::object value) {
    try {
        trace(RT_S("db1"));
        qtw::store_property(rt::get(self, RT_S("properties")), property_name, value);
        trace(RT_S("db2"));
        if (qtw::native::ours(self, {RT_S("update_styles")}))
            update_styles(self);
        else
            rt::call_method(self, RT_S("update_styles"));
        trace(RT_S("db3"));
        qtw::run_further_step(kFurtherSteps, self, property_name, value);
        trace(RT_S("db4"));
    } catch (py::error_already_set& error) {
        if (!report(error)) throw;
    }
}

// ---- Click handling ------------------------------------------------------------

void mouse_press(py::object self, py::object event) { qtw::press_focus(self, event); }
void mouse_release(py::object self, py::object event) { qtw::release_click(self, event); }

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.import("tkinter", "tk");
    m.import("os");
    m.from_import("PIL", {"ImageTk", "Image"});
    m.from_import("tkinter.font", {"ROMAN", "Font", "BOLD", "NORMAL", "ITALIC"});
    m.from_import("PyQt5.QtWidgets", {"QLabel"});
    m.from_import("PyQt5.QtGui", {"QColor", "QFont", "QMouseEvent"});
    m.from_import("PyQt5.QtCore", {"Qt", "pyqtSignal", "QMetaObject", "Q_ARG"});

    m.set("rgba_to_hex", rt::make_function("rgba_to_hex", {"rgba"},
                                           [](const rt::Args& a) { return rgba_to_hex(a[0]); }, nullptr, m.name()));

    m.set("CaptionControl",
          rt::ClassBuilder(m.name(), "CaptionControl", m["QLabel"])
              .method("__init__",
                      {"self", "parent", "id", "back_color", "fore_color", "pos_x", "pos_y", "width", "height", "text",
                       "text_font", "text_font_align", "text_size", "is_text_bold", "is_text_italic",
                       "is_text_underline", rt::opt("rowCol")},
                      init)
              .method("mousePressEvent", {"self", "event"}, mouse_press)
              .method("mouseReleaseEvent", {"self", "event"}, mouse_release)
              .attr("clicked", rt::call(m["pyqtSignal"]))
              .method("create_font", {"self"}, [](py::object self) { return qtw::create_font(self); },
                      qtw::doc::create_font)
              .method("update_style", {"self"}, update_style, qtw::doc::update_style)
              .method("update_text", {"self", "text"},
                      [](py::object self, py::object text) { qtw::update_text(self, text); })
              .method("get_alignment", {"self", "alignment"},
                      [](py::object self, py::object alignment) { return qtw::nine_name_alignment(alignment); },
                      qtw::doc::nine_name_alignment)
              .method("update_alignment", {"self", "alignment"},
                      [](py::object self, py::object alignment) { qtw::update_alignment(self, alignment); },
                      qtw::doc::update_alignment)
              .method("update_styles", {"self"}, update_styles)
              .method("set_property", {"self", "property_name", "value"}, set_property)
              .method("set_image_visibility", {"self", "enabled"}, set_image_visibility,
                      qtw::doc::set_image_visibility)
              .method("set_image", {"self", "image_path"}, set_image)
              .method("get_property", {"self", "property_name"},
                      [](py::object self, py::object name) {
                          return qtw::get_property(rt::get(self, RT_S("properties")), name);
                      },
                      qtw::doc::get_property)
              .build());
}

}  // namespace

DELIVERABLE(CaptionControl, body)
