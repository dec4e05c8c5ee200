// Style operations of the line-edit family (picker, list box, progress bar):
// the whole sheet as one rule block headed by the widget's type selector, and
// the border rules appended as a second block under the same selector.
#pragma once

#include <pybind11/pybind11.h>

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

}  // namespace qtw
