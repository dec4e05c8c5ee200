#include "windows/geometry.hpp"

#include <regex>
#include <stdexcept>

namespace windows {

Geometry parse_geometry(const std::string& text) {
    static const std::regex form(R"((\d+)x(\d+)([+-]\d+)([+-]\d+))");
    std::smatch m;
    if (!std::regex_match(text, m, form)) throw std::invalid_argument("invalid window geometry '" + text + "'");
    try {
        return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
    } catch (const std::out_of_range&) {
        throw std::invalid_argument("invalid window geometry '" + text + "'");
    }
}

}  // namespace windows
