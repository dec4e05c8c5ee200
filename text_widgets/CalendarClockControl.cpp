// CalendarClockControl: a read-only QLineEdit showing one date-time value; any
// mouse press opens the modal DateTimeDialog, and an accepted dialog sets the
// value and emits datetimeChanged. Styled with the line-edit block sheet.
#include "qt/alignment.hpp"
#include "qt/line_edit.hpp"
#include "qt/qt_widget.hpp"
#include "runtime/deliverable.hpp"

namespace {

// Text form the constructor takes, and the one shown (and answered for "dateValue").
rt::Str input_pattern() { return RT_S("yyyy-MM-ddTHH:mm:ss"); }
rt::Str output_pattern() { return RT_S("yyyy-MM-dd HH:mm:ss"); }

// Used for the line edit's text and for get_property's answer on dateValue, so both read alike.
py::object shown(py::handle datetime) { return rt::call_method(datetime, RT_S("toString"), {output_pattern()}); }

// PyObject_IsInstance answers -1 on error, which becomes a raised exception here rather than a
// false.
bool is_instance(py::handle value, py::handle cls) {
    int r = PyObject_IsInstance(value.ptr(), cls.ptr());
    if (r < 0) throw py::error_already_set();
    return r == 1;
}

// A text in the input pattern is parsed (a mismatch gives Qt's invalid value),
// a QDateTime is taken as it is, anything else stands for now. With
// `shown_too`, a text in the shown pattern is taken as well.
py::object to_datetime(py::handle value, bool shown_too = false) {
    py::object qdatetime = rt::global(RT_S("QDateTime"));
    if (PyUnicode_Check(value.ptr())) {
        py::object parsed = rt::call_method(qdatetime, RT_S("fromString"), {value, input_pattern()});
        // A text as get_property answers it, with a space instead of T, fails the first parse and
        // is taken only when shown_too is set.
        if (shown_too && !rt::truthy(rt::call_method(parsed, RT_S("isValid"))))
            parsed = rt::call_method(qdatetime, RT_S("fromString"), {value, output_pattern()});
        return parsed;
    }
    // The same object is returned, not a copy.
    if (is_instance(value, qdatetime)) return py::reinterpret_borrow<py::object>(value);
    // None, numbers and any other type fall back to the current time at the moment of the call.
    return rt::call_method(qdatetime, RT_S("currentDateTime"));
}

// ---- DateTimeDialog ------------------------------------------------------

void dialog_build(py::object self, py::object default_datetime) {
    // Set before the widgets are built, so a rejected dialog still answers its start value.
    rt::set(self, RT_S("selected_datetime"), default_datetime);
    rt::call_method(self, RT_S("setWindowTitle"), {RT_S("Select Date and Time")});

    // Passing self makes this the dialog's own layout; calendar, time edit and button row stack
    // vertically.
    py::object layout = rt::call(rt::global(RT_S("QVBoxLayout")), {self});
    rt::set(self, RT_S("layout"), layout);

    py::object calendar = rt::call(rt::global(RT_S("QCalendarWidget")), {self});
    rt::set(self, RT_S("calendar"), calendar);
    rt::call_method(calendar, RT_S("setGridVisible"), {true});
    rt::call_method(calendar, RT_S("setSelectedDate"), {rt::call_method(default_datetime, RT_S("date"))});
    rt::call_method(layout, RT_S("addWidget"), {calendar});

    py::object time_edit = rt::call(rt::global(RT_S("QTimeEdit")), {self});
    rt::set(self, RT_S("time_edit"), time_edit);
    rt::call_method(time_edit, RT_S("setDisplayFormat"), {RT_S("HH:mm:ss")});
    rt::call_method(time_edit, RT_S("setTime"), {rt::call_method(default_datetime, RT_S("time"))});
    rt::call_method(layout, RT_S("addWidget"), {time_edit});

    // The button row has no parent; addLayout below puts it under the main layout.
    py::object row = rt::call(rt::global(RT_S("QHBoxLayout")));
    py::object ok = rt::call(rt::global(RT_S("QPushButton")), {RT_S("OK"), self});
    rt::set(self, RT_S("ok_button"), ok);
    py::object cancel = rt::call(rt::global(RT_S("QPushButton")), {RT_S("Cancel"), self});
    rt::set(self, RT_S("cancel_button"), cancel);
    rt::call_method(row, RT_S("addWidget"), {ok});
    rt::call_method(row, RT_S("addWidget"), {cancel});
    rt::call_method(layout, RT_S("addLayout"), {row});

    // OK goes through accept_selection, which stores the choice before accepting; Cancel calls
    // QDialog's reject directly, leaving selected_datetime at its start value.
    rt::call_method(rt::get(ok, RT_S("clicked")), RT_S("connect"), {rt::get(self, RT_S("accept_selection"))});
    rt::call_method(rt::get(cancel, RT_S("clicked")), RT_S("connect"), {rt::get(self, RT_S("reject"))});
}

void dialog_init(py::object self, py::object default_datetime, py::object parent) {
    // The base QDialog must exist before any child is parented to self; the build then runs under
    // withdraw_on_failure.
    rt::call_method(rt::super(self), RT_S("__init__"), {parent});
    qtw::withdraw_on_failure(self, [&] { dialog_build(self, default_datetime); });
}

void accept_selection(py::object self) {
    py::object date = rt::call_method(rt::get(self, RT_S("calendar")), RT_S("selectedDate"));
    py::object time = rt::call_method(rt::get(self, RT_S("time_edit")), RT_S("time"));
    // Calendar date and time-edit time are joined into a new QDateTime, which
    // open_date_time_dialog reads once exec_ returns.
    rt::set(self, RT_S("selected_datetime"), rt::call(rt::global(RT_S("QDateTime")), {date, time}));
    rt::call_method(self, RT_S("accept"));
}

// ---- CalendarClockControl --------------------------------------------------

py::dict build_properties(const rt::Args& a, py::handle back, py::handle fore, py::handle datetime) {
    py::dict border = qtw::border_group(a);

    py::dict font = qtw::font_group(a);

    // The keys are the names set_property and get_property use, which differ from the
    // constructor's argument names, such as posX for pos_x.
    py::dict properties;
    rt::set_item(properties, RT_S("id"), a["id"]);
    rt::set_item(properties, RT_S("width"), a["width"]);
    rt::set_item(properties, RT_S("height"), a["height"]);
    rt::set_item(properties, RT_S("backColor"), back);
    rt::set_item(properties, RT_S("posX"), a["pos_x"]);
    rt::set_item(properties, RT_S("posY"), a["pos_y"]);
    rt::set_item(properties, RT_S("readOnly"), a["read_only"]);
    rt::set_item(properties, RT_S("rightToLeft"), a["right_to_left"]);
    rt::set_item(properties, RT_S("border"), border);
    rt::set_item(properties, RT_S("textFont"), font);
    // dateValue holds the QDateTime itself; get_property turns it into shown text.
    rt::set_item(properties, RT_S("dateValue"), datetime);
    rt::set_item(properties, RT_S("foreColor"), fore);
    return properties;
}

void construct(const rt::Args& a, py::handle self) {
    // These arguments become attributes of the same name on self, before any method below runs.
    static const char* const kAttributes[] = {"id", "text_font", "width", "height", "type",
                                              "pos_x", "pos_y", "zIndex", "rowCol"};
    for (const char* name : kAttributes) rt::setattr(self, py::str(name), a[name]);
    py::object back = rt::call_method(rt::global(RT_S("utils")), RT_S("color_to_rgba"), {a["back_color"]});
    py::object fore = rt::call_method(rt::global(RT_S("utils")), RT_S("color_to_rgba"), {a["fore_color"]});
    // A bad text gives Qt's invalid QDateTime, and anything neither text nor QDateTime gives the
    // current time.
    py::object datetime = to_datetime(a["dateTimeValue"]);
    // default_datetime is the value shown and the one each new dialog starts from.
    rt::set(self, RT_S("default_datetime"), datetime);
    // Every press, whatever the button, opens the dialog instead of the line edit's own handling.
    rt::set(self, RT_S("mousePressEvent"), rt::get(self, RT_S("open_date_time_dialog")));
    py::dict properties = build_properties(a, back, fore, datetime);
    rt::set(self, RT_S("properties"), properties);

    // The text shows the value in the output pattern, with a space between date and time.
    rt::call_method(self, RT_S("setText"), {shown(datetime)});
    rt::call_method(self, RT_S("setReadOnly"), {true});
    rt::call_method(self, RT_S("setFont"), {rt::call_method(self, RT_S("create_font"))});
    // setFixedSize pins width and height; setGeometry then places the widget at pos_x, pos_y
    // within frame.
    rt::call_method(self, RT_S("setFixedSize"), {a["width"], a["height"]});
    rt::call_method(self, RT_S("setGeometry"), {a["pos_x"], a["pos_y"], a["width"], a["height"]});
    // Alignment is read back from the properties just built, under textFont/textAlign, the path
    // set_property also steps on.
    py::object align = rt::item(rt::item(properties, RT_S("textFont")), RT_S("textAlign"));
    rt::call_method(self, RT_S("update_alignment"), {align});
    // Style and border run last, once properties, font and alignment are in place.
    rt::call_method(self, RT_S("update_style"));
    rt::call_method(self, RT_S("update_border"));
}

void init(const rt::Args& a) {
    py::object self = a["self"];
    // frame becomes the parent; QLineEdit's constructor runs before any attribute is set on self.
    rt::call_method(rt::super(self), RT_S("__init__"), {a["frame"]});
    qtw::withdraw_on_failure(self, [&] { construct(a, self); });
}

// Three places hold the value and must agree: the attribute, the properties entry and the visible
// text; this writes all three and emits nothing.
void take_value(py::handle self, py::handle datetime) {
    rt::set(self, RT_S("default_datetime"), datetime);
    rt::set_item(rt::get(self, RT_S("properties")), RT_S("dateValue"), datetime);
    rt::call_method(self, RT_S("setText"), {shown(datetime)});
}

void open_date_time_dialog(py::object self, py::object event) {
    // Each press makes a new dialog started at the current value, with the picker as its parent.
    py::object dialog = rt::call(rt::global(RT_S("DateTimeDialog")), {rt::get(self, RT_S("default_datetime")), self});
    // Each dialog goes once it has closed; the picker keeps none.
    struct Discard {
        py::handle dialog;
        ~Discard() {
            // error_scope keeps any exception already set, so a failing deleteLater cannot replace
            // the error that ended the dialog call.
            py::error_scope keep;
            PyObject* r = PyObject_CallMethod(dialog.ptr(), "deleteLater", nullptr);
            if (r) Py_DECREF(r);
            else PyErr_Clear();
        }
    } discard{dialog};
    // exec_ blocks until the dialog closes; a rejected dialog answers 0 and returns with the value
    // unchanged and no signal. Discard's destructor runs on every way out, this return included.
    if (!rt::truthy(rt::call_method(dialog, RT_S("exec_")))) return;
    py::object chosen = rt::get(dialog, RT_S("selected_datetime"));
    take_value(self, chosen);
    // The signal carries default_datetime as just written, the same object the picker now holds.
    rt::call_method(rt::get(self, RT_S("datetimeChanged")), RT_S("emit"), {rt::get(self, RT_S("default_datetime"))});
}

void step_z_index(py::handle self, py::handle value) { qtw::step_z_index(self, value); }

// The host's value, in the constructor's forms or as get_property answers it,
// becomes the shown value and the next dialog's start; only the user's choice
// is signalled.
void step_date_value(py::handle self, py::handle value) { take_value(self, to_datetime(value, true)); }

// For each listed property path, set_block_property is given the step that applies it to the
// widget; width and height share one step, as do posX and posY.
const qtw::StepTable kFurtherSteps = {
    {"textFont/textAlign", qtw::step_update_alignment},
    {"width", qtw::step_fixed_size},
    {"height", qtw::step_fixed_size},
    {"posX", qtw::step_move},
    {"posY", qtw::step_move},
    {"zIndex", step_z_index},
    {"dateValue", step_date_value},
};

// The picker's update_style and update_border are the QLineEdit block forms.
const qtw::BlockForms& block_forms() {
    // The first two forms match update_style's call to update_block_style and the third
    // update_border's call to update_block_border, both registered below.
    static const qtw::BlockForms forms{RT_S("QLineEdit"), RT_S(""), "QLineEdit { "};
    return forms;
}

void set_property(py::object self, py::object property_name, py::object value) {
    qtw::set_block_property(self, property_name, value, kFurtherSteps, block_forms());
}

py::object get_property(py::object self, py::object property_name) {
    py::object properties = rt::get(self, RT_S("properties"));
    // dateValue is answered as shown text, not the stored QDateTime; step_date_value accepts that
    // text back, so get then set keeps the value.
    if (rt::equals(property_name, RT_S("dateValue"))) return shown(rt::item(properties, RT_S("dateValue")));
    return qtw::get_property(properties, property_name);
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    // Each class the methods look up by global name, such as QVBoxLayout and QPushButton, must be
    // imported into the module here.
    m.from_import("PyQt5.QtWidgets", {"QLineEdit", "QVBoxLayout", "QHBoxLayout", "QDialog", "QCalendarWidget",
                                      "QTimeEdit", "QPushButton", "QWidget"});
    m.from_import("PyQt5.QtGui", {"QColor", "QFont"});
    m.from_import("PyQt5.QtCore", {"Qt", "QDateTime", "QDate", "QTime", "pyqtSignal"});

    // DateTimeDialog is set in the module before the picker class; open_date_time_dialog finds it
    // by global name at each press.
    m.set("DateTimeDialog",
          rt::ClassBuilder(m.name(), "DateTimeDialog", m["QDialog"])
              .method("__init__", {"self", "default_datetime", rt::opt("parent")}, dialog_init)
              .method("accept_selection", {"self"}, accept_selection)
              .build());

    // datetimeChanged is a class attribute, as pyqtSignal requires, carrying one QDateTime;
    // __init__ takes its parameters in the listed order, rowCol alone optional.
    m.set("CalendarClockControl",
          rt::ClassBuilder(m.name(), "CalendarClockControl", m["QLineEdit"])
              .attr("datetimeChanged", rt::call(m["pyqtSignal"], {m["QDateTime"]}))
              .method("__init__",
                      {"self", "frame", "id", "back_color", "fore_color", "border_size", "border_color",
                       "border_enabled", "bl", "br", "tl", "tr", "border_radius_enabled", "text_font",
                       "text_font_align", "text_size", "is_text_bold", "is_text_italic", "is_text_underline",
                       "read_only", "right_to_left", "width", "height", "type", "pos_x", "pos_y", "dateTimeValue",
                       "zIndex", rt::opt("rowCol")},
                      init)
              .method("open_date_time_dialog", {"self", "event"}, open_date_time_dialog,
                      "Open a dialog to pick date and time.")
              .method("create_font", {"self"}, [](py::object self) { return qtw::create_font(self); },
                      qtw::doc::create_font)
              .method("update_style", {"self"},
                      [](py::object self) { qtw::update_block_style(self, RT_S("QLineEdit"), RT_S("")); },
                      qtw::doc::update_style)
              .method("update_border", {"self"},
                      [](py::object self) { qtw::update_block_border(self, "QLineEdit { "); }, qtw::doc::update_border)
              .method("get_alignment", {"self", "alignment"},
                      [](py::object self, py::object alignment) { return qtw::three_name_alignment(self, alignment); },
                      qtw::doc::three_name_alignment)
              .method("update_alignment", {"self", "alignment"},
                      [](py::object self, py::object alignment) { qtw::update_alignment(self, alignment); },
                      qtw::doc::update_alignment)
              .method("update_styles", {"self"}, [](py::object self) { qtw::update_block_styles(self, block_forms()); })
              .method("set_property", {"self", "property_name", "value"}, set_property, qtw::doc::set_property)
              .method("get_property", {"self", "property_name"}, get_property, qtw::doc::get_property)
              .build());
}

}  // namespace

DELIVERABLE(CalendarClockControl, body)
