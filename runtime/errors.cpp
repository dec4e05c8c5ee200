/*
 * Turns the C++ exception being handled into the pending Python error by rethrowing it and
 * matching the most specific clause first. A forced unwind parks the thread instead.
 */
#include "runtime/errors.hpp"

#include <pybind11/pybind11.h>

#include "runtime/fast.hpp"

#include <new>
#include <stdexcept>

namespace py = pybind11;

namespace rt {

void set_python_error() {
    try {
        // Rethrows the in-flight exception so the clauses below can sort it.
        throw;
    } catch (abi::__forced_unwind&) {
        park_thread();
    } catch (py::error_already_set& e) {
        e.restore();
    } catch (const py::builtin_exception& e) {
        e.set_error();
    } catch (const std::invalid_argument& e) {
        PyErr_SetString(PyExc_ValueError, e.what());
    } catch (const std::domain_error& e) {
        PyErr_SetString(PyExc_ValueError, e.what());
    } catch (const std::out_of_range& e) {
        PyErr_SetString(PyExc_IndexError, e.what());
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& e) {
        // Other std::exceptions, such as Format's logic_error on a wrong value count, become
        // RuntimeError.
        PyErr_SetString(PyExc_RuntimeError, e.what());
    } catch (...) {
        PyErr_SetString(PyExc_RuntimeError, "unknown C++ error");
    }
}

}  // namespace rt
