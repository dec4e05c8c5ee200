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

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/compat.hpp"

#if PY_VERSION_HEX >= 0x03080000 && PY_VERSION_HEX < 0x030E0000 && !defined(Py_GIL_DISABLED)
#define RT_HINTS 1
#endif

namespace rt {

struct Hint {
    Py_ssize_t index = -1;          // entry of the name in the table last asked: -1 none
    Py_ssize_t key_at = 0;          // where that entry's key sits, from the table's start
    Py_ssize_t shape = -1;          // that table's size and kind, which fix where its entries sit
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
// The width of the index part (which grows with the size) and the kind of the entries, read as one.
inline Py_ssize_t shape(const Keys* k) {
    std::uint16_t both;
    std::memcpy(&both, &k->log2_index_bytes, sizeof both);
    return both;
}
// 3.11 to 3.13 lay their key tables alike; the values and an instance's own
// namespace sit differently in each, so a module runs with hints only under
// the version it was built for.
inline const bool kUsable = running_python() == (PY_MAJOR_VERSION << 8 | PY_MINOR_VERSION);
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
inline Py_ssize_t shape(const Keys* k) { return k->size; }
// 3.8 to 3.10 lay dicts out alike, so a module built for one may run under the others.
inline const bool kUsable = running_python() >= 0x0308 && running_python() <= 0x030A;
inline bool usable() { return kUsable; }
#endif

#if PY_VERSION_HEX >= 0x030D0000
// A split table's values, and an instance's inline values, behind a short header.
struct Values {
    std::uint8_t capacity;
    std::uint8_t size;
    std::uint8_t embedded;
    std::uint8_t valid;   // 0 once the instance's namespace moved to a dict of its own
    PyObject* values[1];
};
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

// Where the key of entry ix sits, from the table's start; its value follows it.
inline Py_ssize_t key_offset(const Keys* k, Py_ssize_t ix) {
    const Py_ssize_t at = entries(k) - reinterpret_cast<const char*>(k);
    return with_hashes(k) ? at + ix * Py_ssize_t(sizeof(HashedEntry)) + Py_ssize_t(offsetof(HashedEntry, key))
                          : at + ix * Py_ssize_t(sizeof(StrEntry)) + Py_ssize_t(offsetof(StrEntry, key));
}
static_assert(offsetof(HashedEntry, value) - offsetof(HashedEntry, key) == sizeof(PyObject*) &&
                  offsetof(StrEntry, value) - offsetof(StrEntry, key) == sizeof(PyObject*),
              "a value follows its key");

inline PyObject* key_at(const Keys* k, Py_ssize_t ix) {
    return *reinterpret_cast<PyObject* const*>(reinterpret_cast<const char*>(k) + key_offset(k, ix));
}

}  // namespace layout

// The value at the hinted entry of a table when that entry holds this very
// name; `values` holds a split table's values. Null when the hint does not hold.
// A table of the same shape has its entries at the same places, and the
// entries past the used ones are zeroed, so the hinted place is always inside
// the table and holds the name only if that entry is the name's.
inline __attribute__((always_inline)) PyObject* at_hint(const layout::Keys* k, PyObject* const* values,
                                                        PyObject* name, const Hint* hint) {
    if (layout::shape(k) != hint->shape) return nullptr;
    auto* key = reinterpret_cast<PyObject* const*>(reinterpret_cast<const char*>(k) + hint->key_at);
    if (*key != name) return nullptr;
    return values ? values[hint->index] : key[1];
}

// Finds the entry holding this very name, for the next call's hint. A large
// table is left to the ordinary look-up, unless it is one that hardly changes
// (the builtins).
inline void remember(const layout::Keys* k, PyObject* name, Hint* hint, Py_ssize_t largest = 64) {
    hint->index = -1;
    hint->shape = -1;
    if (k->nentries > largest) return;
    for (Py_ssize_t ix = 0; ix < k->nentries; ++ix) {
        if (layout::key_at(k, ix) == name) {
            hint->index = ix;
            hint->key_at = layout::key_offset(k, ix);
            hint->shape = layout::shape(k);
            return;
        }
    }
}

inline const layout::Keys* keys_of(PyObject* dict) {
    return reinterpret_cast<const layout::Keys*>(reinterpret_cast<PyDictObject*>(dict)->ma_keys);
}
inline PyObject* const* values_of(PyObject* dict) {
    const void* values = reinterpret_cast<PyDictObject*>(dict)->ma_values;
#if PY_VERSION_HEX >= 0x030D0000
    return values ? static_cast<const layout::Values*>(values)->values : nullptr;
#else
    return static_cast<PyObject* const*>(values);
#endif
}

// The instance's own values (their keys are the type's shared keys), when it
// keeps them outside a dict; null otherwise.
inline PyObject* const* shared_values(PyObject* o, PyTypeObject* type) {
#if PY_VERSION_HEX >= 0x030D0000
    // Inline after the object's header, valid while no dict of its own replaced them.
    if (!(type->tp_flags & Py_TPFLAGS_INLINE_VALUES) || type->tp_basicsize != sizeof(PyObject)) return nullptr;
    auto* values = reinterpret_cast<const layout::Values*>(reinterpret_cast<const char*>(o) + sizeof(PyObject));
    return values->valid ? values->values : nullptr;
#elif PY_VERSION_HEX >= 0x030C0000
    // One slot before the object holds the dict, or the values marked by the low bit.
    (void)type;
    const std::uintptr_t slot = reinterpret_cast<const std::uintptr_t*>(o)[-3];
    return slot & 1 ? reinterpret_cast<PyObject* const*>(slot + 1) : nullptr;
#else
    (void)type;
    return reinterpret_cast<PyObject* const*>(reinterpret_cast<void* const*>(o)[-4]);
#endif
}

// The instance's own dict, of a type whose instances keep it before the object.
inline PyObject* managed_dict(PyObject* o) {
    const std::uintptr_t slot = reinterpret_cast<const std::uintptr_t*>(o)[-3];
#if PY_VERSION_HEX >= 0x030C0000 && PY_VERSION_HEX < 0x030D0000
    if (slot & 1) return nullptr;   // values, not a dict
#endif
    return reinterpret_cast<PyObject*>(slot);
}
#endif

// The hot paths below are inlined into each call site; what runs when a hint
// does not hold is kept out of line.
#define RT_HOT inline __attribute__((always_inline))
#define RT_COLD inline __attribute__((noinline, cold))

// dict[name] for an exact dict when the hint does not hold; renews the hint.
RT_COLD PyObject* dict_get_other(PyObject* dict, PyObject* name, Hint* hint, Py_ssize_t largest = 64) {
    PyObject* value = PyDict_GetItemWithError(dict, name);
#ifdef RT_HINTS
    if (value && layout::usable()) remember(keys_of(dict), name, hint, largest);
#else
    (void)largest;
    (void)hint;
#endif
    return value;
}

// dict[name] for an exact dict: a borrowed value, or null (with the dict's
// error set, if any) when absent.
RT_HOT PyObject* dict_get(PyObject* dict, PyObject* name, Hint* hint, Py_ssize_t largest = 64) {
    if (!hint) return PyDict_GetItemWithError(dict, name);
#ifdef RT_HINTS
    // A hint is only ever set under a layout written here.
    if (PyObject* value = at_hint(keys_of(dict), values_of(dict), name, hint)) return value;
#endif
    return dict_get_other(dict, name, hint, largest);
}

// A module object's namespace: its first field in every version.
RT_HOT PyObject* module_dict(PyObject* module) {
    struct Module {
        PyObject_HEAD
        PyObject* dict;
    };
    return reinterpret_cast<Module*>(module)->dict;
}

// Whether the type has no attribute of that name (so an instance's own
// namespace answers a read), asked of the type at most once per version of it.
RT_HOT unsigned int valid_tag(PyTypeObject* type) {
#if PY_VERSION_HEX >= 0x030C0000
    // From 3.12 on a change to the type or a base zeroes its tag (3.13 no
    // longer sets the valid-tag flag at all), so a tag is valid while not zero.
    return type->tp_version_tag;
#else
    return PyType_HasFeature(type, Py_TPFLAGS_VALID_VERSION_TAG) ? type->tp_version_tag : 0;
#endif
}

inline bool type_lacks(PyTypeObject* type, PyObject* name, Hint* hint) {
    if (const unsigned int tag = valid_tag(type); tag && hint->absent_from == tag) return true;
    if (_PyType_Lookup(type, name)) return false;
    hint->absent_from = valid_tag(type);   // the look-up may have given the type its tag
    return true;
}

#ifdef RT_HINTS
// dict_get on an object's own namespace. Past the hint the look-up may run a
// key's __eq__, which may replace the namespace: it is held meanwhile, and one
// the object let go of answers nothing (the ordinary read then answers).
inline PyObject* namespace_get(PyObject* dict, PyObject* name, Hint* hint) {
    if (PyObject* value = at_hint(keys_of(dict), values_of(dict), name, hint)) return value;
    Py_INCREF(dict);
    PyObject* value = dict_get_other(dict, name, hint);
    if (!value) PyErr_Clear();
    else if (Py_REFCNT(dict) == 1) value = nullptr;
    Py_DECREF(dict);
    return value;
}
#endif

// instance_attribute() in full, renewing the hint.
RT_COLD PyObject* instance_attribute_other(PyObject* o, PyObject* name, Hint* hint) {
#ifdef RT_HINTS
    if (!layout::usable()) return nullptr;
    PyTypeObject* type = Py_TYPE(o);
    if (type->tp_getattro != PyObject_GenericGetAttr || !type_lacks(type, name, hint)) return nullptr;
#if PY_VERSION_HEX >= 0x030B0000
    if (type->tp_flags & Py_TPFLAGS_MANAGED_DICT) {
        // The values kept apart from a dict have their keys on the type.
        if (PyObject* const* values = shared_values(o, type)) {
            auto* keys = reinterpret_cast<const layout::Keys*>(reinterpret_cast<PyHeapTypeObject*>(type)->ht_cached_keys);
            if (!keys) return nullptr;
            if (PyObject* value = at_hint(keys, values, name, hint)) return value;
            remember(keys, name, hint);
            return at_hint(keys, values, name, hint);
        }
        PyObject* dict = managed_dict(o);
        if (!dict || !PyDict_CheckExact(dict)) return nullptr;
        return namespace_get(dict, name, hint);
    }
#endif
    PyObject** dict = _PyObject_GetDictPtr(o);
    if (!dict || !*dict || !PyDict_CheckExact(*dict)) return nullptr;
    return namespace_get(*dict, name, hint);
#else
    (void)o, (void)name, (void)hint;
    return nullptr;
#endif
}

#if defined(RT_HINTS) && PY_VERSION_HEX >= 0x030B0000
// The common case of the paths below: an object of the ordinary attribute
// rules keeping its values apart from a dict, a type still known to lack the
// name, and the hinted entry holding it (a set hint means a known layout).
// Where the name's value sits among the instance's values, or null. A write
// also needs that no dict of the instance's own stands beside the values (it
// would have to be told of the change).
template <bool Write> RT_HOT PyObject** hinted_slot(PyObject* o, PyObject* name, const Hint* hint) {
    PyTypeObject* type = Py_TYPE(o);
    const unsigned int tag = valid_tag(type);
    const bool ordinary = Write ? type->tp_setattro == PyObject_GenericSetAttr
                                : type->tp_getattro == PyObject_GenericGetAttr;
    if (hint->index < 0 || !tag || tag != hint->absent_from || !ordinary || !(type->tp_flags & Py_TPFLAGS_MANAGED_DICT))
        return nullptr;
    auto* keys = reinterpret_cast<const layout::Keys*>(reinterpret_cast<PyHeapTypeObject*>(type)->ht_cached_keys);
    PyObject* const* values = shared_values(o, type);
    if (!values || !keys || !at_hint(keys, values, name, hint)) return nullptr;
#if PY_VERSION_HEX >= 0x030D0000
    if (Write && managed_dict(o)) return nullptr;
#endif
    return const_cast<PyObject**>(values) + hint->index;
}
#endif

// o.name, for an object of the ordinary attribute rules whose type has
// nothing of that name: the value in its own namespace, borrowed. Null when
// the hint path cannot answer; the caller then reads the attribute the
// ordinary way (which also raises the AttributeError).
RT_HOT PyObject* instance_attribute(PyObject* o, PyObject* name, Hint* hint) {
    if (!hint) return nullptr;
#if defined(RT_HINTS) && PY_VERSION_HEX >= 0x030B0000
    if (PyObject** slot = hinted_slot<false>(o, name, hint)) return *slot;
#endif
    return instance_attribute_other(o, name, hint);
}

// Renews the hint of a site that sets o.name, after the ordinary set.
RT_COLD void after_instance_set(PyObject* o, PyObject* name, Hint* hint) {
#ifdef RT_HINTS
    if (!layout::usable()) return;
    PyTypeObject* type = Py_TYPE(o);
    if (type->tp_setattro != PyObject_GenericSetAttr || !type_lacks(type, name, hint)) return;
#if PY_VERSION_HEX >= 0x030B0000
    if (!(type->tp_flags & Py_TPFLAGS_MANAGED_DICT)) return;
    auto* keys = reinterpret_cast<const layout::Keys*>(reinterpret_cast<PyHeapTypeObject*>(type)->ht_cached_keys);
    if (keys && shared_values(o, type)) remember(keys, name, hint);
#endif
#else
    (void)o, (void)name, (void)hint;
#endif
}

// Before 3.11 an instance keeps its namespace in a dict: the dict an
// ordinary set of o.name would write into, when the type is known to lack
// the name and keeps the ordinary attribute rules; null otherwise.
RT_HOT PyObject* own_dict_for_set(PyObject* o, const Hint* hint) {
#if defined(RT_HINTS) && PY_VERSION_HEX < 0x030B0000
    PyTypeObject* type = Py_TYPE(o);
    const unsigned int tag = valid_tag(type);
    if (!hint || !tag || tag != hint->absent_from || type->tp_setattro != PyObject_GenericSetAttr) return nullptr;
    PyObject** dict = _PyObject_GetDictPtr(o);
    return dict && *dict && PyDict_CheckExact(*dict) ? *dict : nullptr;
#else
    (void)o, (void)hint;
    return nullptr;
#endif
}

// o.name = value where the hint path can do it: the type has nothing of that
// name and the name already has a value among the instance's own values. The
// value is replaced in place, as the interpreter's own set replaces it, and
// the old one is returned for the caller to release. Null otherwise: the
// caller sets the attribute the ordinary way, then calls after_instance_set.
RT_HOT PyObject* replace_instance_attribute(PyObject* o, PyObject* name, PyObject* value, Hint* hint) {
#if defined(RT_HINTS) && PY_VERSION_HEX >= 0x030B0000
    if (hint && value)
        if (PyObject** slot = hinted_slot<true>(o, name, hint)) {
            PyObject* old = *slot;
            Py_INCREF(value);
            *slot = value;
            return old;
        }
#else
    (void)o, (void)name, (void)value, (void)hint;
#endif
    return nullptr;
}

}  // namespace hints
}  // namespace rt
