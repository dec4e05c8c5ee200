/*
 * Fits one call, given as a count of positional arguments plus the keyword names in call order, to
 * a Signature's parameter list. The result is a Binding whose source entry for each parameter is
 * the positional index, nargs plus the keyword index, or kDefault. On the first rule the call
 * breaks, the Binding also carries the interpreter's TypeError text. The rules are checked in this
 * order: an unknown keyword, a keyword for a parameter already filled, too many positional
 * arguments, then missing required parameters.
 */
#include "runtime/signature.hpp"

namespace rt {
namespace {

std::string quoted(const std::string& name) { return "'" + name + "'"; }

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'", as the interpreter words it.
std::string name_list(const std::vector<std::string>& names) {
    if (names.size() == 1) return quoted(names[0]);
    if (names.size() == 2) return quoted(names[0]) + " and " + quoted(names[1]);
    std::string text;
    // With three names the loop runs only for i = 0, giving "'a', " and then "'b', and 'c'".
    for (std::size_t i = 0; i + 2 < names.size(); ++i) text += quoted(names[i]) + ", ";
    return text + quoted(names[names.size() - 2]) + ", and " + quoted(names.back());
}

std::string too_many_positional(const Signature& sig, std::size_t given) {
    const std::size_t total = sig.names.size();
    std::string takes;
    bool plural = true;
    if (sig.defaults) {
        // With defaults the wording is always a plural range: 3 names, 1 default and 4 given give
        // "f() takes from 2 to 3 positional arguments but 4 were given".
        takes = "from " + std::to_string(total - sig.defaults) + " to " + std::to_string(total);
    } else {
        takes = std::to_string(total);
        plural = total != 1;
    }
    return sig.qualname + "() takes " + takes + " positional argument" + (plural ? "s" : "") +
           " but " + std::to_string(given) + (given == 1 ? " was" : " were") + " given";
}

}  // namespace

Binding bind_call(const Signature& sig, std::size_t nargs, const std::vector<std::string>& keywords) {
    Binding b;
    const std::size_t total = sig.names.size();
    b.source.assign(total, Binding::kDefault);
    // Positional slots are filled before keywords are read, so a keyword naming a parameter
    // already given by position hits the multiple-values check below.
    for (std::size_t i = 0; i < nargs && i < total; ++i) b.source[i] = static_cast<int>(i);

    for (std::size_t k = 0; k < keywords.size(); ++k) {
        std::size_t i = 0;
        while (i < total && sig.names[i] != keywords[k]) ++i;
        if (i == total) {
            b.error = sig.qualname + "() got an unexpected keyword argument " + quoted(keywords[k]);
            return b;
        }
        // This also catches the same keyword appearing twice in the list.
        if (b.source[i] != Binding::kDefault) {
            b.error = sig.qualname + "() got multiple values for argument " + quoted(keywords[k]);
            return b;
        }
        b.source[i] = static_cast<int>(nargs + k);
    }

    if (nargs > total) {
        b.error = too_many_positional(sig, nargs);
        return b;
    }

    std::vector<std::string> missing;
    // Only the first total - defaults parameters are required; the trailing ones fall back to
    // their defaults.
    for (std::size_t i = 0; i < total - sig.defaults; ++i)
        if (b.source[i] == Binding::kDefault) missing.push_back(sig.names[i]);
    if (!missing.empty()) {
        b.error = sig.qualname + "() missing " + std::to_string(missing.size()) +
                  " required positional argument" + (missing.size() == 1 ? "" : "s") + ": " +
                  name_list(missing);
    }
    return b;
}

}  // namespace rt
