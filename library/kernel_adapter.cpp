#include "library/kernel_adapter.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "models/angle_wraps.h"
#include "models/degrees.h"
#include "models/fast_path.h"
#include "models/gravity_call_constants.h"
#include "models/gravity_settings.h"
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

// The block's checks, and one more the library makes: the int32 conversion saturates, so an
// infinite year passes the year's test as the largest code, yet has no Julian date. It is
// refused where the year's test stands, after MONTH and before DAY.
const char* refusedLibrarySetting(const GravitySettings& settings) {
  const char* message = refusedSetting(settings);
  const bool yearPassed = message == nullptr || std::strcmp(message, kDayMessage) == 0;
  if (yearPassed && settings.precessing && !std::isfinite(settings.year)) return kYearMessage;
  return message;
}

}  // namespace

std::shared_ptr<const NormalGravityKernel> makeNormalGravityKernel(const Settings& settings) {
  const GravitySettings gravitySettings = gravitySettingsOf(settings);
  if (const char* message = refusedLibrarySetting(gravitySettings)) throw SettingsError(message);
  Wgs84Constants constants;
  fillWgs84Constants(constants);
  auto kernel = std::make_shared<NormalGravityKernel>();
  kernel->settings = gravitySettings;
  kernel->formed = formEvaluationConstants(gravitySettings, constants);
  kernel->fastPath = &fastPathForThisProcessor();
  return kernel;
}

void evaluateNormalGravity(const NormalGravityKernel& kernel, const double* height,
                           const double* latitudeDegrees, const double* longitudeDegrees,
                           double* gravity, std::size_t count) {
  const double heightScale = kernel.formed.heightScale;
  const bool readsLongitude = kernel.settings.method != GravityMethod::TaylorSeries;
  // Each group converted to metres and radians and through the block's ACTION None wraps.
  const auto fillGroup = [&](std::size_t first, int n, GroupInputs& group) {
    for (int j = 0; j < n; ++j) {
      group.h[j] = heightScale * height[first + j];
      group.phi[j] = latitudeDegrees[first + j] * kRadiansPerDegree;
      if (readsLongitude) group.lambda[j] = longitudeDegrees[first + j] * kRadiansPerDegree;
      wrapWithoutReport(group.phi[j], readsLongitude ? &group.lambda[j] : nullptr);
    }
  };
  evaluateInGroups(*kernel.fastPath, kernel.settings.method, kernel.formed.gravity, count, gravity,
                   fillGroup);
}

}  // namespace ellipsofield
