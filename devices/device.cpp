/*
 * Gives the device handlers the error being handled as a Python exception object, prints their
 * message lines, and reproduces Python's private-name mangling.
 */
#include "devices/device.hpp"

#include "runtime/output.hpp"

namespace devices {

py::object caught_ordinary() {
    try {
        throw;
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_Exception)) throw;
        return e.value();
    } catch (const std::exception&) {
        rt::set_python_error();
        py::error_already_set e;
        return e.value();
    }
}

void print_line(py::handle message, py::handle error) { rt::print({message, error}); }

void print_message_line(const std::string& message, py::handle error) { print_line(py::str(message), error); }

std::string private_name(const std::string& cls, const std::string& name) {
    const std::size_t start = cls.find_first_not_of('_');
    // A class named only of underscores mangles nothing, as in Python.
    if (start == std::string::npos) return name;
    // Leading underscores of the class name are dropped: class "__Probe" and name "chan0" give
    // "_Probe__chan0".
    return "_" + cls.substr(start) + "__" + name;
}

}  // namespace devices
