#include "qt/qt_widget.hpp"

#include "runtime/module.hpp"
#include "runtime/pyops.hpp"

namespace qtw {
namespace {

py::object group(py::handle properties, const char* key) { return rt::getitem(properties, key); }

py::object read(py::handle properties, const char* group_key, const char* key) {
    return rt::getitem(rt::getitem(properties, group_key), key);
}

py::list path_keys(py::handle property_name) { return property_name.attr("split")("/"); }

bool greater_than_zero(py::handle value) {
    py::int_ zero(0);
    int r = PyObject_RichCompareBool(value.ptr(), zero.ptr(), Py_GT);
    if (r < 0) throw py::error_already_set();
    return r == 1;
}

}  // namespace

py::str cat(std::initializer_list<Piece> pieces) {
    py::list texts;
    for (const Piece& p : pieces) texts.append(py::str(p.object));
    return py::str("").attr("join")(texts);
}

py::object tree(py::handle self) { return self.attr("properties"); }

// ---- Property tree ------------------------------------------------------

void store_property(py::handle properties, py::handle property_name, py::handle value) {
    py::list keys = path_keys(property_name);
    if (keys.size() == 0) throw py::index_error("list index out of range");   // keys[-1] of an empty split
    const std::size_t last = keys.size() - 1;
    py::object current = py::reinterpret_borrow<py::object>(properties);
    for (std::size_t i = 0; i < last; ++i) {
        py::object key = keys[i];
        if (!rt::contains(current, key)) rt::setitem(current, key, py::dict());
        current = rt::getitem(current, key);
    }
    rt::setitem(current, keys[last], value);
}

py::object get_property(py::handle properties, py::handle property_name) {
    py::list keys = path_keys(property_name);
    py::object current = py::reinterpret_borrow<py::object>(properties);
    for (py::handle key : keys) {
        PyObject* next = PyObject_GetItem(current.ptr(), key.ptr());
        if (!next) {
            if (!PyErr_ExceptionMatches(PyExc_KeyError)) throw py::error_already_set();
            // Raised as if from the handler of the lookup's own error: that one becomes the context.
            PyObject *type, *lookup_error, *trace;
            PyErr_Fetch(&type, &lookup_error, &trace);
            PyErr_NormalizeException(&type, &lookup_error, &trace);
            if (trace) PyException_SetTraceback(lookup_error, trace);
            Py_XDECREF(type);
            Py_XDECREF(trace);
            py::object error;
            try {
                error = py::reinterpret_borrow<py::object>(PyExc_KeyError)(
                    cat({"Property '", property_name, "' not found in properties."}));
            } catch (...) {
                Py_XDECREF(lookup_error);
                throw;
            }
            PyException_SetContext(error.ptr(), lookup_error);   // takes the reference
            PyErr_SetObject(PyExc_KeyError, error.ptr());
            throw py::error_already_set();
        }
        current = py::reinterpret_steal<py::object>(next);
    }
    return current;
}

// ---- set_property -------------------------------------------------------

bool run_further_step(const StepTable& table, py::handle self, py::handle property_name, py::handle value) {
    for (const FurtherStep& entry : table) {
        if (rt::eq(property_name, entry.path)) {
            entry.step(self, value);
            return true;
        }
    }
    return false;
}

void set_property(py::handle self, py::handle property_name, py::handle value, const StepTable& table) {
    store_property(tree(self), property_name, value);
    self.attr("update_styles")();
    run_further_step(table, self, property_name, value);
}

void step_update_text(py::handle self, py::handle value) { self.attr("update_text")(value); }

void step_update_alignment(py::handle self, py::handle value) { self.attr("update_alignment")(value); }

void step_fixed_size(py::handle self, py::handle) {
    py::object properties = tree(self);
    self.attr("setFixedSize")(group(properties, "width"), group(properties, "height"));
}

void step_move(py::handle self, py::handle) {
    py::object properties = tree(self);
    self.attr("move")(group(properties, "posX"), group(properties, "posY"));
}

void step_z_index(py::handle self, py::handle value) { append_style(self, cat({"z-index: ", value, ";"})); }

void step_image_visibility(py::handle self, py::handle value) { self.attr("set_image_visibility")(value); }

void step_set_image(py::handle self, py::handle value) { self.attr("set_image")(value); }

void step_read_only(py::handle self, py::handle value) { set_translucent(self, value); }

// ---- Font and style sheet ----------------------------------------------

py::object create_font(py::handle self) {
    py::object properties = tree(self);
    py::object font = rt::global("QFont")(read(properties, "textFont", "fontFamily"),
                                          read(properties, "textFont", "fontSize"));
    font.attr("setBold")(read(properties, "textFont", "bold"));
    font.attr("setItalic")(read(properties, "textFont", "italic"));
    font.attr("setUnderline")(read(properties, "textFont", "underline"));
    return font;
}

py::str colour_rules(py::handle properties) {
    py::object back = group(properties, "backColor");
    py::object fore = group(properties, "foreColor");
    py::object size = read(properties, "textFont", "fontSize");
    return cat({"background-color: ", back, ";color: ", fore, ";font-size: ", size, "px;"});
}

void update_style(py::handle self) { self.attr("setStyleSheet")(colour_rules(tree(self))); }

py::str border_rules(py::handle border) {
    if (!rt::truthy(rt::getitem(border, "borderEnabled"))) return py::str("border: none;border-radius: 0px;");

    py::object size = rt::getitem(border, "borderSize");
    py::str edge = greater_than_zero(size) ? cat({"border: ", size, "px solid ", rt::getitem(border, "borderColor"), ";"})
                                           : py::str("border: none;");
    py::object radius = rt::getitem(border, "radius");
    if (!rt::truthy(rt::getitem(radius, "enabled"))) return cat({edge, "border-radius: 0px;"});
    return cat({edge,
                "border-top-left-radius: ", rt::getitem(radius, "topLeft"), "px;",
                "border-top-right-radius: ", rt::getitem(radius, "topRight"), "px;",
                "border-bottom-left-radius: ", rt::getitem(radius, "bottomLeft"), "px;",
                "border-bottom-right-radius: ", rt::getitem(radius, "bottomRight"), "px;"});
}

void update_border(py::handle self, const char* block_open) {
    py::str rules = border_rules(group(tree(self), "border"));
    append_style(self, block_open ? cat({block_open, rules, " } "}) : rules);
}

void update_styles(py::handle self, StyleSteps steps) {
    self.attr("setStyleSheet")("");
    if (steps.font) self.attr("setFont")(self.attr("create_font")());
    self.attr("update_style")();
    if (steps.border) self.attr("update_border")();
}

void append_style(py::handle self, py::handle rules) {
    self.attr("setStyleSheet")(cat({self.attr("styleSheet")(), rules}));
}

void update_text(py::handle self, py::handle text) {
    rt::setitem(tree(self), py::str("text"), text);
    self.attr("setText")(py::str(text));
}

void set_image(py::handle self, py::handle image_path) {
    rt::setitem(group(tree(self), "image"), py::str("imageName"), image_path);
    append_style(self, cat({"background-image: url(", image_path, ");"}));
}

void set_image_visibility(py::handle self, py::handle enabled) {
    if (rt::truthy(enabled))
        append_style(self, cat({"background-image: url(", read(tree(self), "image", "imageName"), ");"}));
    else
        append_style(self, py::str("background-image: none;"));
}

void set_translucent(py::handle self, py::handle read_only) {
    self.attr("setAttribute")(rt::global("Qt").attr("WA_TranslucentBackground"), !rt::truthy(read_only));
}

}  // namespace qtw
