#include "library/kernel_adapter.h"

#include <algorithm>
#include <cstdint>

#include "block/block_data.h"
#include "block/integer_value.h"
#include "block/parameter_rules.h"
#include "models/angle_wraps.h"
#include "models/degrees.h"
#include "models/staged_gravity.h"
#include "models/wgs84_constants.h"

namespace ellipsofield {

// The block's record of the settings and the values its outputs calls form from it.
struct NormalGravityKernel {
  Wgs84Constants constants;
  BlockData data;
};

namespace {

// The checks that can fail for a Settings value, in the block's order: MODEL, UNITS, then,
// for a precessing frame, MONTH, YEAR and DAY. The switches are booleans and ACTION is None.
void checkSettings(const Settings& settings) {
  if (!isMethodCode(static_cast<std::int32_t>(settings.method))) throw SettingsError(kModelMessage);
  if (!isUnitSystemCode(static_cast<std::int32_t>(settings.units))) {
    throw SettingsError(kUnitsMessage);
  }
  if (!settings.precessingDate) return;
  const Date& date = *settings.precessingDate;
  if (!isMonthCode(date.month)) throw SettingsError(kMonthMessage);
  const std::int32_t year = integerValue(date.year);
  if (!isYearCode(year)) throw SettingsError(kYearMessage);
  if (!isDayOfMonth(
          integerValue(date.day), [&] { return std::int32_t{date.month}; }, [&] { return year; })) {
    throw SettingsError(kDayMessage);
  }
}

// One chunk of elements through the block's ACTION None sequence: converted to metres and
// radians, the latitude wrapped, the longitude turned across the pole after a latitude wrap and
// wrapped when it was received beyond ±180°; then the staged kernel of the method.
void evaluateChunk(const BlockData& data, const GravityCallConstants& constants,
                   const double* height, const double* latitude, const double* longitude,
                   double* gravity, int count) {
  alignas(16) double h[kStageLength];
  alignas(16) double phi[kStageLength];
  alignas(16) double lambda[kStageLength];
  const auto method = static_cast<GravityMethod>(data.cache.method);
  for (int j = 0; j < count; ++j) {
    h[j] = data.heightScale * height[j];
    phi[j] = latitude[j] * kRadiansPerDegree;
    const bool latitudeWrapped = latitudeNeedsWrap(phi[j]);
    if (latitudeWrapped) phi[j] = wrappedLatitude(phi[j]);
    if (method == GravityMethod::TaylorSeries) continue;
    lambda[j] = longitude[j] * kRadiansPerDegree;
    const bool longitudeWrapped = longitudeNeedsWrap(lambda[j]);
    if (latitudeWrapped) lambda[j] = longitudeAcrossPole(lambda[j]);
    if (longitudeWrapped) lambda[j] = wrappedLongitude(lambda[j]);
  }
  switch (method) {
    case GravityMethod::TaylorSeries:
      stagedTaylorSeriesGravity(constants, count, h, phi, gravity);
      return;
    case GravityMethod::CloseApproximation:
      stagedCloseApproximationGravity(constants, count, h, phi, lambda, gravity);
      return;
    case GravityMethod::Exact:
      stagedExactGravity(constants, count, h, phi, lambda, gravity);
      return;
  }
}

}  // namespace

std::shared_ptr<const NormalGravityKernel> makeNormalGravityKernel(const Settings& settings) {
  checkSettings(settings);
  auto kernel = std::make_shared<NormalGravityKernel>();
  fillWgs84Constants(kernel->constants);
  DataCache& cache = kernel->data.cache;
  cache = DataCache{};
  cache.method = static_cast<std::int32_t>(settings.method);
  cache.units = static_cast<std::int32_t>(settings.units);
  cache.noAtmosphere = settings.atmosphere ? 0 : 1;
  cache.precessing = settings.precessingDate ? 1 : 0;
  const Date date = settings.precessingDate.value_or(Date{});
  cache.month = date.month;
  cache.day = date.day;
  cache.year = date.year;
  cache.noCentrifugal = settings.centrifugal ? 0 : 1;
  cache.constants = &kernel->constants;
  prepareCallValues(kernel->data);
  return kernel;
}

void evaluateNormalGravity(const NormalGravityKernel& kernel, const double* height,
                           const double* latitudeDegrees, const double* longitudeDegrees,
                           double* gravity, std::size_t count) {
  const BlockData& data = kernel.data;
  // Grouping the library calls by angle magnitude pays from the same widths as in the block;
  // the results are the same either way.
  GravityCallConstants constants = data.constants;
  const bool taylor = data.cache.method == static_cast<std::int32_t>(GravityMethod::TaylorSeries);
  constants.groupCallsByMagnitude =
      count >=
      static_cast<std::size_t>(taylor ? kTaylorGroupedCallsFromWidth : kGroupedCallsFromWidth);
  for (std::size_t base = 0; base < count; base += kStageLength) {
    const int n = static_cast<int>(std::min<std::size_t>(kStageLength, count - base));
    evaluateChunk(data, constants, height + base, latitudeDegrees + base,
                  taylor ? nullptr : longitudeDegrees + base, gravity + base, n);
  }
}

}  // namespace ellipsofield
