// The WGS 84 defining and derived constants that every gravity method reads.
#pragma once

namespace ellipsofield {

// Twelve stored constants. Each is the decimal literal of the published set, read as a double;
// none is derived from another, because the derived doubles differ in their last bits and the
// results are defined with the stored ones.
struct Wgs84Constants {
  double semiMajorAxis;               // a (m)
  double inverseFlattening;           // 1/f
  double rotationRate;                // ω (rad/s)
  double gm;                          // GM with the atmosphere (m³/s²)
  double gmNoAtmosphere;              // GM′ without the atmosphere (m³/s²)
  double precessingRotationRateBase;  // ω* of a precessing frame (rad/s)
  double equatorialGravity;           // γe (m/s²)
  double somiglianaConstant;          // k
  double eccentricitySquared;         // e²
  double linearEccentricity;          // E (m)
  double semiMinorAxis;               // b (m)
  double axisRatio;                   // b/a
};

// Sets every field of `constants` to its stored value.
void fillWgs84Constants(Wgs84Constants& constants);

}  // namespace ellipsofield
