// The check a module makes at load: was it compiled for the interpreter that runs it?
#pragma once

#include <optional>
#include <string>

namespace rt {

// "3.11" from "3.11.2 (main, ...)"; empty when the text holds no major.minor.
std::string major_minor(const std::string& version);

// The warning text when the major.minor versions differ, nothing when they agree.
std::optional<std::string> version_mismatch(const std::string& compiled, const std::string& running,
                                            const std::string& module);

}  // namespace rt
