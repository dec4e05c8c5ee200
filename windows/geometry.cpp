#include "windows/geometry.hpp"

#include <climits>
#include <stdexcept>

namespace windows {
namespace {

// Reads digits at `at` into an int; false when there are none or the number does not fit.
bool read_number(const std::string& text, std::size_t& at, long long sign, int& out) {
    const std::size_t start = at;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > INT_MAX) return false;
    }
    out = static_cast<int>(sign * value);
    return at > start;
}

bool read_offset(const std::string& text, std::size_t& at, int& out) {
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return false;
    const long long sign = text[at++] == '-' ? -1 : 1;
    return read_number(text, at, sign, out);
}

}  // namespace

// A scan, not a pattern match: any length of text is refused in one pass.
Geometry parse_geometry(const std::string& text) {
    Geometry g{};
    std::size_t at = 0;
    const bool ok = read_number(text, at, 1, g.width) && at < text.size() && text[at++] == 'x' &&
                    read_number(text, at, 1, g.height) && read_offset(text, at, g.x) && read_offset(text, at, g.y) &&
                    at == text.size();
    if (!ok) throw std::invalid_argument("invalid window geometry '" + text + "'");
    return g;
}

}  // namespace windows
