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

#include "runtime/classes.hpp"
#include "runtime/fast.hpp"

namespace py = pybind11;

namespace qtw::native {

// The live QWidget behind a wrapper, or null (not a Qt wrapper, or its C++
// object is gone): the caller then takes the Python path, which raises the
// binding's own error.
QWidget* widget(py::handle self);

// Whether every named method of self is still the one the defining class of
// the running compiled method sees: no subclass override, no instance attribute.
bool ours(py::handle self, std::initializer_list<rt::Str> names);

// An exact str as a QString; false for anything else (or a text Qt cannot take as given).
bool to_qstring(py::handle text, QString& out);

// An exact int that fits a C int; an exact bool.
bool to_int(py::handle value, int& out);
bool to_bool(py::handle value, bool& out);

// A new binding wrapper owning a copy of the font (a PyQt QFont).
py::object wrap_font(const QFont& font);

}  // namespace qtw::native
