#include "models/taylor_series.h"

#include <cmath>

namespace ellipsofield {

double taylorSeriesGravity(double h, double phi, const Wgs84Constants& constants,
                           double outputScale) {
  const double a = constants.semiMajorAxis;
  const double b = constants.semiMinorAxis;
  const double omega = constants.rotationRate;  // always the fixed rate: ω is inside γe and k
  const double gm = constants.gm;               // always with the atmosphere, as γe and k are
  const double s = std::sin(phi);
  const double s2 = s * s;
  // γ0: Somigliana's closed formula on the ellipsoid; the numerator is rounded before dividing.
  const double gamma0 = (s2 * constants.somiglianaConstant + 1.0) * constants.equatorialGravity /
                        std::sqrt(1.0 - s2 * constants.eccentricitySquared);
  const double f = 1.0 / constants.inverseFlattening;
  const double m = (b / gm) * omega * omega * a * a;  // m = ω²a²b/GM
  const double t = (((m + f) + 1.0) - 2.0 * (f * s2)) / a * h;
  const double series = (1.0 - 2.0 * t) + (h * h * 3.0) / (a * a);
  return gamma0 * series * outputScale;
}

}  // namespace ellipsofield
