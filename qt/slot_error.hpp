// What becomes of an error inside a compiled slot or queued call: Qt cannot
// take it, and PyQt ends the host's process when one escapes to it.
#pragma once

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace qtw {

// An ordinary error goes to sys.excepthook and the slot returns, as the
// host's own hook would have it. False for anything else (SystemExit,
// KeyboardInterrupt), which the caller rethrows.
bool to_excepthook(py::error_already_set& error);

}  // namespace qtw
