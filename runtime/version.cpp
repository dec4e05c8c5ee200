/*
 * Reduces version texts to their leading major.minor and compares a compiled version with a
 * running one, producing the warning text only when they differ.
 */
#include "runtime/version.hpp"

#include <cctype>

namespace rt {

std::string major_minor(const std::string& version) {
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t start = i;
        while (i < version.size() && std::isdigit(static_cast<unsigned char>(version[i]))) ++i;
        return i > start;
    };
    // "3.11.2 (main, ...)" reads digits "3", then '.', then digits "11", giving "3.11"; inputs
    // like "3" or "3." give an empty string.
    if (!digits() || i >= version.size() || version[i] != '.') return "";
    ++i;
    if (!digits()) return "";
    return version.substr(0, i);
}

std::optional<std::string> version_mismatch(const std::string& compiled, const std::string& running,
                                            const std::string& module) {
    const std::string built = major_minor(compiled), runs = major_minor(running);
    // Two texts that both yield no major.minor compare equal, so they give no warning.
    if (built == runs) return std::nullopt;
    return "compiletime version " + built + " of module '" + module.substr(0, 100) +
           "' does not match runtime version " + runs;
}

}  // namespace rt
