// Text alignment of the Qt widgets that align with setAlignment (label, text
// box, picker, numeric up-down): the nine-name and the three-name mappings of
// alignment names to Qt flags, and update_alignment.
#pragma once

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace qtw {

// get_alignment(alignment), nine names: Top/Middle/Bottom with Left/Center/Right;
// any other value gives Qt.AlignTop | Qt.AlignLeft. A value that cannot be a
// dictionary key raises TypeError, as a table lookup does.
py::object nine_name_alignment(py::handle alignment);

// get_alignment(alignment), three names: MiddleLeft, MiddleCenter, MiddleRight,
// left and right exchanged while the tree's rightToLeft is true (absent: false);
// any other value gives Qt.AlignVCenter | Qt.AlignLeft.
py::object three_name_alignment(py::handle self, py::handle alignment);

// update_alignment(alignment): self.setAlignment(self.get_alignment(alignment)).
void update_alignment(py::handle self, py::handle alignment);

namespace doc {
inline constexpr const char* nine_name_alignment = "Return alignment flags based on alignment type.";
inline constexpr const char* three_name_alignment =
    "Return alignment flags based on alignment type, considering right-to-left layout.";
inline constexpr const char* update_alignment = "Set the alignment of the text inside the label.";
}  // namespace doc

}  // namespace qtw
