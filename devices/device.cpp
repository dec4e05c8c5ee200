#include "devices/device.hpp"

#include "runtime/output.hpp"

namespace devices {

std::string init_message(const char* tag) { return std::string("Error while initializing a sensor ") + tag; }

std::string listener_message(const char* tag) { return std::string("Error while adding event detection ") + tag; }

void print_line(py::handle message, py::handle error) { rt::print({message, error}); }

void print_message_line(const std::string& message, py::handle error) { print_line(py::str(message), error); }

std::string private_name(const std::string& cls, const std::string& name) {
    const std::size_t start = cls.find_first_not_of('_');
    // A class named only of underscores mangles nothing, as in Python.
    if (start == std::string::npos) return name;
    return "_" + cls.substr(start) + "__" + name;
}

}  // namespace devices
