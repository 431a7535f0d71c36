// Normal gravity by the second-order Taylor expansion in height of Somigliana's formula.
#pragma once

#include "models/wgs84_constants.h"

namespace ellipsofield {

// Magnitude of WGS 84 normal gravity (m/s²) times `outputScale`.
// @param h height above the ellipsoid (m), used as given, negative too
// @param phi geodetic latitude (radians)
// @param constants the block's stored constants
// @param outputScale 1 for m/s², 3.280839895013123 for ft/s²
// Pure; NaN in gives NaN out.
double taylorSeriesGravity(double h, double phi, const Wgs84Constants& constants,
                           double outputScale);

}  // namespace ellipsofield
