#include "library/kernel_adapter.h"

#include <cmath>
#include <cstdint>

#include "models/angle_wraps.h"
#include "models/degrees.h"
#include "models/ellipsoidal_gravity.h"
#include "models/fast_path.h"
#include "models/geocentric_rotation.h"
#include "models/gravity_call_constants.h"
#include "models/gravity_settings.h"
#include "models/level_ellipsoid.h"
#include "models/method_table.h"
#include "models/parameter_rules.h"
#include "models/wgs84_constants.h"

namespace ellipsofield {

// The settings and what every evaluation forms from them, once.
struct NormalGravityKernel {
  GravitySettings settings;
  EvaluationConstants formed;
  const FastPath* fastPath;  // the processor's kernels
};

namespace {

GravitySettings gravitySettingsOf(const Settings& settings) {
  const Date date = settings.precessingDate.value_or(Date{});
  return {static_cast<GravityMethod>(settings.method),
          static_cast<UnitSystem>(settings.units),
          settings.atmosphere,
          settings.precessingDate.has_value(),
          date.month,
          date.day,
          date.year,
          settings.centrifugal};
}

void refuseIf(const char* message) {
  if (message != nullptr) throw SettingsError(message);
}

void refuseIf(Refusal refusal) { refuseIf(refusalMessage(refusal)); }

LevelEllipsoid storedWgs84() {
  Wgs84Constants constants;
  fillWgs84Constants(constants);
  return wgs84LevelEllipsoid(constants);
}

// WGS 84's constants are its stored literals; any other ellipsoid's, GRS 80's too, are derived
// from the four it holds (GRS 80's f already the one its J2 gives). The optional constants are
// the ones the Ellipsoid holds.
LevelEllipsoid levelEllipsoidOf(const Ellipsoid& ellipsoid) {
  LevelEllipsoid level = ellipsoid.preset() == Ellipsoid::Preset::WGS84
                             ? storedWgs84()
                             : levelEllipsoid(ellipsoid.semiMajorAxis(), ellipsoid.flattening(),
                                              ellipsoid.gm(), ellipsoid.rotationRate());
  level.gmNoAtmosphere = ellipsoid.gmWithoutAtmosphere().value_or(0.0);
  level.precessingRotationRateBase = ellipsoid.precessingRotationRateBase().value_or(0.0);
  return level;
}

// The block's checks, and one more the library makes: the int32 conversion saturates, so an
// infinite year passes the year's test as the largest code, yet has no Julian date. It is
// refused where the year's test stands, after MONTH and before DAY.
Refusal refusedLibrarySetting(const GravitySettings& settings) {
  const Refusal refusal = refusedSetting(settings);
  const bool yearPassed = refusal == Refusal::None || refusal == Refusal::Day;
  if (yearPassed && settings.precessing && !std::isfinite(settings.year)) return Refusal::Year;
  return refusal;
}

}  // namespace

void refuseDefiningConstants(double a, double f, double gm, double omega) {
  refuseIf(refusedDefiningConstants(a, f, gm, omega));
}

void refuseGmWithoutAtmosphere(double gm) { refuseIf(refusedGmNoAtmosphere(gm)); }

void refusePrecessingRotationRateBase(double rotationRate) {
  refuseIf(refusedPrecessingRotationRateBase(rotationRate));
}

double flatteningOfJ2(double a, double j2, double gm, double omega) {
  refuseIf(refusedDefiningConstantsWithJ2(a, j2, gm, omega));
  return flatteningFromJ2(a, j2, gm, omega);
}

PresetConstants presetConstants(Ellipsoid::Preset preset) {
  const LevelEllipsoid ellipsoid =
      preset == Ellipsoid::Preset::GRS80 ? grs80LevelEllipsoid() : storedWgs84();
  return {ellipsoid.semiMajorAxis, ellipsoid.flattening,     ellipsoid.gm,
          ellipsoid.rotationRate,  ellipsoid.gmNoAtmosphere, ellipsoid.precessingRotationRateBase};
}

bool methodReadsLongitude(Method method) {
  return readsLongitude(static_cast<GravityMethod>(method));
}

bool methodGivesVector(Method method) { return givesVector(static_cast<GravityMethod>(method)); }

std::shared_ptr<const NormalGravityKernel> makeNormalGravityKernel(const Settings& settings) {
  const GravitySettings gravitySettings = gravitySettingsOf(settings);
  refuseIf(refusedLibrarySetting(gravitySettings));
  const LevelEllipsoid ellipsoid = levelEllipsoidOf(settings.ellipsoid);
  refuseIf(refusedForEllipsoid(gravitySettings, ellipsoid));
  auto kernel = std::make_shared<NormalGravityKernel>();
  kernel->settings = gravitySettings;
  kernel->formed = formEvaluationConstants(gravitySettings, ellipsoid);
  kernel->fastPath = &fastPathForThisProcessor();
  return kernel;
}

void evaluateNormalGravity(const NormalGravityKernel& kernel, const double* height,
                           const double* latitudeDegrees, const double* longitudeDegrees,
                           double* gravity, std::size_t count) {
  const double heightScale = kernel.formed.heightScale;
  const bool withLongitude = readsLongitude(kernel.settings.method);
  // Each group converted to metres and radians and through the block's ACTION None wraps.
  const auto fillGroup = [&](std::size_t first, int n, GroupInputs& group) {
    for (int j = 0; j < n; ++j) {
      group.h[j] = heightScale * height[first + j];
      group.phi[j] = latitudeDegrees[first + j] * kRadiansPerDegree;
      if (withLongitude) group.lambda[j] = longitudeDegrees[first + j] * kRadiansPerDegree;
      wrapWithoutReport(group.phi[j], withLongitude ? &group.lambda[j] : nullptr);
    }
  };
  evaluateInGroups(*kernel.fastPath, kernel.settings.method, kernel.formed.gravity, count, gravity,
                   fillGroup);
}

void evaluateGravityVector(const NormalGravityKernel& kernel, VectorFrame frame,
                           const double* height, const double* latitudeDegrees,
                           const double* longitudeDegrees, double* first, double* second,
                           double* third, std::size_t count) {
  const GravityCallConstants& constants = kernel.formed.gravity;
  for (std::size_t i = 0; i < count; ++i) {
    // The inputs as the magnitude's array call converts and wraps them.
    const double h = kernel.formed.heightScale * height[i];
    double phi = latitudeDegrees[i] * kRadiansPerDegree;
    double lambda = longitudeDegrees[i] * kRadiansPerDegree;
    wrapWithoutReport(phi, &lambda);
    const LocalGravity local = exactGravityVector(h, phi, lambda, constants);
    if (frame == VectorFrame::NorthEastDown) {
      first[i] = local.north;
      second[i] = 0.0;
      third[i] = local.down;
    } else {
      const GeocentricVector g =
          geocentricFromNorthDown(local.north, local.down, std::sin(phi), std::cos(phi),
                                  std::sin(lambda), std::cos(lambda));
      first[i] = g.x;
      second[i] = g.y;
      third[i] = g.z;
    }
  }
}

}  // namespace ellipsofield
