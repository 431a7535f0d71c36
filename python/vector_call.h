// The exact method's gravity vector over the package's flattened inputs.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace ellipsofield::python {

// Writes row i of `vector` (n × 3, C order, float64) for element i of the n-element float64
// inputs (longitude None: 0): north, east, down (`earthCentred` false) or X, Y, Z. ValueError,
// with the library's message, when the evaluator's method is not the exact method. The GIL is
// released while `workers` threads (at least 1) compute contiguous pieces of the rows; the
// bits do not depend on their number.
void evaluateVector(pybind11::handle evaluator, const pybind11::array_t<double>& height,
                    const pybind11::array_t<double>& latitude, const pybind11::object& longitude,
                    pybind11::array_t<double>& vector, bool earthCentred, int workers);

}  // namespace ellipsofield::python
