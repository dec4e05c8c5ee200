// Everything the components print goes through the interpreter's print, so it
// lands wherever the host has put sys.stdout.
#pragma once

#include <pybind11/pybind11.h>

#include "runtime/fast.hpp"

namespace rt {

// print(*items). While the builtin is the interpreter's own and every item is
// a str, the line is written to sys.stdout in one write, as print would write
// it in pieces; otherwise the builtin of that name is called, whatever it is.
void print(Args_ items);

template <typename... T> void print(T&&... items) { print({Arg(std::forward<T>(items))...}); }

}  // namespace rt
