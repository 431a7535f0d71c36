// The Python function's keyword settings turned into the library's Settings.
#pragma once

#include <pybind11/pybind11.h>

#include "ellipsofield/settings.h"
#include "python/evaluator_type.h"

namespace ellipsofield::python {

// method and units by the names of the method and unit tables ("exact" | "close" | "taylor",
// "metric" | "english"), atmosphere and centrifugal booleans, precessing_date None or the
// (year, month, day) numbers the package reads from every form of a date, the month 0 for one
// that is no month and the day with its fraction.
// Raises TypeError for a value of the wrong type and ValueError, with the block's message, for
// a value the block's parameter check refuses; the ellipsoid as ellipsoidKeyword reads it.
Settings keywordSettings(const pybind11::handle& method, const pybind11::handle& units,
                         const pybind11::handle& atmosphere, const pybind11::handle& precessingDate,
                         const pybind11::handle& centrifugal, const pybind11::handle& ellipsoid);

// action by the names of the action table, "none" | "warning" | "error"; TypeError for another
// type, ValueError with the block's message for another text.
Action actionKeyword(const pybind11::handle& value);

}  // namespace ellipsofield::python
