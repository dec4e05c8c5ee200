// Qt's C++ API reached from the binding's wrappers: the fast path of the
// shared widget operations. It is taken only when nothing a host could have
// changed is in the way (see `ours`), and gives way to the calls by name
// through Python otherwise.
#pragma once

#include <pybind11/pybind11.h>

#include <QFont>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/classes.hpp"
#include "runtime/fast.hpp"

namespace py = pybind11;

namespace qtw::native {

// The live QWidget behind a wrapper, or null (not a Qt wrapper, or its C++
// object is gone): the caller then takes the Python path, which raises the
// binding's own error.
QWidget* widget(py::handle self);

// The widget once more, for a caller that had it and has since run host code
// (a value's __str__ or __bool__ may delete it): the binding's own
// RuntimeError when its C++ object is gone.
QWidget* widget_again(py::handle self);

// Whether every named method of self is still the one the defining class of
// the running compiled method sees: no subclass override, no instance attribute.
bool ours(py::handle self, std::initializer_list<rt::Str> names);

// An exact str as a QString; false for anything else (or a text Qt cannot take as given).
bool to_qstring(py::handle text, QString& out);

// An exact int that fits a C int; an exact bool.
bool to_int(py::handle value, int& out);
bool to_bool(py::handle value, bool& out);

// The font of a textFont group (a plain dict holding a str family, an int size
// and bools) as create_font makes it; false when any setting is of another type.
bool plain_font_group(py::handle group, QFont& out);
// The same for the textFont group of a property tree.
bool plain_font(py::handle properties, QFont& out);

// A style-sheet text with "{}" holes, split once. `python` fills it with each
// value's text form (rt::Format); `native` fills it straight into a QString when
// every value is an exact str or an exact int (whose str() is the text itself
// or its digits), and says false otherwise so the caller takes `python` with the same values.
class SheetText {
public:
    explicit SheetText(const char* pattern);
    py::str python(rt::Args_ values) const { return python_(values); }
    bool native(std::initializer_list<py::handle> values, QString& out) const;

private:
    rt::Format python_;
    std::vector<std::u16string> literals_;
};

// A new binding wrapper owning a copy of the font (a PyQt QFont).
py::object wrap_font(const QFont& font);

}  // namespace qtw::native
