#include "qt/native.hpp"

#include <sip.h>

#include <climits>

namespace qtw::native {
namespace {

// The binding's C API, found once through its capsule.
const sipAPIDef* api() {
    static const sipAPIDef* found = [] {
        auto* p = static_cast<const sipAPIDef*>(PyCapsule_Import("PyQt5.sip._C_API", 0));
        if (!p) PyErr_Clear();
        return p;
    }();
    return found;
}

const sipTypeDef* type_def(const char* name) {
    const sipAPIDef* sip = api();
    return sip ? sip->api_find_type(name) : nullptr;
}

}  // namespace

QWidget* widget(py::handle self) {
    const sipAPIDef* sip = api();
    if (!sip || !PyObject_TypeCheck(self.ptr(), sip->api_simplewrapper_type)) return nullptr;
    static const sipTypeDef* qwidget = type_def("QWidget");
    if (!qwidget) return nullptr;
    void* address = sip->api_get_cpp_ptr(reinterpret_cast<sipSimpleWrapper*>(self.ptr()), qwidget);
    if (!address) PyErr_Clear();
    return static_cast<QWidget*>(address);
}

bool ours(py::handle self, std::initializer_list<rt::Str> names) {
    return rt::as_built(self, names);
}

bool to_qstring(py::handle text, QString& out) {
    if (!PyUnicode_CheckExact(text.ptr())) return false;
    if (PyUnicode_KIND(text.ptr()) == PyUnicode_1BYTE_KIND) {   // Latin-1 text, the usual case: no decoding
        out = QString::fromLatin1(static_cast<const char*>(PyUnicode_DATA(text.ptr())),
                                  int(PyUnicode_GET_LENGTH(text.ptr())));
        return true;
    }
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (!utf8) {   // lone surrogates: the binding decides what to do with them
        PyErr_Clear();
        return false;
    }
    out = QString::fromUtf8(utf8, int(size));
    return true;
}

bool to_int(py::handle value, int& out) {
    if (!PyLong_CheckExact(value.ptr())) return false;
    int overflow = 0;
    long v = PyLong_AsLongAndOverflow(value.ptr(), &overflow);
    if (overflow || v < INT_MIN || v > INT_MAX) return false;
    out = int(v);
    return true;
}

bool to_bool(py::handle value, bool& out) {
    if (value.ptr() == Py_True) out = true;
    else if (value.ptr() == Py_False) out = false;
    else return false;
    return true;
}

bool plain_font_group(py::handle group, QFont& out) {
    if (!PyDict_CheckExact(group.ptr())) return false;
    auto value = [&](rt::Str key) -> py::handle {
        PyObject* v = PyDict_GetItemWithError(group.ptr(), key.ptr);
        if (!v && PyErr_Occurred()) throw py::error_already_set();
        return v ? py::handle(v) : py::handle(Py_None);
    };
    QString family;
    int size;
    bool bold, italic, underline;
    if (!(to_qstring(value(RT_S("fontFamily")), family) && to_int(value(RT_S("fontSize")), size) &&
          to_bool(value(RT_S("bold")), bold) && to_bool(value(RT_S("italic")), italic) &&
          to_bool(value(RT_S("underline")), underline)))
        return false;
    out = QFont(family, size);
    out.setBold(bold);
    out.setItalic(italic);
    out.setUnderline(underline);
    return true;
}

bool plain_font(py::handle properties, QFont& out) {
    if (!PyDict_CheckExact(properties.ptr())) return false;
    PyObject* group = PyDict_GetItemWithError(properties.ptr(), RT_S("textFont").ptr);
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
    PyObject* o = sip->api_convert_from_new_type(new QFont(font), qfont, nullptr);
    if (!o) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(o);
}

}  // namespace qtw::native
