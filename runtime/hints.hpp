// Where a name was last found, kept per call site: a position in a dict's
// table, and the version of a type known to have no attribute of that name.
// Never a value: the value is read from the table at every call, after
// checking that the entry at that position still holds this very name, so a
// host's substitute takes effect at once. Where a hint does not hold, the
// ordinary look-up answers (and renews the hint).
//
// The positions follow the interpreter's own table layout, which is private
// to each minor version; hints are used only under the versions whose layout
// is written here, and ordinary look-ups serve any other.
#pragma once

#include <Python.h>

#include <cstdint>

#include "runtime/compat.hpp"

#if PY_VERSION_HEX >= 0x03080000 && PY_VERSION_HEX < 0x030C0000
#define RT_HINTS 1
#endif

namespace rt {

struct Hint {
    Py_ssize_t index = -1;          // entry of the name in the dict last asked
    unsigned int absent_from = 0;   // version tag of a type found without the name
    signed char module_type = -1;   // whether the module type has the name (it takes no new ones): -1 not asked yet
};

namespace hints {

#ifdef RT_HINTS
namespace layout {

#if PY_VERSION_HEX >= 0x030B0000
struct Keys {
    Py_ssize_t refcnt;
    std::uint8_t log2_size;
    std::uint8_t log2_index_bytes;
    std::uint8_t kind;   // 0: entries carry their hash; 1, 2: str keys only
    std::uint32_t version;
    Py_ssize_t usable;
    Py_ssize_t nentries;
    char indices[1];
};
inline const char* entries(const Keys* k) { return k->indices + (std::size_t(1) << k->log2_index_bytes); }
inline bool with_hashes(const Keys* k) { return k->kind == 0; }
inline const bool kUsable = running_python() == 0x030B;
inline bool usable() { return kUsable; }
#else
struct Keys {
    Py_ssize_t refcnt;
    Py_ssize_t size;
    void* lookup;
    Py_ssize_t usable;
    Py_ssize_t nentries;
    char indices[1];
};
inline const char* entries(const Keys* k) {
    const std::size_t s = std::size_t(k->size);
    const std::size_t width = s <= 0xff ? 1 : s <= 0xffff ? 2 : s <= 0xffffffffu ? 4 : 8;
    return k->indices + s * width;
}
inline bool with_hashes(const Keys*) { return true; }
// 3.8 to 3.10 lay dicts out alike, so a module built for one may run under the others.
inline const bool kUsable = running_python() >= 0x0308 && running_python() <= 0x030A;
inline bool usable() { return kUsable; }
#endif

struct HashedEntry {
    Py_hash_t hash;
    PyObject* key;
    PyObject* value;
};
struct StrEntry {
    PyObject* key;
    PyObject* value;
};

inline PyObject* key_at(const Keys* k, Py_ssize_t ix) {
    return with_hashes(k) ? reinterpret_cast<const HashedEntry*>(entries(k))[ix].key
                          : reinterpret_cast<const StrEntry*>(entries(k))[ix].key;
}
inline PyObject* value_at(const Keys* k, Py_ssize_t ix) {
    return with_hashes(k) ? reinterpret_cast<const HashedEntry*>(entries(k))[ix].value
                          : reinterpret_cast<const StrEntry*>(entries(k))[ix].value;
}

}  // namespace layout

// The value at the hinted entry of a table when that entry holds this very
// name; `values` holds a split table's values. Null when the hint does not hold.
inline PyObject* at_hint(const layout::Keys* k, PyObject* const* values, PyObject* name, Py_ssize_t ix) {
    if (ix < 0 || ix >= k->nentries || layout::key_at(k, ix) != name) return nullptr;
    return values ? values[ix] : layout::value_at(k, ix);
}

// Finds the entry holding this very name, for the next call's hint (-1 when none).
inline Py_ssize_t position(const layout::Keys* k, PyObject* name) {
    if (k->nentries > 64) return -1;   // a large table is left to the ordinary look-up
    for (Py_ssize_t ix = 0; ix < k->nentries; ++ix)
        if (layout::key_at(k, ix) == name) return ix;
    return -1;
}

inline const layout::Keys* keys_of(PyObject* dict) {
    return reinterpret_cast<const layout::Keys*>(reinterpret_cast<PyDictObject*>(dict)->ma_keys);
}
inline PyObject* const* values_of(PyObject* dict) {
    return reinterpret_cast<PyObject* const*>(reinterpret_cast<PyDictObject*>(dict)->ma_values);
}
#endif

// dict[name] for an exact dict: a borrowed value, or null (with the dict's
// error set, if any) when absent.
inline PyObject* dict_get(PyObject* dict, PyObject* name, Hint* hint) {
#ifdef RT_HINTS
    if (hint && layout::usable()) {
        if (PyObject* value = at_hint(keys_of(dict), values_of(dict), name, hint->index)) return value;
        PyObject* value = PyDict_GetItemWithError(dict, name);
        if (value) hint->index = position(keys_of(dict), name);
        return value;
    }
#else
    (void)hint;
#endif
    return PyDict_GetItemWithError(dict, name);
}

// Whether the type has no attribute of that name (so an instance's own
// namespace answers a read), asked of the type at most once per version of it.
inline unsigned int valid_tag(PyTypeObject* type) {
    return PyType_HasFeature(type, Py_TPFLAGS_VALID_VERSION_TAG) ? type->tp_version_tag : 0;
}

inline bool type_lacks(PyTypeObject* type, PyObject* name, Hint* hint) {
    if (const unsigned int tag = valid_tag(type); tag && hint->absent_from == tag) return true;
    if (_PyType_Lookup(type, name)) return false;
    hint->absent_from = valid_tag(type);   // the look-up may have given the type its tag
    return true;
}

// o.name, for an object of the ordinary attribute rules whose type has
// nothing of that name: the value in its own namespace, borrowed. Null when
// the hint path cannot answer; the caller then reads the attribute the
// ordinary way (which also raises the AttributeError).
inline PyObject* instance_attribute(PyObject* o, PyObject* name, Hint* hint) {
#ifdef RT_HINTS
    if (!hint || !layout::usable()) return nullptr;
    PyTypeObject* type = Py_TYPE(o);
    if (type->tp_getattro != PyObject_GenericGetAttr || !type_lacks(type, name, hint)) return nullptr;
#if PY_VERSION_HEX >= 0x030B0000
    if (type->tp_flags & Py_TPFLAGS_MANAGED_DICT) {
        // The values sit before the object, their keys on the type.
        auto* values = reinterpret_cast<PyObject* const*>(reinterpret_cast<void* const*>(o)[-4]);
        if (values) {
            auto* keys = reinterpret_cast<const layout::Keys*>(reinterpret_cast<PyHeapTypeObject*>(type)->ht_cached_keys);
            if (!keys) return nullptr;
            if (PyObject* value = at_hint(keys, values, name, hint->index)) return value;
            hint->index = position(keys, name);
            return at_hint(keys, values, name, hint->index);
        }
        PyObject* dict = reinterpret_cast<PyObject* const*>(o)[-3];
        if (!dict || !PyDict_CheckExact(dict)) return nullptr;
        PyObject* value = dict_get(dict, name, hint);
        if (!value) PyErr_Clear();
        return value;
    }
#endif
    PyObject** dict = _PyObject_GetDictPtr(o);
    if (!dict || !*dict || !PyDict_CheckExact(*dict)) return nullptr;
    PyObject* value = dict_get(*dict, name, hint);
    if (!value) PyErr_Clear();
    return value;
#else
    (void)o, (void)name, (void)hint;
    return nullptr;
#endif
}

}  // namespace hints
}  // namespace rt
