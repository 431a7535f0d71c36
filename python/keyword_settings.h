// The Python function's keyword settings turned into the library's Settings.
#pragma once

#include <pybind11/pybind11.h>

#include "ellipsofield/settings.h"
#include "python/evaluator_type.h"

namespace ellipsofield::python {

// method "exact" | "close" | "taylor", units "metric" | "english", atmosphere and centrifugal
// booleans, precessing_date None, a datetime.date (a datetime's time of day becomes the day's
// fraction) or a (year, month, day) tuple whose day may carry a fraction.
// Raises TypeError for a value of the wrong type and ValueError, with the block's message, for
// a value the block's parameter check refuses; the ellipsoid as ellipsoidKeyword reads it.
Settings keywordSettings(const pybind11::handle& method, const pybind11::handle& units,
                         const pybind11::handle& atmosphere, const pybind11::handle& precessingDate,
                         const pybind11::handle& centrifugal, const pybind11::handle& ellipsoid);

// action "none" | "warning" | "error"; TypeError for another type, ValueError with the block's
// message for another text.
Action actionKeyword(const pybind11::handle& value);

}  // namespace ellipsofield::python
