#include "library/kernel_adapter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "block/block_data.h"
#include "block/integer_value.h"
#include "block/parameter_rules.h"
#include "models/angle_wraps.h"
#include "models/degrees.h"
#include "models/fast_path.h"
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
  // The conversion saturates, so an infinite year would pass as the largest code; its Julian
  // date is no date. A day that is not finite already fails the day's test.
  if (!std::isfinite(date.year) || !isYearCode(year)) throw SettingsError(kYearMessage);
  if (!isDayOfMonth(
          integerValue(date.day), [&] { return std::int32_t{date.month}; }, [&] { return year; })) {
    throw SettingsError(kDayMessage);
  }
}

// One group of elements through the block's ACTION None sequence: converted to metres and
// radians, the latitude wrapped, the longitude turned across the pole after a latitude wrap and
// wrapped when it was received beyond ±180°; then the fast path's group kernel of the method.
void evaluateGroup(const BlockData& data, GroupKernel kernel, CallOrder order,
                   const double* height, const double* latitude, const double* longitude,
                   double* gravity, int count) {
  GroupInputs group;
  const bool readsLongitude = longitude != nullptr;
  for (int j = 0; j < count; ++j) {
    group.h[j] = data.heightScale * height[j];
    group.phi[j] = latitude[j] * kRadiansPerDegree;
    const bool latitudeWrapped = latitudeNeedsWrap(group.phi[j]);
    if (latitudeWrapped) group.phi[j] = wrappedLatitude(group.phi[j]);
    if (!readsLongitude) continue;
    group.lambda[j] = longitude[j] * kRadiansPerDegree;
    const bool longitudeWrapped = longitudeNeedsWrap(group.lambda[j]);
    if (latitudeWrapped) group.lambda[j] = longitudeAcrossPole(group.lambda[j]);
    if (longitudeWrapped) group.lambda[j] = wrappedLongitude(group.lambda[j]);
  }
  kernel(data.constants, count, group.h, group.phi, readsLongitude ? group.lambda : nullptr,
         gravity, order, PerElementHook{});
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
  const auto method = static_cast<GravityMethod>(data.cache.method);
  const GroupKernel groupKernelOfMethod = groupKernel(*data.fastPath, method);
  // The call order the block takes for an outputs call of this width; the results are the same
  // either way.
  const CallOrder order =
      callOrderForWidth(method, static_cast<std::int64_t>(std::min<std::size_t>(count, INT64_MAX)));
  const bool readsLongitude = method != GravityMethod::TaylorSeries;
  for (std::size_t base = 0; base < count; base += kGroupLength) {
    const int n = static_cast<int>(std::min<std::size_t>(kGroupLength, count - base));
    evaluateGroup(data, groupKernelOfMethod, order, height + base, latitudeDegrees + base,
                  readsLongitude ? longitudeDegrees + base : nullptr, gravity + base, n);
  }
}

}  // namespace ellipsofield
