// Everything the components print goes through the interpreter's print, so it
// lands wherever the host has put sys.stdout.
#pragma once

#include <pybind11/pybind11.h>

#include "runtime/fast.hpp"

namespace rt {

inline void print(Args_ items) { call(builtin(RT_S("print")), items); }

template <typename... T> void print(T&&... items) { print({Arg(std::forward<T>(items))...}); }

}  // namespace rt
