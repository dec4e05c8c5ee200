// ItemRosterControl: a QListWidget filled from a list of texts, styled from its
// property tree, that reports the text of a clicked or selected row through
// its own itemSelected signal. The tree's text_items follows the rows.
#include "list_widgets/compare.hpp"
#include "qt/native.hpp"
#include "qt/qt_forms.hpp"
#include "qt/qt_widget.hpp"
#include "runtime/deliverable.hpp"

#include <QListWidget>   // after the interpreter's headers, whose "slots" Qt would take as a keyword
#include <QPointer>

namespace {

using qtw::tree;

py::object color_to_rgba(py::handle colour) {
    return rt::call_method(rt::global(RT_S("utils")), RT_S("color_to_rgba"), {colour});
}

bool is_none(py::handle o) { return o.ptr() == Py_None; }

// The list widget behind self while its addItem is the toolkit's own, else
// null. Held as a QPointer: host code run between two rows (an item
// generator, a text's conversion) may delete the widget, and the pointer then
// turns null.
using Rows = QPointer<QListWidget>;

Rows direct_rows(py::handle self) {
    if (!qtw::native::ours(self, {RT_S("addItem")})) return nullptr;
    return qobject_cast<QListWidget*>(qtw::native::widget(self));
}

// self.addItem(text), through Qt's C++ API when nothing stands in the way. A
// widget deleted meanwhile takes the call by name, which raises the binding's
// own error.
void add_row(py::handle self, const Rows& rows, py::handle text) {
    QString qtext;
    if (rows && qtw::native::to_qstring(text, qtext))
        rows->addItem(qtext);
    else
        rt::call_method(self, RT_S("addItem"), {text});
}

py::dict build_properties(const rt::Args& a, py::handle back, py::handle fore, py::handle text_items) {
    py::dict border = qtw::border_group(a);

    py::dict font = qtw::font_group(a);

    py::dict properties;
    rt::set_item(properties, RT_S("id"), a["id"]);
    rt::set_item(properties, RT_S("width"), a["width"]);
    rt::set_item(properties, RT_S("height"), a["height"]);
    rt::set_item(properties, RT_S("backColor"), back);
    rt::set_item(properties, RT_S("posX"), a["pos_x"]);
    rt::set_item(properties, RT_S("posY"), a["pos_y"]);
    rt::set_item(properties, RT_S("border"), border);
    rt::set_item(properties, RT_S("textFont"), font);
    rt::set_item(properties, RT_S("foreColor"), fore);
    rt::set_item(properties, RT_S("text_items"), text_items);
    return properties;
}

void construct(const rt::Args& a, py::handle self) {
    // No list given is an empty list, so the item operations always have one to keep in step.
    py::object text_items = a["text_items"];
    if (is_none(text_items)) text_items = py::list();

    rt::set(self, RT_S("id"), a["id"]);
    rt::set(self, RT_S("back_color"), a["back_color"]);
    rt::set(self, RT_S("fore_color"), a["fore_color"]);
    rt::set(self, RT_S("text_items"), text_items);
    rt::set(self, RT_S("type"), a["type"]);
    rt::set(self, RT_S("zIndex"), a["zIndex"]);
    rt::set(self, RT_S("rowCol"), a["rowCol"]);
    rt::set(self, RT_S("width"), a["width"]);
    rt::set(self, RT_S("height"), a["height"]);
    rt::set(self, RT_S("pos_x"), a["pos_x"]);
    rt::set(self, RT_S("pos_y"), a["pos_y"]);

    py::object back = color_to_rgba(a["back_color"]);
    py::object fore = color_to_rgba(a["fore_color"]);
    rt::set(self, RT_S("properties"), build_properties(a, back, fore, text_items));

    // The constructor's entries go in as given: nothing stripped or dropped.
    if (rt::truthy(text_items)) {
        const Rows rows = direct_rows(self);
        for (py::handle entry : text_items) add_row(self, rows, entry);
    }
    rt::call_method(self, RT_S("setGeometry"), {a["pos_x"], a["pos_y"], a["width"], a["height"]});
    rt::call_method(self, RT_S("setFont"), {rt::call_method(self, RT_S("create_font"))});
    rt::call_method(self, RT_S("update_style"));
    rt::call_method(self, RT_S("update_border"));
    rt::call_method(rt::get(self, RT_S("itemClicked")), RT_S("connect"), {rt::get(self, RT_S("emit_item_selected"))});
}

void init(const rt::Args& a) {
    py::object self = a["self"];
    rt::call_method(rt::super(self), RT_S("__init__"), {a["frame"]});
    qtw::withdraw_on_failure(self, [&] { construct(a, self); });
}

void emit_item_selected(py::object self, py::object item) {
    py::object signal = rt::get(self, RT_S("itemSelected"));
    rt::call_method(signal, RT_S("emit"), {rt::call_method(item, RT_S("text"))});
}

void make_current_and_emit(py::handle self, py::handle item) {
    rt::call_method(self, RT_S("setCurrentItem"), {item});
    rt::call_method(self, RT_S("emit_item_selected"), {item});
}

void select_item(py::object self, py::object index) {
    static PyObject* const zero = PyLong_FromLong(0);   // kept for the process
    if (!listw::compare(zero, index, Py_LE)) return;                                   // 0 <= index ...
    if (!listw::compare(index, rt::call_method(self, RT_S("count")), Py_LT)) return;   // ... < count()
    make_current_and_emit(self, rt::call_method(self, RT_S("item"), {index}));
}

void select_item_by_name(py::object self, py::object item_name) {
    // range(self.count()): a count that is no integer fails as range() would.
    py::object counted = rt::call_method(self, RT_S("count"));
    py::object index = py::reinterpret_steal<py::object>(rt::checked([&] { return PyNumber_Index(counted.ptr()); }));
    const long count = PyLong_AsLong(index.ptr());
    if (count == -1 && PyErr_Occurred()) throw py::error_already_set();
    for (long row = 0; row < count; ++row) {
        py::object item = rt::call_method(self, RT_S("item"), {row});
        if (rt::eq(rt::call_method(item, RT_S("text")), item_name)) {
            make_current_and_emit(self, item);
            return;
        }
    }
}

// ---- Keeping text_items in step with the rows -------------------------------

// The held item list, or an empty handle when the tree has none.
py::object held_items(py::handle self) {
    py::object properties = tree(self);
    if (!rt::contains(properties, RT_S("text_items"))) return py::object();
    return rt::item(properties, RT_S("text_items"));
}

// Where the entry of the row's text sits: at the row itself while the list
// follows the rows (so repeated texts keep their places), else the first
// equal entry; -1 when the list lacks the text.
Py_ssize_t entry_of(py::handle items, py::handle row, py::handle text) {
    const Py_ssize_t size = PySequence_Size(items.ptr());
    if (size < 0) throw py::error_already_set();
    const Py_ssize_t at = PyLong_AsSsize_t(row.ptr());
    if (at == -1 && PyErr_Occurred()) throw py::error_already_set();
    if (at >= 0 && at < size && rt::eq(rt::getitem(items, py::int_(at)), text)) return at;
    for (Py_ssize_t i = 0; i < size; ++i)
        if (rt::eq(rt::getitem(items, py::int_(i)), text)) return i;
    return -1;
}

// Whether values of this type can have an entry replaced or deleted at all.
bool takes_item_writes(py::handle items) {
    PyTypeObject* type = Py_TYPE(items.ptr());
    return (type->tp_as_mapping && type->tp_as_mapping->mp_ass_subscript) ||
           (type->tp_as_sequence && type->tp_as_sequence->sq_ass_item);
}

// The change of the held list that goes with a row's change, worked out before
// the row changes: the entry of the row's text, replaced by `replacement` or,
// without one, deleted. A held value that takes no item writes (a tuple) fails
// here, with the interpreter's own error, so the rows stay as they were.
class ListChange {
public:
    ListChange(py::handle self, py::handle row, py::handle text, py::object replacement = py::object())
        : replacement_(std::move(replacement)) {
        py::object items = held_items(self);
        if (!items) return;
        const Py_ssize_t at = entry_of(items, row, text);
        if (at < 0) return;
        items_ = items;
        at_ = py::int_(at);
        if (!takes_item_writes(items_)) apply();   // cannot succeed: raises the interpreter's error
    }

    void apply() const {
        if (!items_) return;
        const int r = replacement_ ? PyObject_SetItem(items_.ptr(), at_.ptr(), replacement_.ptr())
                                   : PyObject_DelItem(items_.ptr(), at_.ptr());
        if (r < 0) throw py::error_already_set();
    }

private:
    py::object replacement_;
    py::object items_;   // empty: no held list, or it lacks the text
    py::object at_;
};

py::object first_exact_match(py::handle self, py::handle text) {
    py::object exactly = rt::get(rt::global(RT_S("Qt")), RT_S("MatchExactly"));
    py::object matches = rt::call_method(self, RT_S("findItems"), {text, exactly});
    if (!rt::truthy(matches)) return py::object();
    return rt::getitem(matches, py::int_(0));
}

// ---- Item operations -----------------------------------------------------------

void add_item(py::object self, py::object item) {
    if (!rt::truthy(item)) return;
    // The held value's append is found before the row goes in: one without it
    // fails as Python fails, and the rows stay as they were.
    py::object items = held_items(self);
    py::object append;
    if (items && !PyList_CheckExact(items.ptr())) append = rt::get(items, RT_S("append"));
    add_row(self, direct_rows(self), item);
    if (!items) {
        items = py::list();
        rt::set_item(tree(self), RT_S("text_items"), items);
    }
    if (append)
        rt::call(append, {item});
    else if (PyList_Append(items.ptr(), item.ptr()) < 0)
        throw py::error_already_set();
}

void remove_selected_item(py::object self) {
    py::object current = rt::call_method(self, RT_S("currentItem"));
    if (is_none(current)) return;
    py::object text = rt::call_method(current, RT_S("text"));
    py::object row = rt::call_method(self, RT_S("row"), {current});
    const ListChange change(self, row, text);
    rt::call_method(self, RT_S("takeItem"), {row});
    change.apply();
}

void remove_item(py::object self, py::object item) {
    if (!rt::truthy(item)) return;
    py::object match = first_exact_match(self, item);
    if (!match) return;
    py::object row = rt::call_method(self, RT_S("row"), {match});
    const ListChange change(self, row, item);
    if (rt::eq(match, rt::call_method(self, RT_S("currentItem")))) rt::call_method(self, RT_S("setCurrentItem"), {py::none()});
    rt::call_method(self, RT_S("takeItem"), {row});
    change.apply();
}

void update_item(py::object self, py::object old_text, py::object new_text) {
    py::object item;
    py::object previous;
    if (!is_none(old_text)) {
        item = first_exact_match(self, old_text);
        // No new text means no change, in the row or in the list.
        if (!item || is_none(new_text)) return;
        previous = old_text;
    } else {
        item = rt::call_method(self, RT_S("currentItem"));
        if (is_none(item) || is_none(new_text)) return;
        previous = rt::call_method(item, RT_S("text"));
    }
    py::object row = rt::call_method(self, RT_S("row"), {item});
    const ListChange change(self, row, previous, new_text);
    // The list's search runs host code (an entry's __eq__), which may have
    // deleted the widget and its rows with it: the row's item is asked of the
    // widget again, whose binding raises its own error for a deleted one.
    item = rt::call_method(self, RT_S("item"), {row});
    if (is_none(item)) return;   // the row itself is gone
    rt::call_method(item, RT_S("setText"), {new_text});
    change.apply();
}

// Everything that can fail, or run host code, comes before the first row goes:
// a refused value changes neither the rows nor the tree.
void update_items(py::object self, py::object items) {
    if (!PyList_Check(items.ptr())) {
        PyErr_SetString(PyExc_ValueError, "The input must be a list of strings.");
        throw py::error_already_set();
    }
    py::list cleaned;
    for (py::handle entry : items) {
        if (!PyUnicode_Check(entry.ptr())) continue;
        py::object text = rt::call_method(entry, RT_S("strip"));
        if (rt::truthy(text)) cleaned.append(text);
    }
    rt::call_method(self, RT_S("clear"));
    rt::set_item(tree(self), RT_S("text_items"), cleaned);
    const Rows rows = direct_rows(self);
    // The tree holds the list now, and a host's addItem may change it: the
    // rows follow it as a for loop over it would.
    const py::object& in_tree = cleaned;
    for (py::handle entry : in_tree) add_row(self, rows, entry);
}

// ---- Styles and properties ---------------------------------------------------------

const rt::Format kBlock(qtf::selector_block("QListWidget", "padding: 5px;").c_str());
const qtf::Sheet kSheet{&kBlock, true, true, "QListWidget { "};

const qtw::StepTable kFurtherSteps = {
    {"width", qtw::step_fixed_size},
    {"height", qtw::step_fixed_size},
    {"posX", qtw::step_move},
    {"posY", qtw::step_move},
};

void set_property(py::object self, py::object property_name, py::object value) {
    if (rt::equals(property_name, RT_S("text_items"))) {
        rt::call_method(self, RT_S("update_items"), {value});
        return;
    }
    qtf::set_property(self, property_name, value, kFurtherSteps, kSheet);
}

py::object get_property(py::object self, py::object property_name) {
    if (rt::equals(property_name, RT_S("itemSelected"))) {
        py::object current = rt::call_method(self, RT_S("currentItem"));
        return is_none(current) ? current : rt::call_method(current, RT_S("text"));
    }
    return qtw::get_property(tree(self), property_name);
}

void body(rt::Module& m) {
    m.from_import("tessal.shared", {"utils"});
    m.from_import("PyQt5.QtWidgets", {"QListWidget"});
    m.from_import("PyQt5.QtGui", {"QColor", "QFont"});
    m.from_import("PyQt5.QtCore", {"Qt", "pyqtSignal"});

    m.set("ItemRosterControl",
          rt::ClassBuilder(m.name(), "ItemRosterControl", m["QListWidget"])
              .attr("itemSelected", rt::call(m["pyqtSignal"], {rt::builtin(RT_S("str"))}))
              .method("__init__",
                      {"self", "frame", "id", "width", "height", "pos_x", "pos_y", "back_color", "fore_color",
                       "text_items", "type", "zIndex", "border_size", "border_color", "border_enabled", "bl", "br",
                       "tl", "tr", "border_radius_enabled", "text_font", "text_font_align", "text_size",
                       "is_text_bold", "is_text_italic", "is_text_underline", rt::opt("rowCol")},
                      init)
              .method("emit_item_selected", {"self", "item"}, emit_item_selected)
              .method("select_item", {"self", "index"}, select_item)
              .method("select_item_by_name", {"self", "item_name"}, select_item_by_name)
              .method("add_item", {"self", "item"}, add_item)
              .method("remove_selected_item", {"self"}, remove_selected_item)
              .method("remove_item", {"self", "item"}, remove_item)
              .method("update_item", {"self", rt::opt("old_text"), rt::opt("new_text")}, update_item)
              .method("create_font", {"self"}, [](py::object self) { return qtw::create_font(self); },
                      qtw::doc::create_font)
              .method("update_style", {"self"}, [](py::object self) { qtf::update_style(self, kSheet); }, qtw::doc::update_style)
              .method("update_border", {"self"}, [](py::object self) { qtw::update_border(self, "QListWidget { "); },
                      qtw::doc::update_border)
              .method("update_styles", {"self"}, [](py::object self) { qtf::update_styles(self, kSheet); })
              .method("update_items", {"self", "items"}, update_items)
              .method("set_property", {"self", "property_name", "value"}, set_property, qtw::doc::set_property)
              .method("get_property", {"self", "property_name"}, get_property, qtw::doc::get_property)
              .build());
}

}  // namespace

DELIVERABLE(ItemRosterControl, body)
