// Everything a deliverable's source needs.
#pragma once

#include <pybind11/pybind11.h>

#include "runtime/classes.hpp"
#include "runtime/module.hpp"
#include "runtime/numbers.hpp"
#include "runtime/output.hpp"
#include "runtime/pyops.hpp"

namespace py = pybind11;
using namespace pybind11::literals;
