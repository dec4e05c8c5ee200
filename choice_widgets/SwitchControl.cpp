// SwitchControl: an on/off switch drawn as a QPushButton track with a plain
// QWidget knob that slides from the left end (off) to the right end (on).
// The state lives in the property tree's `checked`; every toggle emits
// stateChanged().
#include "choice_widgets/click_slot.hpp"
#include "qt/native.hpp"
#include "qt/qt_widget.hpp"
#include "runtime/deliverable.hpp"

namespace {

enum {
    kSelf, kFrame, kId, kBackColor, kForeColor, kTextFont, kChecked, kKnobOn, kKnobOff, kBackColorTwo, kWidth,
    kHeight, kType, kPosX, kPosY, kZIndex, kRowCol
};

constexpr long kInset = 5;   // the knob's distance from the track's edges

using qtw::tree;

py::object color_to_rgba(py::handle colour) {
    return rt::call_method(rt::global(RT_S("utils")), RT_S("color_to_rgba"), {colour});
}

py::object steal(PyObject* result) {
    if (!result) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(result);
}

// int(value), truncating toward zero as the interpreter does.
py::object whole(py::handle value) { return steal(PyNumber_Long(value.ptr())); }

py::object minus(py::handle value, long amount) {
    return steal(PyNumber_Subtract(value.ptr(), py::int_(amount).ptr()));
}

// int(track_width / 2 - 10): the knob fills half the track less both insets.
py::object knob_width(py::handle track_width) {
    py::object half = steal(PyNumber_TrueDivide(track_width.ptr(), py::int_(2).ptr()));
    return whole(minus(half, 10));
}

py::object knob_height(py::handle track_height) { return whole(minus(track_height, 2 * kInset)); }

// x of the knob when the switch is on: int(knob.width) + 15.
py::object on_x(py::handle knob) {
    return steal(PyNumber_Add(whole(rt::get(knob, RT_S("width"))).ptr(), py::int_(15).ptr()));
}

bool equal_to(py::handle value, bool flag) { return rt::eq(value, flag ? Py_True : Py_False); }

py::dict build_properties(const rt::Args& a, py::handle self) {
    py::dict radius;
    rt::set_item(radius, RT_S("bl"), py::int_(0));

    py::dict border;
    rt::set_item(border, RT_S("enabled"), Py_False);
    rt::set_item(border, RT_S("borderSize"), py::int_(0));
    rt::set_item(border, RT_S("borderColor"), RT_S(""));
    rt::set_item(border, RT_S("radius"), radius);

    py::dict image = qtw::no_image_group(a[kWidth], a[kHeight]);

    py::dict font;
    rt::set_item(font, RT_S("bold"), Py_False);
    rt::set_item(font, RT_S("italic"), Py_False);
    rt::set_item(font, RT_S("size"), py::int_(12));
    rt::set_item(font, RT_S("family"), RT_S("Arial"));
    rt::set_item(font, RT_S("textAlign"), RT_S(""));

    // The track's off colour is the converted one; the others stay as the host gave them.
    py::dict properties;
    rt::set_item(properties, RT_S("id"), rt::get(self, RT_S("id")));
    rt::set_item(properties, RT_S("width"), rt::get(self, RT_S("width")));
    rt::set_item(properties, RT_S("height"), rt::get(self, RT_S("height")));
    rt::set_item(properties, RT_S("backColor"), rt::get(self, RT_S("back_color")));
    rt::set_item(properties, RT_S("posX"), rt::get(self, RT_S("pos_x")));
    rt::set_item(properties, RT_S("posY"), rt::get(self, RT_S("pos_y")));
    rt::set_item(properties, RT_S("backColorTwo"), a[kBackColorTwo]);
    rt::set_item(properties, RT_S("togglerBackColorOn"), a[kKnobOn]);
    rt::set_item(properties, RT_S("togglerBackColorOff"), a[kKnobOff]);
    rt::set_item(properties, RT_S("border"), border);
    rt::set_item(properties, RT_S("image"), image);
    rt::set_item(properties, RT_S("background"), Py_False);
    rt::set_item(properties, RT_S("bgImageName"), RT_S(""));
    rt::set_item(properties, RT_S("textFont"), font);
    rt::set_item(properties, RT_S("text"), RT_S(""));
    rt::set_item(properties, RT_S("foreColor"), RT_S("#000000"));
    rt::set_item(properties, RT_S("checked"), a[kChecked]);
    return properties;
}

// The click's checked flag is not passed on: a click flips the switch. A value
// the toggle cannot use (stored by set_property) is reported, not let out to Qt.
void connect_click(py::handle self) {
    static PyObject* const slot =
        choicew::click_slot("SwitchControl._clicked", RT_S("toggle")).release().ptr();   // kept for the process
    choicew::connect_clicked(self, slot);
}

void construct(const rt::Args& a, py::handle self) {
    rt::set(self, RT_S("id"), a[kId]);
    rt::set(self, RT_S("state"), a[kChecked]);
    rt::set(self, RT_S("back_color"), color_to_rgba(a[kBackColor]));
    rt::set(self, RT_S("fore_color"), color_to_rgba(a[kForeColor]));
    rt::set(self, RT_S("togglerBackColorOn"), color_to_rgba(a[kKnobOn]));
    rt::set(self, RT_S("togglerBackColorOff"), color_to_rgba(a[kKnobOff]));
    rt::set(self, RT_S("rowCol"), a[kRowCol]);
    rt::set(self, RT_S("pos_x"), a[kPosX]);
    rt::set(self, RT_S("pos_y"), a[kPosY]);
    // These hide the Qt accessors width() and height() on the switch.
    rt::set(self, RT_S("width"), a[kWidth]);
    rt::set(self, RT_S("height"), a[kHeight]);
    rt::set(self, RT_S("properties"), build_properties(a, self));

    rt::call_method(self, RT_S("setCheckable"), {true});
    rt::call_method(self, RT_S("setText"), {RT_S("")});
    rt::call_method(self, RT_S("setGeometry"), {a[kPosX], a[kPosY], a[kWidth], a[kHeight]});

    py::object knob = rt::call(rt::global(RT_S("QWidget")), {self});
    rt::set(self, RT_S("slider"), knob);
    knob = rt::get(self, RT_S("slider"));
    rt::set(knob, RT_S("width"), knob_width(a[kWidth]));
    py::object width = rt::get(knob, RT_S("width"));
    py::object x = equal_to(a[kChecked], true) ? steal(PyNumber_Add(width.ptr(), py::int_(15).ptr()))
                                               : py::object(py::int_(kInset));
    rt::call_method(knob, RT_S("setGeometry"), {x, kInset, width, knob_height(a[kHeight])});

    rt::call_method(self, RT_S("update_style"));
    connect_click(self);
}

void init(const rt::Args& a) {
    py::handle self = a[kSelf];
    rt::call_method(rt::super(self), RT_S("__init__"), {a[kFrame]});
    qtw::withdraw_on_failure(self, [&] { construct(a, self); });
}

void turn(py::handle self, bool on) {
    py::object knob = rt::get(self, RT_S("slider"));
    if (on)
        rt::call_method(knob, RT_S("move"), {on_x(knob), kInset});
    else
        rt::call_method(knob, RT_S("move"), {kInset, kInset});
    rt::set_item(tree(self), RT_S("checked"), on ? Py_True : Py_False);
}

void toggle(py::object self, py::object toggle) {
    if (toggle.is_none())
        turn(self, equal_to(rt::item(tree(self), RT_S("checked")), false));
    else if (equal_to(toggle, true))
        turn(self, true);
    else if (equal_to(toggle, false))
        turn(self, false);
    rt::call_method(rt::get(self, RT_S("stateChanged")), RT_S("emit"));
    rt::call_method(self, RT_S("update_styles"));
}

const rt::Format& on_track() {
    static const rt::Format sheet(
        "\n                QPushButton {\n                    background-color: {};\n"
        "                    border: 0;\n                }\n            ");
    return sheet;
}

const rt::Format& off_track() {
    static const rt::Format sheet(
        "\n                QPushButton {\n                    background-color: {}; \n"
        "                    padding: 5px;\n                    width: {}px;\n                    height: {}px;\n"
        "                    border: 0;\n                }\n            ");
    return sheet;
}

const rt::Format& knob_sheet() {
    static const rt::Format sheet("\n                background-color: {};\n                border: 0;\n            ");
    return sheet;
}

// The track's sheet for the state, read from the tree as update_style reads it.
py::str track_sheet(py::handle self, bool on) {
    if (on) return on_track()({rt::item(tree(self), RT_S("backColorTwo"))});
    py::object properties = tree(self);
    return off_track()({rt::item(properties, RT_S("backColor")), rt::item(properties, RT_S("width")),
                        rt::item(properties, RT_S("height"))});
}

py::str knob_sheet_for(py::handle self, bool on) {
    return knob_sheet()({rt::item(tree(self), on ? RT_S("togglerBackColorOn") : RT_S("togglerBackColorOff"))});
}

void update_style(py::object self) {
    const bool on = equal_to(rt::item(tree(self), RT_S("checked")), true);
    rt::call_method(self, RT_S("setStyleSheet"), {track_sheet(self, on)});
    rt::call_method(rt::get(self, RT_S("slider")), RT_S("setStyleSheet"), {knob_sheet_for(self, on)});
}

// The knob's QWidget when its setStyleSheet is Qt's own: a plain QWidget with
// nothing of that name on the instance.
QWidget* plain_knob(py::handle knob) {
    if (reinterpret_cast<PyObject*>(Py_TYPE(knob.ptr())) != rt::global(RT_S("QWidget")).ptr()) return nullptr;
    if (rt::on_instance(knob, RT_S("setStyleSheet"))) return nullptr;
    return qtw::native::widget(knob);
}

void set_sheet(QWidget* w, py::handle holder, py::handle sheet) {
    QString text;
    if (w && qtw::native::to_qstring(sheet, text))
        w->setStyleSheet(text);
    else
        rt::call_method(holder, RT_S("setStyleSheet"), {sheet});
}

// Clearing the track's sheet before the new one makes Qt drop and rebuild the
// style of the track and of the knob inside it, for the same end result. While
// the switch's own operations are in place the new sheets go straight in.
// The reads run host code (a value's __eq__ or __format__), which may delete
// the switch: each widget is looked up after the text it takes is made, and a
// deleted one takes the call by name, which raises the binding's own error.
void update_styles(py::object self) {
    if (!qtw::native::ours(self, {RT_S("setStyleSheet"), RT_S("update_style")}) || !qtw::native::widget(self)) {
        rt::call_method(self, RT_S("setStyleSheet"), {RT_S("")});
        rt::call_method(self, RT_S("update_style"));
        return;
    }
    // A read that fails leaves the track cleared, as the clear comes first.
    bool on = false;
    py::str sheet;
    try {
        on = equal_to(rt::item(tree(self), RT_S("checked")), true);
        sheet = track_sheet(self, on);
    } catch (py::error_already_set&) {
        if (QWidget* track = qtw::native::widget(self)) track->setStyleSheet(QString());
        throw;
    }
    QString text;
    QWidget* track = qtw::native::widget(self);
    if (track && qtw::native::to_qstring(sheet, text)) {
        track->setStyleSheet(text);
    } else {   // a text only the binding judges, or a deleted switch: cleared, then by name
        if (track) track->setStyleSheet(QString());
        rt::call_method(self, RT_S("setStyleSheet"), {sheet});
    }
    py::object knob = rt::get(self, RT_S("slider"));
    py::str knob_text = knob_sheet_for(self, on);
    set_sheet(plain_knob(knob), knob, knob_text);
}

// A new track size: the switch takes it, and the knob follows it in width,
// height and on position, on the side of the switch's state.
void resize(py::handle self, py::handle) {
    py::object properties = tree(self);
    py::object width = rt::item(properties, RT_S("width"));
    py::object height = rt::item(properties, RT_S("height"));
    rt::call_method(self, RT_S("setFixedSize"), {width, height});

    py::object knob = rt::get(self, RT_S("slider"));
    py::object new_width = knob_width(width);
    py::object new_height = knob_height(height);
    // The side comes from the state: on a track too narrow for the knob both
    // ends are one place, so the knob's position cannot tell them apart.
    const bool on = equal_to(rt::item(properties, RT_S("checked")), true);
    rt::set(knob, RT_S("width"), new_width);
    rt::call_method(knob, RT_S("setGeometry"),
                    {on ? on_x(knob) : py::object(py::int_(kInset)), kInset, new_width, new_height});
}

void step_toggle(py::handle self, py::handle value) { rt::call_method(self, RT_S("toggle"), {value}); }

const qtw::StepTable kFurtherSteps = {
    {"checked", step_toggle},
    {"width", resize},
    {"height", resize},
    {"posX", qtw::step_move},
    {"posY", qtw::step_move},
};

void set_property(py::object self, py::object property_name, py::object value) {
    qtw::set_property(self, property_name, value, kFurtherSteps);
}

py::object get_property(py::object self, py::object property_name) { return qtw::get_property(tree(self), property_name); }

void body(rt::Module& m) {
    m.import("tkinter", "tk");
    m.from_import("tessal.shared", {"utils"});
    m.from_import("PyQt5.QtWidgets", {"QPushButton", "QWidget"});
    m.from_import("PyQt5.QtGui", {"QColor", "QFont"});
    m.from_import("PyQt5.QtCore", {"Qt", "pyqtSignal"});

    m.set("SwitchControl",
          rt::ClassBuilder(m.name(), "SwitchControl", m["QPushButton"])
              .attr("stateChanged", rt::call(m["pyqtSignal"]))
              .method("__init__",
                      {"self", "frame", "id", "back_color", "fore_color", "text_font", "checked",
                       "togglerBackColorOn", "togglerBackColorOff", "backColorTwo", "width", "height", "type",
                       "pos_x", "pos_y", "zIndex", rt::opt("rowCol")},
                      init)
              .method("toggle", {"self", rt::opt("toggle")}, toggle)
              .method("update_style", {"self"}, update_style, qtw::doc::update_style)
              .method("update_styles", {"self"}, update_styles)
              .method("set_property", {"self", "property_name", "value"}, set_property, qtw::doc::set_property)
              .method("get_property", {"self", "property_name"}, get_property, qtw::doc::get_property)
              .build());
}

}  // namespace

DELIVERABLE(SwitchControl, body)
