// Style operations of the line-edit family (picker, list box, progress bar):
// the whole sheet as one rule block headed by the widget's type selector, and
// the border rules appended as a second block under the same selector.
#pragma once

#include <pybind11/pybind11.h>

#include <QFont>

#include "qt/qt_widget.hpp"
#include "runtime/fast.hpp"

namespace py = pybind11;

namespace qtw {

// update_style(): replaces the sheet with the block of backColor, foreColor,
// textFont/fontSize and a 5 px padding, headed by `type_name` ("QLineEdit").
// `padding_end` follows "padding: 5px" (empty, or ";" in the list box).
void update_block_style(py::handle self, rt::Str type_name, rt::Str padding_end);

// update_border(): appends the border and corner rules wrapped as
// block_open + rules + " } ", block_open such as "QLineEdit { ".
void update_block_border(py::handle self, const char* block_open);

// The block forms a widget's update_style and update_border are built with.
struct BlockForms {
    rt::Str type_name;       // "QLineEdit"
    rt::Str padding_end;     // "" or ";"
    const char* block_open;  // "QLineEdit { "
};

// update_styles() of a widget whose update_style and update_border are the
// block forms: clear the sheet, setFont(create_font()), update_style(),
// update_border(). While none of these is overridden and the font settings
// are plain values, the Qt work goes through Qt's C++ API, with the same result.
void update_block_styles(py::handle self, const BlockForms& forms);

// The tree's textFont group as a QFont when every setting is a plain value
// (exact str family, int size, bool flags); false otherwise, for the call by name.
bool plain_font(py::handle properties, QFont& out);

// set_property with that update_styles (run directly while update_styles is not overridden).
void set_block_property(py::handle self, py::handle property_name, py::handle value, const StepTable& table,
                        const BlockForms& forms);

}  // namespace qtw
