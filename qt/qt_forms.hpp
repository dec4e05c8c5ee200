// Forms of the shared Qt operations that the list and value widgets carry
// beside the push button's: the rule block wrapped in a type selector and a
// style rebuild for widgets whose update_style writes a sheet text of their
// own.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "qt/qt_widget.hpp"
#include "runtime/fast.hpp"

namespace py = pybind11;

namespace qtf {

// The type-selector block text: the selector, then one line each for the
// tree's backColor, foreColor and textFont/fontSize (the three holes) and the
// padding line, as a pattern for rt::Format.
std::string selector_block(const char* selector, const char* padding_line);

// How a widget's sheet is made from its tree.
struct Sheet {
    // The update_style text; its holes take backColor, foreColor and, when
    // `font_size` is set, textFont/fontSize.
    const rt::Format* style;
    bool font_size = true;
    bool font = true;                      // update_styles sets the font from create_font()
    const char* border_open = nullptr;     // update_styles appends the border block opening with this
};

// update_style: replaces the style sheet with the text of the tree.
void update_style(py::handle self, const Sheet& sheet);

// update_styles: clear the sheet, set the font, update_style(), update_border(),
// each as the widget has it. When none of these is overridden and the tree
// holds plain values, the same end state is reached through Qt's C++ API with
// the font set and one sheet write of the whole text.
void update_styles(py::handle self, const Sheet& sheet);

// The shared set_property core, with this widget's update_styles run directly
// while the host has not overridden it.
void set_property(py::handle self, py::handle property_name, py::handle value, const qtw::StepTable& table,
                  const Sheet& sheet);

}  // namespace qtf
