// Everything the components print goes through the interpreter's print, so it
// lands wherever the host has put sys.stdout.
#pragma once

#include <pybind11/pybind11.h>

#include "runtime/module.hpp"

namespace rt {

template <typename... T> void print(T&&... items) {
    builtin("print")(std::forward<T>(items)...);
}

}  // namespace rt
