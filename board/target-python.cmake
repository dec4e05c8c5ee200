# Project include for cross builds: the target interpreter is not runnable
# here, so its headers and module suffix are given instead of asked for.
#   -DTARGET_PYTHON_VERSION=3.8 -DTARGET_PYTHON_INCLUDE=<dir with Python.h>
# pybind11 then takes these as found and never runs the build machine's own
# interpreter (whose suffix would be x86-64's).
if(NOT TARGET_PYTHON_VERSION OR NOT EXISTS "${TARGET_PYTHON_INCLUDE}/Python.h")
  message(FATAL_ERROR "TARGET_PYTHON_VERSION and TARGET_PYTHON_INCLUDE (with Python.h) are needed")
endif()
string(REPLACE "." "" _abi "${TARGET_PYTHON_VERSION}")

set(Python_FOUND TRUE)
set(Python_VERSION ${TARGET_PYTHON_VERSION})
set(Python_INCLUDE_DIRS ${TARGET_PYTHON_INCLUDE})
# pybind11 wants an interpreter path; this one is never run.
set(Python_EXECUTABLE /usr/bin/python${TARGET_PYTHON_VERSION}-target)
set(PYBIND11_PYTHON_EXECUTABLE_LAST ${Python_EXECUTABLE} CACHE INTERNAL "")
set(PYTHON_IS_DEBUG 0 CACHE INTERNAL "")
set(PYTHON_MODULE_EXTENSION .cpython-${_abi}-${CMAKE_LIBRARY_ARCHITECTURE}.so CACHE INTERNAL "")

add_library(Python::Module INTERFACE IMPORTED)
set_target_properties(Python::Module PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TARGET_PYTHON_INCLUDE}")
