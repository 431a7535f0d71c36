// Normal gravity by the second-order Taylor expansion in height of Somigliana's formula.
#pragma once

#include "models/gravity_call_constants.h"

namespace ellipsofield {

// Magnitude of WGS 84 normal gravity (m/s²) times the output scale, for one element: the fast
// path's formula one lane wide.
// @param h height above the ellipsoid (m), used as given, negative too
// @param phi geodetic latitude (radians)
// @param constants the call's constants (prepareTaylorSeriesConstants or
//        formEvaluationConstants)
// Pure; NaN in gives NaN out.
double taylorSeriesGravity(double h, double phi, const GravityCallConstants& constants);

}  // namespace ellipsofield
