#include "qt/slot_error.hpp"

namespace qtw {

bool to_excepthook(py::error_already_set& error) {
    if (!error.matches(PyExc_Exception)) return false;
    error.restore();
    PyErr_PrintEx(0);   // sys.last_value would keep the widget's frames alive
    return true;
}

}  // namespace qtw
