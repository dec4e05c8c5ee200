/*
 * Maps alignment names to Qt alignment flags by OR-ing one vertical and one horizontal member of
 * the module-global Qt, looked up at each call. Each mapping searches its own static table the way
 * a dictionary lookup would, and falls back to a fixed pair when no entry matches. The three-name
 * mapping first swaps left and right when the object's rightToLeft property is true.
 * update_alignment goes through the object's own get_alignment and setAlignment, so whichever
 * mapping is bound as get_alignment decides the flags.
 */
#include "qt/alignment.hpp"

#include "qt/qt_widget.hpp"
#include "runtime/fast.hpp"
#include "runtime/pyops.hpp"

namespace qtw {
namespace {

enum Vertical { kTop, kVCenter, kBottom };
enum Horizontal { kLeft, kHCenter, kRight };

struct Entry {
    rt::Str name;
    Vertical v;
    Horizontal h;
};

rt::Str vertical_name(Vertical v) {
    switch (v) {
        case kTop: return RT_S("AlignTop");
        case kVCenter: return RT_S("AlignVCenter");
        // The default case serves kBottom, as the default below serves kRight.
        default: return RT_S("AlignBottom");
    }
}

rt::Str horizontal_name(Horizontal h) {
    switch (h) {
        case kLeft: return RT_S("AlignLeft");
        case kHCenter: return RT_S("AlignHCenter");
        default: return RT_S("AlignRight");
    }
}

// Qt.<vertical> | Qt.<horizontal>, read from the module's Qt now.
py::object flags(Vertical v, Horizontal h) {
    py::object qt = rt::global(RT_S("Qt"));
    py::object vertical = rt::get(qt, vertical_name(v));
    py::object horizontal = rt::get(qt, horizontal_name(h));
    // For (kTop, kLeft) this returns Qt.AlignTop | Qt.AlignLeft. PyNumber_Or returns a new
    // reference, which the object takes over.
    return py::reinterpret_steal<py::object>(
        rt::checked([&] { return PyNumber_Or(vertical.ptr(), horizontal.ptr()); }));
}

// The entry a dictionary lookup of `key` would find: same hash, then equal.
const Entry* find(const Entry* table, std::size_t n, py::handle key) {
    const Py_hash_t hash = PyObject_Hash(key.ptr());
    // The key is hashed before any entry is tried, so an unhashable key such as a list raises even
    // though it could match nothing.
    if (hash == -1) throw py::error_already_set();
    for (std::size_t i = 0; i < n; ++i) {
        // As in a dict, identity is checked first, so the very name object matches without hashing
        // or comparing.
        if (key.ptr() == table[i].name.ptr) return &table[i];
        if (PyObject_Hash(table[i].name.ptr) == hash && rt::equals(key, table[i].name)) return &table[i];
    }
    return nullptr;
}

}  // namespace

py::object nine_name_alignment(py::handle alignment) {
    // The static table is built once, on the first call.
    static const Entry table[] = {
        {RT_S("TopLeft"), kTop, kLeft},         {RT_S("TopCenter"), kTop, kHCenter},
        {RT_S("TopRight"), kTop, kRight},       {RT_S("MiddleLeft"), kVCenter, kLeft},
        {RT_S("MiddleCenter"), kVCenter, kHCenter}, {RT_S("MiddleRight"), kVCenter, kRight},
        {RT_S("BottomLeft"), kBottom, kLeft},   {RT_S("BottomCenter"), kBottom, kHCenter},
        {RT_S("BottomRight"), kBottom, kRight},
    };
    const Entry* e = find(table, sizeof table / sizeof *table, alignment);
    return e ? flags(e->v, e->h) : flags(kTop, kLeft);
}

py::object three_name_alignment(py::handle self, py::handle alignment) {
    static const Entry table[] = {
        {RT_S("MiddleLeft"), kVCenter, kLeft},
        {RT_S("MiddleCenter"), kVCenter, kHCenter},
        {RT_S("MiddleRight"), kVCenter, kRight},
    };
    py::object properties = rt::get(self, RT_S("properties"));
    // properties.get defaults to False, so a missing rightToLeft key means left to right.
    py::object rtl = rt::call_method(properties, RT_S("get"), {RT_S("rightToLeft"), false});
    py::handle name = alignment;
    if (rt::truthy(rtl)) {
        // With rightToLeft true, "MiddleLeft" is looked up as "MiddleRight" and gives
        // Qt.AlignVCenter | Qt.AlignRight. "MiddleCenter" is unchanged.
        if (rt::equals(alignment, RT_S("MiddleLeft")))
            name = RT_S("MiddleRight");
        else if (rt::equals(alignment, RT_S("MiddleRight")))
            name = RT_S("MiddleLeft");
    }
    const Entry* e = find(table, sizeof table / sizeof *table, name);
    // The fallback here is vertically centred left, while the nine-name fallback is top left.
    return e ? flags(e->v, e->h) : flags(kVCenter, kLeft);
}

void update_alignment(py::handle self, py::handle alignment) {
    py::object flags = rt::call_method(self, RT_S("get_alignment"), {alignment});
    rt::call_method(self, RT_S("setAlignment"), {flags});
}

}  // namespace qtw
