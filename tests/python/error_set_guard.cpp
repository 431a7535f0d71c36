// Linked into a copy of the compiled module in front of the interpreter's PyLong_AsDouble
// (-Wl,--wrap): stops the process when the module calls it with an error already set, which
// the C API does not allow. The one-point call converts each of its arguments with it.
#include <Python.h>

#include <cstdio>
#include <cstdlib>

extern "C" double __real_PyLong_AsDouble(PyObject* value);

extern "C" double __wrap_PyLong_AsDouble(PyObject* value) {
  if (PyErr_Occurred() != nullptr) {
    std::fputs("error_set_guard: PyLong_AsDouble called with an error set\n", stderr);
    std::abort();
  }
  return __real_PyLong_AsDouble(value);
}
