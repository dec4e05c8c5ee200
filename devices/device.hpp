// What every device operation shares: the device message line, and the two
// ways an ordinary error ends an operation — constructors and actions print a
// message line and return, reads return -1. Errors outside the ordinary family
// (KeyboardInterrupt, SystemExit) always reach the host.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "runtime/errors.hpp"

namespace py = pybind11;

namespace devices {

// "Error while initializing a sensor <tag>"
std::string init_message(const char* tag);
// "Error while adding event detection <tag>"
std::string listener_message(const char* tag);

// print(message, error): the message, one blank, the error's text.
void print_line(py::handle message, py::handle error);
void print_message_line(const std::string& message, py::handle error);

// Runs `steps`. Returns the exception object of an error of the Exception
// family, or a null object when the steps went through; any other error
// propagates unchanged.
template <typename F> py::object ordinary_error(F&& steps) {
    try {
        steps();
        return py::object();
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_Exception)) throw;
        return e.value();
    } catch (const std::exception&) {
        // A Python error raised from C++ (py::value_error, a failed cast, ...):
        // give it its Python form so it is reported like any other.
        rt::set_python_error();
        py::error_already_set e;
        return e.value();
    }
}

// Handler of constructors and actions with a message made only when needed:
// an ordinary error prints message() and the error, anything else passes.
template <typename M, typename F> void or_line(M&& message, F&& steps) {
    py::object error = ordinary_error(steps);
    if (error) print_line(message(), error);
}

// The same with a fixed message text.
template <typename F> void or_message_line(const std::string& message, F&& steps) {
    or_line([&] { return py::str(message); }, steps);
}

// Handler of reads: an ordinary error gives -1 in place of the result.
template <typename F> py::object or_minus_one(F&& read) {
    py::object result;
    py::object error = ordinary_error([&] { result = read(); });
    if (error) return py::int_(-1);
    return result;
}

// The name under which Python keeps an attribute written `__name` inside the
// class `cls`: "_ThermistorProbe__chan0".
std::string private_name(const std::string& cls, const std::string& name);

}  // namespace devices
