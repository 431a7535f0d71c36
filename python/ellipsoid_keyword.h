// The package's ellipsoid keyword turned into the library's Ellipsoid.
#pragma once

#include <pybind11/pybind11.h>

#include "ellipsofield/ellipsoid.h"

namespace ellipsofield::python {

// "WGS84" or "GRS80", or an ellipsofield.Ellipsoid, read by its attributes a, f, gm, omega,
// gm_without_atmosphere and precessing_rotation_rate_base (None where not given). TypeError for
// another type, ValueError for another name or a constant the library refuses.
Ellipsoid ellipsoidKeyword(const pybind11::handle& value);

// The flattening of the ellipsoid of these constants, f itself or the one J2 gives (exactly one
// of f and j2 not None), once the library has checked them all; ValueError naming the constant
// it refuses.
double checkedFlattening(double a, const pybind11::handle& f, const pybind11::handle& j2, double gm,
                         double omega, const pybind11::handle& gmWithoutAtmosphere,
                         const pybind11::handle& precessingRotationRateBase);

}  // namespace ellipsofield::python
