/*
 * Connects the PyQt binding's wrappers to Qt's C++ API for the fast paths of the widget
 * operations. The binding's C API is imported once from its capsule, and widget and widget_again
 * map a wrapper to its QWidget. The converters accept only exact built-in types, so no host
 * __str__ or __bool__ runs while converting. SheetText splits a pattern at its "{}" holes once.
 * Its native form measures every value before writing any, fills one preallocated QString, and
 * says false so the caller can use the rt::Format form. wrap_font hands a QFont back to Python as
 * a new binding object.
 */
#include "qt/native.hpp"

#include <sip.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace qtw::native {
namespace {

// The binding's C API, found once through its capsule.
const sipAPIDef* api() {
    // The lambda runs once. A failed import clears its error and caches null, so later calls
    // report that the binding is missing without trying the import again.
    static const sipAPIDef* found = [] {
        auto* p = static_cast<const sipAPIDef*>(PyCapsule_Import("PyQt5.sip._C_API", 0));
        if (!p) PyErr_Clear();
        return p;
    }();
    return found;
}

// Null when the binding is missing or has no type of that name.
const sipTypeDef* type_def(const char* name) {
    const sipAPIDef* sip = api();
    return sip ? sip->api_find_type(name) : nullptr;
}

const sipTypeDef* qwidget_type() {
    // Cached on first use, including a null from a missing binding.
    static const sipTypeDef* qwidget = type_def("QWidget");
    return qwidget;
}

}  // namespace

QWidget* widget(py::handle self) {
    const sipAPIDef* sip = api();
    // Anything that is not a binding wrapper gives null without setting an error.
    if (!sip || !PyObject_TypeCheck(self.ptr(), sip->api_simplewrapper_type)) return nullptr;
    if (!qwidget_type()) return nullptr;
    // Null here means the C++ object is gone. The error is cleared so the caller's Python path can
    // raise the binding's own error.
    void* address = sip->api_get_cpp_ptr(reinterpret_cast<sipSimpleWrapper*>(self.ptr()), qwidget_type());
    if (!address) PyErr_Clear();
    return static_cast<QWidget*>(address);
}

QWidget* widget_again(py::handle self) {
    // The binding sets its "has been deleted" error when the address is gone.
    void* address = api()->api_get_cpp_ptr(reinterpret_cast<sipSimpleWrapper*>(self.ptr()), qwidget_type());
    // Unlike widget, the binding's error is kept and raised.
    if (!address) throw py::error_already_set();
    return static_cast<QWidget*>(address);
}

bool ours(py::handle self, std::initializer_list<rt::Str> names) {
    return rt::as_built(self, names);
}

bool to_qstring(py::handle text, QString& out) {
    // A str subclass gives false, so the caller takes the path by name.
    if (!PyUnicode_CheckExact(text.ptr())) return false;
    if (PyUnicode_KIND(text.ptr()) == PyUnicode_1BYTE_KIND) {   // Latin-1 text, the usual case: no decoding
        // In the one-byte kind each unit is a Latin-1 code point, e.g. 0xE9 stays a single QString
        // unit.
        out = QString::fromLatin1(static_cast<const char*>(PyUnicode_DATA(text.ptr())),
                                  int(PyUnicode_GET_LENGTH(text.ptr())));
        return true;
    }
    Py_ssize_t size = 0;
    // The wider kinds are encoded to UTF-8 and then decoded by Qt.
    const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (!utf8) {   // lone surrogates: the binding decides what to do with them
        PyErr_Clear();
        return false;
    }
    out = QString::fromUtf8(utf8, int(size));
    return true;
}

namespace {

// One value of a sheet text, measured before the text is written.
struct Piece {
    PyObject* text = nullptr;   // an exact str, or null for digits
    // The str's storage kind, used again by write.
    int kind = 0;
    Py_ssize_t units = 0;       // UTF-16 units it takes
    // Receives the digits that rt::long_digits writes at the end of this buffer; 24 units are room
    // for a C long.
    char16_t digits[24];
};

// Measures an exact str (false for a lone surrogate, which only the binding
// may judge) or an exact int that fits a C long (its decimal digits).
bool measure(PyObject* v, Piece& p) {
    // rt::long_digits fills backwards from end and returns the first unit, or null, in which case
    // the int is refused. The digits are then moved to the front, e.g. 42 gives units 2.
    if (PyLong_CheckExact(v)) {
        char16_t* end = p.digits + 24;
        char16_t* at = rt::long_digits(v, end);
        if (!at) return false;
        p.units = end - at;
        std::memmove(p.digits, at, std::size_t(p.units) * sizeof(char16_t));
        return true;
    }
    if (!PyUnicode_CheckExact(v)) return false;
    p.text = v;
    p.kind = PyUnicode_KIND(v);
    const Py_ssize_t n = PyUnicode_GET_LENGTH(v);
    p.units = n;
    // One-byte text holds neither surrogates nor characters above 0xFFFF, so its length is its
    // UTF-16 unit count.
    if (p.kind == PyUnicode_1BYTE_KIND) return true;
    for (Py_ssize_t i = 0; i < n; ++i) {
        const Py_UCS4 c = PyUnicode_READ(p.kind, PyUnicode_DATA(v), i);
        if (c >= 0xD800 && c <= 0xDFFF) return false;
        // A character above 0xFFFF takes a surrogate pair, so a 5-character text with one such
        // character measures 6 units.
        if (c >= 0x10000) ++p.units;
    }
    return true;
}

// Writes exactly the p.units units that measure counted, and returns the position after them.
char16_t* write(char16_t* at, const Piece& p) {
    if (!p.text) return std::copy(p.digits, p.digits + p.units, at);
    const void* data = PyUnicode_DATA(p.text);
    const Py_ssize_t n = PyUnicode_GET_LENGTH(p.text);
    if (p.kind == PyUnicode_1BYTE_KIND) {
        const Py_UCS1* bytes = static_cast<const Py_UCS1*>(data);
        return std::copy(bytes, bytes + n, at);
    }
    for (Py_ssize_t i = 0; i < n; ++i) {
        const Py_UCS4 c = PyUnicode_READ(p.kind, data, i);
        if (c < 0x10000) {
            *at++ = char16_t(c);
        } else {
            *at++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
            *at++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return at;
}

}  // namespace

// The pattern is decoded as UTF-8 and split at each "{}", so n holes give n+1 literals.
SheetText::SheetText(const char* pattern) : python_(pattern) {
    const QString text = QString::fromUtf8(pattern);
    const std::u16string whole(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    std::size_t from = 0;
    // Each search starts after the previous hole, so "{}{}" gives three empty literals.
    for (std::size_t hole = whole.find(u"{}"); hole != std::u16string::npos; hole = whole.find(u"{}", from)) {
        literals_.push_back(whole.substr(from, hole - from));
        from = hole + 2;
    }
    literals_.push_back(whole.substr(from));
}

bool SheetText::native(std::initializer_list<py::handle> values, QString& out) const {
    constexpr std::size_t kMost = 8;
    // A count that does not match the holes, or more than kMost values, is a programming error and
    // throws instead of falling back.
    if (values.size() + 1 != literals_.size() || values.size() > kMost)
        throw std::logic_error("sheet text takes another number of values");
    Piece pieces[kMost];
    // Every value is measured before anything is written, so a value that fails returns false with
    // out untouched.
    Py_ssize_t units = Py_ssize_t(literals_[0].size());
    std::size_t i = 0;
    for (py::handle value : values) {
        if (!measure(value.ptr(), pieces[i])) return false;
        units += pieces[i].units + Py_ssize_t(literals_[i + 1].size());
        ++i;
    }
    // A QString length is an int, so a larger total falls back to the Python form.
    if (units > INT_MAX) return false;
    // Allocated once at the measured size, then filled in pattern order: literal, value, literal.
    out = QString(int(units), Qt::Uninitialized);
    char16_t* at = reinterpret_cast<char16_t*>(out.data());
    at = std::copy(literals_[0].begin(), literals_[0].end(), at);
    for (std::size_t k = 0; k < i; ++k) {
        at = write(at, pieces[k]);
        at = std::copy(literals_[k + 1].begin(), literals_[k + 1].end(), at);
    }
    return true;
}

bool to_int(py::handle value, int& out) {
    // bool is a subclass of int, so the exact check refuses True and False here.
    if (!PyLong_CheckExact(value.ptr())) return false;
    int overflow = 0;
    long v = PyLong_AsLongAndOverflow(value.ptr(), &overflow);
    // Both an overflow of long and a value outside int refuse. On a 64-bit long, 2**40 fits the
    // long but not the int.
    if (overflow || v < INT_MIN || v > INT_MAX) return false;
    out = int(v);
    return true;
}

bool to_bool(py::handle value, bool& out) {
    // Only the two singletons count, so 0 and 1 refuse.
    if (value.ptr() == Py_True) out = true;
    else if (value.ptr() == Py_False) out = false;
    else return false;
    return true;
}

bool plain_font_group(py::handle group, QFont& out) {
    if (!PyDict_CheckExact(group.ptr())) return false;
    // Each look-up may run a key's __eq__, which may drop the group from the tree.
    const py::object held = py::reinterpret_borrow<py::object>(group);
    // A missing key reads as None, which no converter accepts, so the group then gives false.
    auto value = [&](rt::Str key) -> py::handle {
        PyObject* v = rt::guarded([&] { return PyDict_GetItemWithError(held.ptr(), key.ptr); });
        if (!v && PyErr_Occurred()) throw py::error_already_set();
        return v ? py::handle(v) : py::handle(Py_None);
    };
    QString family;
    int size;
    bool bold, italic, underline;
    // Stops at the first setting that is not plain, so the keys after it are never looked up.
    if (!(to_qstring(value(RT_S("fontFamily")), family) && to_int(value(RT_S("fontSize")), size) &&
          to_bool(value(RT_S("bold")), bold) && to_bool(value(RT_S("italic")), italic) &&
          to_bool(value(RT_S("underline")), underline)))
        return false;
    // The same sequence as create_font: family and size, then bold, italic and underline.
    out = QFont(family, size);
    out.setBold(bold);
    out.setItalic(italic);
    out.setUnderline(underline);
    return true;
}

bool plain_font(py::handle properties, QFont& out) {
    // Only an exact dict, so no host __getitem__ runs.
    if (!PyDict_CheckExact(properties.ptr())) return false;
    PyObject* group = rt::guarded([&] { return PyDict_GetItemWithError(properties.ptr(), RT_S("textFont").ptr); });
    // No textFont group gives false with no error set; an error from the look-up is raised.
    if (!group) {
        if (PyErr_Occurred()) throw py::error_already_set();
        return false;
    }
    return plain_font_group(group, out);
}

py::object wrap_font(const QFont& font) {
    const sipAPIDef* sip = api();
    static const sipTypeDef* qfont = type_def("QFont");
    if (!sip || !qfont) throw std::logic_error("the Qt binding is not loaded");
    // The heap copy is given to the binding as a new instance, so the returned wrapper owns it.
    PyObject* o = sip->api_convert_from_new_type(new QFont(font), qfont, nullptr);
    if (!o) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(o);
}

}  // namespace qtw::native
