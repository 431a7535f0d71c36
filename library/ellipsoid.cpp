/*
 * Makes ellipsoid values from four defining constants, two optional ones and a preset tag. The
 * presets take their numbers from presetConstants; a user's own constants go through checks that
 * throw before an object is built. The kernel adapter later reads the tag to choose between stored
 * and derived constants.
 */
#include "ellipsofield/ellipsoid.h"

#include "library/kernel_adapter.h"

namespace ellipsofield {

Ellipsoid::Ellipsoid(Preset preset, double semiMajorAxis, double flattening, double gm,
                     double rotationRate)
    : preset_(preset),
      semiMajorAxis_(semiMajorAxis),
      flattening_(flattening),
      gm_(gm),
      rotationRate_(rotationRate) {}

Ellipsoid Ellipsoid::WGS84() {
  const PresetConstants c = presetConstants(Preset::WGS84);
  Ellipsoid e(Preset::WGS84, c.semiMajorAxis, c.flattening, c.gm, c.rotationRate);
  e.gmWithoutAtmosphere_ = c.gmWithoutAtmosphere;
  e.precessingRotationRateBase_ = c.precessingRotationRateBase;
  return e;
}

Ellipsoid Ellipsoid::GRS80() {
  const PresetConstants c = presetConstants(Preset::GRS80);
  // The optional constants stay 0.0 here, so both read back as none.
  return Ellipsoid(Preset::GRS80, c.semiMajorAxis, c.flattening, c.gm, c.rotationRate);
}

Ellipsoid Ellipsoid::fromFlattening(double semiMajorAxis, double flattening, double gm,
                                    double rotationRate) {
  refuseDefiningConstants(semiMajorAxis, flattening, gm, rotationRate);
  return Ellipsoid(Preset::None, semiMajorAxis, flattening, gm, rotationRate);
}

Ellipsoid Ellipsoid::fromJ2(double semiMajorAxis, double j2, double gm, double rotationRate) {
  // The four constants are checked inside this call, so a refused J2 throws here; only the
  // resulting f is kept.
  const double flattening = flatteningOfJ2(semiMajorAxis, j2, gm, rotationRate);
  return Ellipsoid(Preset::None, semiMajorAxis, flattening, gm, rotationRate);
}

Ellipsoid Ellipsoid::withGmWithoutAtmosphere(double gm) const {
  refuseGmWithoutAtmosphere(gm);
  // The copy keeps its preset, so WGS 84 still uses its stored derived constants after this
  // change.
  Ellipsoid e = *this;
  e.gmWithoutAtmosphere_ = gm;
  return e;
}

Ellipsoid Ellipsoid::withPrecessingRotationRateBase(double rotationRate) const {
  refusePrecessingRotationRateBase(rotationRate);
  Ellipsoid e = *this;
  e.precessingRotationRateBase_ = rotationRate;
  return e;
}

std::optional<double> Ellipsoid::gmWithoutAtmosphere() const {
  // Zero can mean none because withGmWithoutAtmosphere refuses it as a value.
  if (gmWithoutAtmosphere_ == 0.0) return std::nullopt;
  return gmWithoutAtmosphere_;
}

std::optional<double> Ellipsoid::precessingRotationRateBase() const {
  if (precessingRotationRateBase_ == 0.0) return std::nullopt;
  return precessingRotationRateBase_;
}

}  // namespace ellipsofield
