// Forms of the shared Qt operations that the text, list and value widgets
// carry beside the push button's: the rule block wrapped in a type selector,
// the nine-name alignment table, and update_alignment through the widget's
// own get_alignment.
#pragma once

#include <pybind11/pybind11.h>

#include "runtime/fast.hpp"

namespace py = pybind11;

namespace qtf {

// Replaces the style sheet with one block: the selector, then the colour,
// font-size and padding declarations of the tree, each on a line of its own.
class SelectorBlockStyle {
public:
    SelectorBlockStyle(const char* selector, const char* padding_line);
    void operator()(py::handle self) const;

private:
    rt::Format format_;
};

// Qt alignment flags of an alignment name: Top/Middle/Bottom with
// Left/Center/Right; any other value gives top-left.
py::object get_alignment_nine(py::handle alignment);

// self.setAlignment(self.get_alignment(alignment)).
void update_alignment(py::handle self, py::handle alignment);

namespace doc {
inline constexpr const char* get_alignment = "Return alignment flags based on alignment type.";
inline constexpr const char* update_alignment = "Set the alignment of the text inside the label.";
}  // namespace doc

}  // namespace qtf
