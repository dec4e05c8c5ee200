#pragma once

namespace rt {

// Turns the C++ exception being handled into the pending Python error
// (call only inside a catch block).
void set_python_error();

}  // namespace rt
