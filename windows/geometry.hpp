// Geometry texts of the form "WIDTHxHEIGHT+X+Y".
#pragma once

#include <string>

namespace windows {

struct Geometry {
    int width, height, x, y;
};

// Throws std::invalid_argument (a ValueError for the host) naming the text when it is not a geometry.
Geometry parse_geometry(const std::string& text);

}  // namespace windows
