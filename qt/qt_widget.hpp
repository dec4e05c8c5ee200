// Operations every Qt widget shares: the property tree with its "/" paths, the
// font from the textFont group, and the style sheet built from the tree
// (colour and font-size rules, border rules, appended declarations).
//
// Everything here works on the widget object through Python look-ups made at
// call time (self.properties, self.setStyleSheet, the module's QFont and Qt),
// and calls the widget's own update_style / update_border / create_font by
// name, so a widget that overrides one of them gets its own form used. Where
// nothing is overridden and the values are of the plain types, the Qt work is
// done through Qt's C++ API instead (qt/native.hpp), with the same result.
#pragma once

#include <pybind11/pybind11.h>

#include <initializer_list>
#include <vector>

#include "runtime/classes.hpp"
#include "runtime/fast.hpp"

namespace py = pybind11;

namespace qtw {

// ---- Text --------------------------------------------------------------

// "".join(str(p) for p in pieces): style and listing texts take each value's str().
inline py::str cat(rt::Args_ pieces) { return rt::cat(pieces); }

// ---- Property tree ------------------------------------------------------

// self.properties, looked up now.
py::object tree(py::handle self);

// Splits the path at "/", walks from the root creating each missing group as
// an empty dictionary, and stores the value under the last key. A walk through
// a value that is not a dictionary raises the interpreter's error before
// anything is created or stored.
void store_property(py::handle properties, py::handle property_name, py::handle value);

// The object at the path (a group is returned live, not copied). A missing key
// raises KeyError "Property '<path>' not found in properties." with the
// lookup's own KeyError as its context; other errors of the walk pass unchanged.
py::object get_property(py::handle properties, py::handle property_name);

// ---- set_property -------------------------------------------------------

// One further step of set_property: the path, compared by equality with the
// whole property name, and what runs for it with (self, value).
using Step = void (*)(py::handle self, py::handle value);
struct FurtherStep {
    FurtherStep(const char* p, Step s) : path(p), step(s) {}
    const char* path;
    Step step;
    mutable PyObject* name = nullptr;   // the path interned at its first comparison, kept for the process
};
using StepTable = std::vector<FurtherStep>;

// Runs the step of the first entry whose path equals property_name; false when none does.
bool run_further_step(const StepTable& table, py::handle self, py::handle property_name, py::handle value);

// Which steps a widget's update_styles runs after clearing the sheet.
struct StyleSteps {
    bool font = true;     // setFont(self.create_font())
    bool border = true;   // self.update_border() after self.update_style()
    // The widget's create_font, update_style and update_border are the shared
    // forms below: update_styles may then do the Qt work through Qt's C++ API.
    bool shared_forms = false;
};

// Store, self.update_styles(), then the further step. Nothing is caught: a value
// the rebuild or the step cannot use stays stored and its error reaches the host,
// which repairs the widget by storing a usable value. With `styles`, the
// widget's update_styles is update_styles(self, *styles), run directly while
// it is not overridden.
void set_property(py::handle self, py::handle property_name, py::handle value, const StepTable& table,
                  const StyleSteps* styles = nullptr);

// Steps the widgets' tables use.
void step_update_text(py::handle self, py::handle value);        // self.update_text(value)
void step_update_alignment(py::handle self, py::handle value);   // self.update_alignment(value)
void step_fixed_size(py::handle self, py::handle value);         // setFixedSize(tree width, tree height)
void step_move(py::handle self, py::handle value);               // move(tree posX, tree posY)
void step_z_index(py::handle self, py::handle value);            // append "z-index: {value};"
void step_image_visibility(py::handle self, py::handle value);   // self.set_image_visibility(value)
void step_set_image(py::handle self, py::handle value);          // self.set_image(value)
void step_read_only(py::handle self, py::handle value);          // translucent background = not value

// ---- Font and style sheet ----------------------------------------------

// QFont(fontFamily, fontSize) of the textFont group, then setBold, setItalic,
// setUnderline with the tree's values, each read when its step runs.
py::object create_font(py::handle self);

// "background-color: {backColor};color: {foreColor};font-size: {fontSize}px;"
py::str colour_rules(py::handle properties);

// Replaces the whole style sheet with colour_rules.
void update_style(py::handle self);

// The border declaration followed by the corner-radius declarations of a border group.
py::str border_rules(py::handle border);

// Appends the border rules to the current sheet; with `block_open` (such as
// "QLineEdit { ") they are wrapped as block_open + rules + " } ".
void update_border(py::handle self, const char* block_open = nullptr);

void update_styles(py::handle self, StyleSteps steps = {});

// Sets the style sheet to the current one followed by `rules`.
void append_style(py::handle self, py::handle rules);

// Stores text under "text" and shows str(text) as the caption.
void update_text(py::handle self, py::handle text);

// Stores image_path as image/imageName and appends its background-image declaration.
void set_image(py::handle self, py::handle image_path);
// set_image's steps but the append: the store, then the declaration it appends.
py::str store_image(py::handle self, py::handle image_path);

// Appends the background-image declaration of image/imageName, or "background-image: none;".
void set_image_visibility(py::handle self, py::handle enabled);
// The declaration set_image_visibility appends.
py::str image_visibility_rule(py::handle self, py::handle enabled);

// setAttribute(Qt.WA_TranslucentBackground, not read_only).
void set_translucent(py::handle self, py::handle read_only);

// ---- Construction ----------------------------------------------------------------

// The tree's border group (with its radius group) from the constructor's
// parameters bl, br, tl, tr, border_radius_enabled, border_enabled,
// border_size and border_color, keys in the order every widget shows them.
py::dict border_group(const rt::Args& a);

// The tree's image group of a widget that shows no picture: disabled, no
// name or alignment, the widget's own width and height.
py::dict no_image_group(py::handle width, py::handle height);

// The tree's textFont group from is_text_bold, is_text_italic,
// is_text_underline, text_size, text_font and text_font_align.
py::dict font_group(const rt::Args& a);

// Runs the construction steps of a widget whose base class is already made; a
// widget that fails half-way must not stay behind in the host's window, so it
// is detached and deleted later before the error reaches the host.
template <typename F> void withdraw_on_failure(py::handle self, F&& steps) {
    try {
        steps();
    } catch (abi::__forced_unwind&) {
        rt::park_thread();
    } catch (...) {
        PyObject *type, *value, *trace;
        PyErr_Fetch(&type, &value, &trace);
        try {
            rt::call_method(self, RT_S("setParent"), {py::none()});
            rt::call_method(self, RT_S("deleteLater"));
        } catch (py::error_already_set&) {
        }
        PyErr_Restore(type, value, trace);
        throw;
    }
}

// ---- Documentation texts the widgets share --------------------------------

namespace doc {
inline constexpr const char* create_font = "Create and return a QFont object based on properties.";
inline constexpr const char* update_style = "Apply the style based on properties.";
inline constexpr const char* update_border = "Update the border styling dynamically based on properties.";
inline constexpr const char* set_property = "Dynamically update a property and apply changes.";
inline constexpr const char* get_property =
    "\n        Get a property value dynamically, supporting nested properties using '/' as a delimiter.\n"
    "        E.g., 'border/radius/enabled' or 'border/enabled'.\n        ";
inline constexpr const char* set_image_visibility = "Toggle image visibility.";
}  // namespace doc

}  // namespace qtw
