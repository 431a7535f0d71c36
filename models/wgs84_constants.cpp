#include "models/wgs84_constants.h"

namespace ellipsofield {

void fillWgs84Constants(Wgs84Constants& constants) {
  constants.semiMajorAxis = 6378137.0;                      // a (m)
  constants.inverseFlattening = 298.257223563;              // 1/f
  constants.rotationRate = 7.292115e-05;                    // ω (rad/s)
  constants.gm = 3.986004418e14;                            // GM (m³/s²)
  constants.gmNoAtmosphere = 3.9860009e14;                  // GM′ (m³/s²)
  constants.precessingRotationRateBase = 7.2921151467e-05;  // ω* (rad/s)
  constants.equatorialGravity = 9.7803253359;               // γe (m/s²)
  constants.somiglianaConstant = 0.00193185265241;          // k
  constants.eccentricitySquared = 0.00669437999014;         // e²
  constants.linearEccentricity = 521854.00842339;           // E (m)
  constants.semiMinorAxis = 6356752.3142;                   // b (m)
  constants.axisRatio = 0.996647189335;                     // b/a
}

}  // namespace ellipsofield
