/*
 * Implements the shared widget operations around a property tree kept in self.properties and
 * addressed by "/"-separated paths. set_property stores the value, restyles, then runs the one
 * further step whose path matches. update_styles either calls each step by name through Python, or
 * writes the cleared sheet, font, colour rules and border rules through Qt. The Qt route is taken
 * when native_styles finds the shared forms unoverridden and the font plain, and it looks the
 * widget up again after any host code runs. colour_text and border_text read the tree in one fixed
 * order and return a QString when every value is plain, else a Python str. The construction
 * helpers build the border, image and font groups of a new tree.
 */
#include "qt/qt_widget.hpp"

#include "qt/native.hpp"
#include "runtime/module.hpp"
#include "runtime/pyops.hpp"

namespace qtw {
namespace {

py::object group(py::handle properties, rt::Str key) { return rt::item(properties, key); }

// Reads properties[group_key][key]; either level can raise.
py::object read(py::handle properties, rt::Str group_key, rt::Str key) {
    return rt::item(rt::item(properties, group_key), key);
}

// property_name.split("/") as a list of our own: a host's split() may keep the
// list it gives and change it while the path is walked.
py::list key_list(py::handle property_name) {
    // An exact str is split through the C API, so no host split runs. Its result always holds at
    // least one item.
    if (PyUnicode_CheckExact(property_name.ptr()))
        return py::reinterpret_steal<py::list>(
            rt::checked([&] { return PyUnicode_Split(property_name.ptr(), RT_S("/").ptr, -1); }));
    // Any other object uses its own split, and the result is copied into a new list.
    py::object keys = rt::call_method(property_name, RT_S("split"), {RT_S("/")});
    return py::reinterpret_steal<py::list>(rt::checked([&] { return PySequence_List(keys.ptr()); }));
}

bool greater_than_zero(py::handle value) {
    // An exact int's sign is read directly. Anything else goes through value > 0, which may run
    // host code and raise.
    if (PyLong_CheckExact(value.ptr())) return _PyLong_Sign(value.ptr()) > 0;
    py::int_ zero(0);
    int r = PyObject_RichCompareBool(value.ptr(), zero.ptr(), Py_GT);
    if (r < 0) throw py::error_already_set();
    return r == 1;
}

// ---- The native path ----------------------------------------------------------

// The widget when update_styles may run natively: its methods are still the
// shared forms and its font settings are plain values.
QWidget* native_styles(py::handle self, const StyleSteps& steps, py::handle properties, QFont& font) {
    // A widget whose steps are not the shared forms always takes the named path.
    if (!steps.shared_forms) return nullptr;
    if (!native::ours(self, {RT_S("setStyleSheet"), RT_S("styleSheet"), RT_S("setFont"), RT_S("create_font"),
                             RT_S("update_style"), RT_S("update_border")}))
        return nullptr;
    // With no font step the font is neither read nor checked.
    if (steps.font && !native::plain_font(properties, font)) return nullptr;
    // An error left pending by the checks is raised here rather than carried into the Qt calls.
    if (PyErr_Occurred()) throw py::error_already_set();
    return native::widget(self);
}

// Sets the sheet through Qt when the text is a plain one.
bool set_sheet(QWidget* w, py::handle sheet) {
    QString text;
    if (!native::to_qstring(sheet, text)) return false;
    w->setStyleSheet(text);
    return true;
}

bool append_sheet(QWidget* w, py::handle rules) {
    QString text;
    if (!native::to_qstring(rules, text)) return false;
    // The current sheet is read from Qt and written back with the rules added, e.g. "a;" plus
    // "z-index: 2;" gives "a;z-index: 2;".
    w->setStyleSheet(w->styleSheet() + text);
    return true;
}

}  // namespace

// Read afresh on each call, so a properties attribute that has been replaced is seen.
py::object tree(py::handle self) { return rt::get(self, RT_S("properties")); }

// ---- Property tree ------------------------------------------------------

void store_property(py::handle properties, py::handle property_name, py::handle value) {
    // "textFont/fontSize" gives ["textFont", "fontSize"]: textFont is walked into, or created as
    // an empty dict if missing, and fontSize is set inside it.
    py::list keys = key_list(property_name);
    const Py_ssize_t n = PyList_GET_SIZE(keys.ptr());
    // Only a host split can return an empty list.
    if (n == 0) throw py::index_error("list index out of range");   // keys[-1] of an empty split
    py::object current = py::reinterpret_borrow<py::object>(properties);
    for (Py_ssize_t i = 0; i + 1 < n; ++i) {
        py::handle key = PyList_GET_ITEM(keys.ptr(), i);
        // Only missing intermediate keys are created; an existing value is indexed as it is.
        if (!rt::contains(current, key)) rt::set_item(current, key, py::dict());
        current = rt::item(current, key);
    }
    rt::set_item(current, PyList_GET_ITEM(keys.ptr(), n - 1), value);
}

py::object get_property(py::handle properties, py::handle property_name) {
    py::list keys = key_list(property_name);
    py::object current = py::reinterpret_borrow<py::object>(properties);
    for (py::handle key : keys) {
        try {
            // The first missing key raises a KeyError whose message names the whole property_name,
            // not just the key that failed.
            current = rt::item(current, key);
        } catch (py::error_already_set& e) {
            if (!e.matches(PyExc_KeyError)) throw;
            // Raised from the handler of the lookup's own error: that one is the
            // context, whatever the host was handling when it called.
            py::object lookup_error = e.value();
            static const rt::Format kMissing("Property '{}' not found in properties.", rt::Format::Fill::formatted);
            py::object error = rt::call(py::handle(PyExc_KeyError), {kMissing({property_name})});
            PyException_SetContext(error.ptr(), lookup_error.release().ptr());
            PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(error.ptr()));
            Py_INCREF(type);
            // Restored without a traceback, so error_already_set takes it as the current
            // exception.
            PyErr_Restore(type, error.release().ptr(), nullptr);
            throw py::error_already_set();
        }
    }
    return current;
}

// ---- set_property -------------------------------------------------------

bool run_further_step(const StepTable& table, py::handle self, py::handle property_name, py::handle value) {
    for (const FurtherStep& entry : table) {
        // Each entry's name is interned the first time the table is scanned and kept for later
        // scans.
        if (!entry.name) entry.name = rt::intern(entry.path);
        if (rt::equals(property_name, rt::Str{entry.name})) {
            // Only the first matching entry runs; true tells the caller a step was found.
            entry.step(self, value);
            return true;
        }
    }
    return false;
}

void set_property(py::handle self, py::handle property_name, py::handle value, const StepTable& table,
                  const StyleSteps* styles) {
    store_property(tree(self), property_name, value);
    // Without StyleSteps the update_styles found by name always runs.
    if (styles && native::ours(self, {RT_S("update_styles")}))
        update_styles(self, *styles);
    else
        rt::call_method(self, RT_S("update_styles"));
    run_further_step(table, self, property_name, value);
}

void step_update_text(py::handle self, py::handle value) { rt::call_method(self, RT_S("update_text"), {value}); }

void step_update_alignment(py::handle self, py::handle value) {
    rt::call_method(self, RT_S("update_alignment"), {value});
}

void step_fixed_size(py::handle self, py::handle) {
    py::object properties = tree(self);
    // The changed value is ignored. Width and height are both read again from the tree, so setting
    // either one applies both.
    rt::call_method(self, RT_S("setFixedSize"), {group(properties, RT_S("width")), group(properties, RT_S("height"))});
}

void step_move(py::handle self, py::handle) {
    py::object properties = tree(self);
    // As with the fixed size, posX and posY are both read from the tree.
    rt::call_method(self, RT_S("move"), {group(properties, RT_S("posX")), group(properties, RT_S("posY"))});
}

void step_z_index(py::handle self, py::handle value) {
    static const rt::Format kZ("z-index: {};");
    // Appended, not replaced, so each change adds one more z-index rule at the end of the sheet.
    append_style(self, kZ({value}));
}

void step_image_visibility(py::handle self, py::handle value) {
    rt::call_method(self, RT_S("set_image_visibility"), {value});
}

void step_set_image(py::handle self, py::handle value) { rt::call_method(self, RT_S("set_image"), {value}); }

// read_only maps to translucency: set_translucent sets WA_TranslucentBackground to its negation.
void step_read_only(py::handle self, py::handle value) { set_translucent(self, value); }

// ---- Font and style sheet ----------------------------------------------

py::object create_font(py::handle self) {
    py::object properties = tree(self);
    // Family and size first, then the three flags, each read afresh from textFont;
    // plain_font_group builds the same font natively.
    py::object font = rt::call(rt::global(RT_S("QFont")), {read(properties, RT_S("textFont"), RT_S("fontFamily")),
                                                         read(properties, RT_S("textFont"), RT_S("fontSize"))});
    rt::call_method(font, RT_S("setBold"), {read(properties, RT_S("textFont"), RT_S("bold"))});
    rt::call_method(font, RT_S("setItalic"), {read(properties, RT_S("textFont"), RT_S("italic"))});
    rt::call_method(font, RT_S("setUnderline"), {read(properties, RT_S("textFont"), RT_S("underline"))});
    return font;
}

namespace {

const native::SheetText& colour_text() {
    // The holes take backColor, foreColor and textFont/fontSize, e.g. "red", "blue" and 12 give
    // "background-color: red;color: blue;font-size: 12px;".
    static const native::SheetText text("background-color: {};color: {};font-size: {}px;");
    return text;
}

// The colour rules of a tree: a Python str, or with `native` given and every
// value plain, the QString in *native (and a null object returned).
py::object colour_text(py::handle properties, QString* native) {
    // All three values are read before a form is chosen, so both forms run the same host look-ups
    // in the same order.
    py::object back = group(properties, RT_S("backColor"));
    py::object fore = group(properties, RT_S("foreColor"));
    py::object size = read(properties, RT_S("textFont"), RT_S("fontSize"));
    // A null object tells the caller that *native holds the text.
    if (native && colour_text().native({back, fore, size}, *native)) return py::object();
    return colour_text().python({back, fore, size});
}

// The border rules of a border group, read and formatted in the order
// border_rules has them; built the same two ways as colour_text.
py::object border_text(py::handle border, QString* native) {
    static const QString kNone = QStringLiteral("border: none;");
    static const QString kSquare = QStringLiteral("border-radius: 0px;");
    // A disabled border never reads size, colour or radius. Both forms give the same two rules.
    if (!rt::truthy(rt::item(border, RT_S("borderEnabled")))) {
        if (native) {
            *native = kNone + kSquare;
            return py::object();
        }
        return py::reinterpret_borrow<py::str>(RT_S("border: none;border-radius: 0px;"));
    }
    static const native::SheetText kEdge("border: {}px solid {};");
    static const native::SheetText kCorners("border-top-left-radius: {}px;border-top-right-radius: {}px;"
                                            "border-bottom-left-radius: {}px;border-bottom-right-radius: {}px;");
    py::object size = rt::item(border, RT_S("borderSize"));
    // Only a size above zero gives a solid edge. Otherwise borderColor is never read and the edge
    // is "border: none;".
    const bool solid = greater_than_zero(size);
    py::object colour = solid ? rt::item(border, RT_S("borderColor")) : py::object();
    // The edge is formatted before the radius group is read.
    QString edge;
    // True only when a QString was asked for and the edge converted, e.g. size 2 and colour "red"
    // give "border: 2px solid red;".
    bool plain = native && (solid ? kEdge.native({size, colour}, edge) : (edge = kNone, true));
    auto python_edge = [&]() -> py::object {
        return solid ? py::object(kEdge.python({size, colour})) : py::reinterpret_borrow<py::object>(RT_S("border: none;"));
    };
    py::object edge_text = plain ? py::object() : python_edge();
    py::object radius = rt::item(border, RT_S("radius"));
    // With rounding disabled the corner values are not read, and square corners follow the edge.
    if (!rt::truthy(rt::item(radius, RT_S("enabled")))) {
        if (plain) {
            *native = edge + kSquare;
            return py::object();
        }
        return rt::cat({edge_text, RT_S("border-radius: 0px;")});
    }
    py::object tl = rt::item(radius, RT_S("topLeft")), tr = rt::item(radius, RT_S("topRight"));
    py::object bl = rt::item(radius, RT_S("bottomLeft")), br = rt::item(radius, RT_S("bottomRight"));
    QString corners;
    // The corners are made natively only if the edge was too. Otherwise both parts come from
    // Python.
    if (plain && kCorners.native({tl, tr, bl, br}, corners)) {
        *native = edge + corners;
        return py::object();
    }
    if (!edge_text) edge_text = python_edge();   // plain values: formatting them late shows nothing
    return rt::cat({edge_text, kCorners.python({tl, tr, bl, br})});
}

}  // namespace

// Passing no QString asks for the Python form only.
py::str colour_rules(py::handle properties) { return colour_text(properties, nullptr); }

void update_style(py::handle self) { rt::call_method(self, RT_S("setStyleSheet"), {colour_rules(tree(self))}); }

py::str border_rules(py::handle border) { return border_text(border, nullptr); }

void update_border(py::handle self, const char* block_open) {
    py::str rules = border_rules(group(tree(self), RT_S("border")));
    // With block_open the rules are wrapped as a block, e.g. "QLineEdit { " + rules + " } ";
    // without it they are appended bare.
    append_style(self, block_open ? rt::cat({block_open, rules, RT_S(" } ")}) : rules);
}

void update_styles(py::handle self, StyleSteps steps) {
    py::object properties = tree(self);
    QFont font;
    if (QWidget* w = native_styles(self, steps, properties, font)) {
        // The same order as the named path below: an empty sheet, the font, the colour rules, then
        // the border.
        w->setStyleSheet(QString());
        if (steps.font) w->setFont(font);
        // Reading the tree and making its texts runs host code, which may delete
        // the widget: it is looked up again before each write.
        QString text;
        py::object colours = colour_text(tree(self), &text);
        w = native::widget_again(self);
        // A null result means the QString was made. A str that to_qstring refuses is written by
        // name.
        if (!colours)
            w->setStyleSheet(text);
        else if (!set_sheet(w, colours))
            rt::call_method(self, RT_S("setStyleSheet"), {colours});
        if (steps.border) {
            // text is reused for the border rules, because the colour rules have already been
            // written.
            py::object rules = border_text(group(tree(self), RT_S("border")), &text);
            w = native::widget_again(self);
            if (!rules)
                w->setStyleSheet(w->styleSheet() + text);
            else if (!append_sheet(w, rules))
                append_style(self, rules);
        }
        return;
    }
    // Each step is called through the instance, so the host's overrides take effect.
    rt::call_method(self, RT_S("setStyleSheet"), {RT_S("")});
    if (steps.font) rt::call_method(self, RT_S("setFont"), {rt::call_method(self, RT_S("create_font"))});
    rt::call_method(self, RT_S("update_style"));
    if (steps.border) rt::call_method(self, RT_S("update_border"));
}

void append_style(py::handle self, py::handle rules) {
    // The append goes through Qt only when both methods are unoverridden, the widget is alive and
    // the rules convert. Any failure falls through to the named calls.
    if (native::ours(self, {RT_S("setStyleSheet"), RT_S("styleSheet")}))
        if (QWidget* w = native::widget(self))
            if (append_sheet(w, rules)) return;
    // By name: read the current sheet, join the rules to it and write it back.
    py::object current = rt::call_method(self, RT_S("styleSheet"));
    rt::call_method(self, RT_S("setStyleSheet"), {rt::cat({current, rules})});
}

void update_text(py::handle self, py::handle text) {
    rt::set_item(tree(self), RT_S("text"), text);
    // The raw value is stored in the tree while str(value) is displayed, so 5 is stored as 5 and
    // shown as "5".
    py::object shown = py::reinterpret_steal<py::object>(rt::checked([&] { return PyObject_Str(text.ptr()); }));
    rt::call_method(self, RT_S("setText"), {shown});
}

namespace {

py::str image_rule(py::handle image_path) {
    static const rt::Format kUrl("background-image: url({});");
    return kUrl({image_path});
}

}  // namespace

py::str store_image(py::handle self, py::handle image_path) {
    // The path is stored under image/imageName before its rule is made, and set_image appends that
    // rule.
    rt::set_item(group(tree(self), RT_S("image")), RT_S("imageName"), image_path);
    return image_rule(image_path);
}

void set_image(py::handle self, py::handle image_path) { append_style(self, store_image(self, image_path)); }

py::str image_visibility_rule(py::handle self, py::handle enabled) {
    // When enabled, the rule uses the imageName stored in the tree; when disabled it is
    // "background-image: none;".
    if (rt::truthy(enabled)) return image_rule(read(tree(self), RT_S("image"), RT_S("imageName")));
    return py::reinterpret_borrow<py::str>(RT_S("background-image: none;"));
}

void set_image_visibility(py::handle self, py::handle enabled) {
    append_style(self, image_visibility_rule(self, enabled));
}

void set_translucent(py::handle self, py::handle read_only) {
    py::object attribute = rt::get(rt::global(RT_S("Qt")), RT_S("WA_TranslucentBackground"));
    // Translucent only when not read-only: a true read_only gives False.
    rt::call_method(self, RT_S("setAttribute"), {attribute, !rt::truthy(read_only)});
}

// ---- Construction ----------------------------------------------------------------

py::dict border_group(const rt::Args& a) {
    // The radius group is built first, then placed under border; each value is taken from the
    // arguments unchanged.
    py::dict radius;
    rt::set_item(radius, RT_S("bottomLeft"), a["bl"]);
    rt::set_item(radius, RT_S("bottomRight"), a["br"]);
    rt::set_item(radius, RT_S("topLeft"), a["tl"]);
    rt::set_item(radius, RT_S("topRight"), a["tr"]);
    rt::set_item(radius, RT_S("enabled"), a["border_radius_enabled"]);
    py::dict border;
    rt::set_item(border, RT_S("radius"), radius);
    rt::set_item(border, RT_S("borderEnabled"), a["border_enabled"]);
    rt::set_item(border, RT_S("borderSize"), a["border_size"]);
    rt::set_item(border, RT_S("borderColor"), a["border_color"]);
    return border;
}

py::dict no_image_group(py::handle width, py::handle height) {
    py::dict image;
    // A new image group starts disabled, with an empty name and alignment; only its size comes
    // from the caller.
    rt::set_item(image, RT_S("enabled"), Py_False);
    rt::set_item(image, RT_S("imageName"), RT_S(""));
    rt::set_item(image, RT_S("imageAlign"), RT_S(""));
    rt::set_item(image, RT_S("width"), width);
    rt::set_item(image, RT_S("height"), height);
    return image;
}

py::dict font_group(const rt::Args& a) {
    py::dict font;
    // Constructor argument names map to tree keys, e.g. text_size to fontSize and text_font to
    // fontFamily.
    rt::set_item(font, RT_S("bold"), a["is_text_bold"]);
    rt::set_item(font, RT_S("italic"), a["is_text_italic"]);
    rt::set_item(font, RT_S("underline"), a["is_text_underline"]);
    rt::set_item(font, RT_S("fontSize"), a["text_size"]);
    rt::set_item(font, RT_S("fontFamily"), a["text_font"]);
    rt::set_item(font, RT_S("textAlign"), a["text_font_align"]);
    return font;
}

}  // namespace qtw
