// Reading a chart description: the JSON text a host hands to a chart, with
// Python's capitalised True and False accepted as JSON literals.
#pragma once

#include <string>

namespace chart {

// The description with each bare True / False word outside JSON strings
// written as true / false. Text inside strings is left as written, so labels
// such as "True story" arrive unchanged. Works on UTF-8 (lone surrogates kept
// as their bytes); only ASCII is ever inspected or changed.
std::string json_literals(const std::string& text);

}  // namespace chart
