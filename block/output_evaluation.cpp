#include "block/output_evaluation.h"

#include <algorithm>

#include "block/range_policy.h"
#include "host/host_interface.h"
#include "models/data_cache.h"
#include "models/ellipsoidal_gravity.h"
#include "models/taylor_series.h"

namespace ellipsofield {
namespace {

constexpr double kFeetPerMetre = 3.280839895013123;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// Compared in metres whatever the unit system; 65616.7979 ft in the messages.
constexpr double kHeightLimit = 20000.0;

constexpr const char* kHeightLimitError =
    "Height is greater than 20000 meters (65616.7979 feet).";
constexpr const char* kTaylorHeightLimitWarning =
    "Height is greater than 20000 meters (65616.7979 feet).  Gravity calculated may differ by "
    "more that 10^-6 from exact.  Taylor Series methods will not produce a result with "
    "sub-microgal precision above the surface.";
constexpr const char* kCloseApproximationHeightLimitWarning =
    "Height is greater than 20000 meters (65616.7979 feet).  Gravity calculated may differ by "
    "more that a microgal from exact.";

constexpr std::int32_t kWarning = static_cast<std::int32_t>(OutOfRangeAction::Warning);
constexpr std::int32_t kError = static_cast<std::int32_t>(OutOfRangeAction::Error);

// What one outputs call prepares before its element loop.
struct OutputCall {
  BlockInstance* S;
  DataCache& cache;
  double outputScale;  // 1 for m/s², feet per metre for ft/s²
  double heightScale;  // its reciprocal: heights are multiplied by it, never divided
  double e2;           // E × E (m²)
  double gm;           // the GM that NO_ATMOS selects (m³/s²)
  const double* const* heights;
  const double* const* latitudes;
  const double* const* longitudes;  // read by the ellipsoidal methods only
  double* gravity;
};

// One element's height (m) and latitude (radians) after the negative-height check and the
// latitude wrap; latitudeWrapped covers this element only.
struct CheckedElement {
  double h;
  double phi;
  bool latitudeWrapped;
};

CheckedElement checkedHeightAndLatitude(const OutputCall& call, std::int32_t i) {
  CheckedElement element{call.heightScale * *call.heights[i],
                         *call.latitudes[i] * kRadiansPerDegree, false};
  checkNegativeHeight(call.S, call.cache, element.h);
  wrapLatitude(call.S, call.cache, element.phi, element.latitudeWrapped);
  return element;
}

// The element's longitude (radians), adjusted for a wrapped latitude and wrapped.
double checkedLongitude(const OutputCall& call, std::int32_t i, const CheckedElement& element) {
  double lambda = *call.longitudes[i] * kRadiansPerDegree;
  wrapLongitude(call.S, call.cache, lambda, element.latitudeWrapped);
  return lambda;
}

// False when the height-limit error ends the call. ACTION is read for every element, so a change
// between steps takes effect at once.
bool passesHeightLimit(const OutputCall& call, double h, const char* warning) {
  const std::int32_t action = currentAction(call.S);
  if (call.cache.heightLimitWarned != 0 || !(h > kHeightLimit)) return true;  // NaN passes
  if (action == kWarning) {
    call.cache.heightLimitWarned = 1;
    warnWithBlockPath(call.S, warning);
  } else if (action == kError) {
    setErrorStatus(call.S, kHeightLimitError);
    return false;
  }
  return true;
}

void taylorSeriesOutputs(const OutputCall& call, std::int32_t n) {
  const Wgs84Constants& constants = *call.cache.constants;
  for (std::int32_t i = 0; i < n; ++i) {
    const CheckedElement element = checkedHeightAndLatitude(call, i);
    if (!passesHeightLimit(call, element.h, kTaylorHeightLimitWarning)) return;
    call.gravity[i] = taylorSeriesGravity(element.h, element.phi, constants, call.outputScale);
  }
}

void closeApproximationOutputs(const OutputCall& call, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    const CheckedElement element = checkedHeightAndLatitude(call, i);
    const double lambda = checkedLongitude(call, i, element);
    if (!passesHeightLimit(call, element.h, kCloseApproximationHeightLimitWarning)) return;
    call.gravity[i] = closeApproximationGravity(element.h, element.phi, lambda, call.cache,
                                                call.e2, call.gm, call.outputScale);
  }
}

// The exact method holds at any height: no height limit.
void exactOutputs(const OutputCall& call, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    const CheckedElement element = checkedHeightAndLatitude(call, i);
    const double lambda = checkedLongitude(call, i, element);
    call.gravity[i] = exactGravity(element.h, element.phi, lambda, call.cache, call.e2, call.gm,
                                   call.outputScale);
  }
}

// The element count: the narrowest of the ports the method reads and writes, so that a port
// narrower than the height input is never read or written beyond its width.
std::int32_t elementCount(BlockInstance* S, std::int32_t inputCount) {
  std::int32_t n = std::min(inputWidth(S, 0), outputWidth(S, 0));
  for (std::int32_t k = 1; k < inputCount; ++k) n = std::min(n, inputWidth(S, k));
  return n;
}

}  // namespace

void mdlComputeOutputs(BlockInstance* S, std::int32_t) {
  auto* cache = static_cast<DataCache*>(userData(S));
  if (cache == nullptr) return;
  const Wgs84Constants& constants = *cache->constants;
  const double outputScale =
      cache->units == static_cast<std::int32_t>(UnitSystem::Metric) ? 1.0 : kFeetPerMetre;
  const double linearEccentricity = constants.linearEccentricity;
  OutputCall call{S,
                  *cache,
                  outputScale,
                  1.0 / outputScale,
                  linearEccentricity * linearEccentricity,
                  cache->noAtmosphere == 0 ? constants.gm : constants.gmNoAtmosphere,
                  inputElements(S, 0),
                  inputElements(S, 1),
                  nullptr,
                  outputSignal(S, 0)};

  switch (static_cast<GravityMethod>(cache->method)) {
    case GravityMethod::TaylorSeries: {
      const std::int32_t n = elementCount(S, 2);
      if (n > 0) taylorSeriesOutputs(call, n);
      return;
    }
    case GravityMethod::CloseApproximation: {
      const std::int32_t n = elementCount(S, 3);
      call.longitudes = inputElements(S, 2);
      if (n > 0) closeApproximationOutputs(call, n);
      return;
    }
    case GravityMethod::Exact: {
      const std::int32_t n = elementCount(S, 3);
      call.longitudes = inputElements(S, 2);
      if (n > 0) exactOutputs(call, n);
      return;
    }
  }
  // Validation keeps any other method out; nothing is written.
}

}  // namespace ellipsofield
