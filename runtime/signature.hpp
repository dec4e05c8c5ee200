// Python's rules for fitting one call to a parameter list (positional-or-keyword
// parameters, trailing defaults), with the interpreter's own TypeError texts.
// Pure C++ so the rules can be tested without an interpreter.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace rt {

struct Signature {
    std::string qualname;             // "Screen.set_property"
    std::vector<std::string> names;   // every parameter, self first for methods
    std::size_t defaults = 0;         // how many trailing parameters have a default
};

// Where each parameter takes its value from.
struct Binding {
    static constexpr int kDefault = -1;
    // Per parameter: kDefault, a positional index (< nargs), or nargs + keyword index.
    std::vector<int> source;
    std::string error;   // the TypeError text when the call does not fit; empty when it does
    bool ok() const { return error.empty(); }
};

Binding bind_call(const Signature& sig, std::size_t nargs, const std::vector<std::string>& keywords);

}  // namespace rt
