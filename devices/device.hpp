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

// A message line of a fixed opening and the device's tag, made into a text
// only when an error is to be printed. The tag is a constant of the device.
struct Message {
    const char* opening;
    const char* tag;
    std::string text() const { return std::string(opening) + tag; }
    operator std::string() const { return text(); }
};

// "Error while initializing a sensor <tag>"
inline Message init_message(const char* tag) { return {"Error while initializing a sensor ", tag}; }
// "Error while adding event detection <tag>"
inline Message listener_message(const char* tag) { return {"Error while adding event detection ", tag}; }

// print(message, error): the message, one blank, the error's text.
void print_line(py::handle message, py::handle error);
void print_message_line(const std::string& message, py::handle error);

// Inside a catch block: the error being handled as an exception object when
// it is of the Exception family (a Python error raised from C++, such as
// py::value_error or a failed cast, given its Python form first); any other
// error is thrown on unchanged.
py::object caught_ordinary();

// Runs `steps`. Returns the exception object of an error of the Exception
// family, or a null object when the steps went through; any other error
// propagates unchanged.
template <typename F> py::object ordinary_error(F&& steps) {
    try {
        steps();
    } catch (...) {
        return caught_ordinary();
    }
    return py::object();
}

// Handler of constructors and actions with a message made only when needed:
// an ordinary error prints message() and the error, anything else passes.
// Nothing is set up before the steps but the try, which costs nothing until
// something is thrown.
template <typename M, typename F> void or_line(M&& message, F&& steps) {
    py::object error;
    try {
        steps();
        return;
    } catch (...) {
        error = caught_ordinary();
    }
    print_line(message(), error);
}

// The same with a fixed message text.
template <typename F> void or_message_line(const std::string& message, F&& steps) {
    or_line([&] { return py::str(message); }, steps);
}
template <typename F> void or_message_line(const Message& message, F&& steps) {
    or_line([&] { return py::str(message.text()); }, steps);
}

// Handler of reads: an ordinary error gives -1 in place of the result. A
// result with an error still set (a faulty library's) is that library's
// SystemError, as the interpreter would have raised it at the call: -1 too.
template <typename F> py::object or_minus_one(F&& read) {
    try {
        py::object result = read();
        if (!PyErr_Occurred()) return result;
        PyErr_Clear();
    } catch (...) {
        caught_ordinary();
    }
    return py::int_(-1);
}

// The name under which Python keeps an attribute written `__name` inside the
// class `cls`: "_ThermistorProbe__chan0".
std::string private_name(const std::string& cls, const std::string& name);

}  // namespace devices
