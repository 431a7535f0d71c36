// A vector given in the local geodetic frame at geodetic latitude φ and longitude λ, turned into
// the Earth-centred Earth-fixed frame: X towards latitude 0° and longitude 0°, Y towards 0° and
// 90° east, Z towards the north pole.
#pragma once

namespace ellipsofield {

struct GeocentricVector {
  double x;
  double y;
  double z;
};

// The local unit vectors in the geocentric frame are
//   north = (−sin φ cos λ, −sin φ sin λ, cos φ),  east = (−sin λ, cos λ, 0),
//   down = (−cos φ cos λ, −cos φ sin λ, −sin φ);
// with no east component, the part in the equatorial plane is −(sin φ N + cos φ D) along λ.
inline GeocentricVector geocentricFromNorthDown(double north, double down, double sinPhi,
                                                double cosPhi, double sinLambda, double cosLambda) {
  const double equatorial = -(sinPhi * north + cosPhi * down);
  return {cosLambda * equatorial, sinLambda * equatorial, cosPhi * north - sinPhi * down};
}

}  // namespace ellipsofield
