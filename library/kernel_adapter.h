// The library's one way into the numeric core: the checks of the settings and of an ellipsoid's
// constants, the presets' constants, the formed constants of the settings, and the ACTION None
// element sequence over arrays. Nothing else in the library includes models/; nothing in it
// includes block/.
#pragma once

#include <cstddef>
#include <memory>

#include "ellipsofield/ellipsoid.h"
#include "ellipsofield/settings.h"

namespace ellipsofield {

struct NormalGravityKernel;

// Each throws SettingsError with the message that names the constant refused.
void refuseDefiningConstants(double a, double f, double gm, double omega);
void refuseGmWithoutAtmosphere(double gm);
void refusePrecessingRotationRateBase(double rotationRate);
// The flattening whose level ellipsoid has this J2 with this a, GM and ω; SettingsError when
// the constants are refused or no flattening 0 ≤ f < 1 gives that J2.
double flatteningOfJ2(double a, double j2, double gm, double omega);

// The defining constants of a preset, and its optional ones (0 where it has none).
struct PresetConstants {
  double semiMajorAxis;
  double flattening;
  double gm;
  double rotationRate;
  double gmWithoutAtmosphere;
  double precessingRotationRateBase;
};
PresetConstants presetConstants(Ellipsoid::Preset preset);

// What the method table says of a method: whether it reads longitudes, whether it gives the
// gravity vector.
bool methodReadsLongitude(Method method);
bool methodGivesVector(Method method);

// Throws SettingsError with the block's message for the first setting its check refuses, in
// the block's check order, then for a setting that reads a constant the ellipsoid lacks.
std::shared_ptr<const NormalGravityKernel> makeNormalGravityKernel(const Settings& settings);

// gravity[i] for element i of the inputs, 0 ≤ i < count; `longitudeDegrees` is not read by the
// Taylor series. `gravity` may be one of the input arrays.
void evaluateNormalGravity(const NormalGravityKernel& kernel, const double* height,
                           const double* latitudeDegrees, const double* longitudeDegrees,
                           double* gravity, std::size_t count);

// The exact method's vector for element i, 0 ≤ i < count: in the local frame, first = north,
// second = east (0), third = down; in the geocentric frame, X, Y and Z. Each input element is
// read before that element's outputs are written, so an output may be one of the input arrays.
enum class VectorFrame { NorthEastDown, Geocentric };
void evaluateGravityVector(const NormalGravityKernel& kernel, VectorFrame frame,
                           const double* height, const double* latitudeDegrees,
                           const double* longitudeDegrees, double* first, double* second,
                           double* third, std::size_t count);

}  // namespace ellipsofield
