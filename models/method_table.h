// The three gravity methods, each stated once: its code, the name the runner's options and the
// Python keywords give it, the inputs it reads, its height limit and warning, whether it gives
// the vector, and from what width its library calls go grouped by magnitude. Every site that
// asks what a method does reads it here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

#include "models/gravity_settings.h"
#include "models/height_limit.h"
#include "models/table_entry.h"

namespace ellipsofield {

struct MethodTraits {
  GravityMethod method;  // its MODEL code
  const char* name;      // as the runner's --method and the Python keyword method spell it
  bool readsLongitude;   // false: heights and latitudes only
  // The height (m) above which the range policy reports the element; +∞ for no limit.
  double heightLimit;
  const char* heightLimitWarning;  // the warning for a height above it; null for no limit
  bool givesVector;                // true: the method has a gravity vector, not its magnitude only
  // The call width from which a group's library calls go grouped by the angles' magnitude
  // (fast_path.h, callOrderForWidth; the widths from the performance notes).
  std::int64_t groupedFromWidth;
};

inline constexpr double kNoHeightLimit = std::numeric_limits<double>::infinity();

// In code order from 1, which findMethod takes as an index (held by the assertion below).
inline constexpr MethodTraits kMethods[] = {
    {GravityMethod::TaylorSeries, "taylor", false, kHeightLimit, kTaylorHeightLimitWarning, false,
     16384},
    {GravityMethod::CloseApproximation, "close", true, kHeightLimit,
     kCloseApproximationHeightLimitWarning, false, 4096},
    {GravityMethod::Exact, "exact", true, kNoHeightLimit, nullptr, true, 4096},
};

static_assert(inCodeOrder(kMethods, [](const MethodTraits& traits) { return traits.method; }));

// The method of a code, or null for a code that is no method.
constexpr const MethodTraits* findMethod(GravityMethod method) {
  return entryOfCode(kMethods, method);
}

// The method a name spells, or null.
constexpr const MethodTraits* methodNamed(std::string_view name) {
  return firstEntry(kMethods, [name](const MethodTraits& traits) { return name == traits.name; });
}

inline bool isMethodCode(std::int32_t code) {
  return findMethod(static_cast<GravityMethod>(code)) != nullptr;
}

// What a method does; for a code that is no method: reads longitude, no limit, no vector, as
// validation keeps such a code from any evaluation.
constexpr bool readsLongitude(GravityMethod method) {
  const MethodTraits* traits = findMethod(method);
  return traits == nullptr || traits->readsLongitude;
}
constexpr double heightLimitOf(GravityMethod method) {
  const MethodTraits* traits = findMethod(method);
  return traits != nullptr ? traits->heightLimit : kNoHeightLimit;
}
constexpr bool givesVector(GravityMethod method) {
  const MethodTraits* traits = findMethod(method);
  return traits != nullptr && traits->givesVector;
}

template <GravityMethod kMethod>
using MethodConstant = std::integral_constant<GravityMethod, kMethod>;

template <typename Body, std::size_t... I>
bool callForMethod(GravityMethod method, Body& body, std::index_sequence<I...>) {
  return (
      (method == kMethods[I].method ? (body(MethodConstant<kMethods[I].method>{}), true) : false) ||
      ...);
}

// Calls `body(MethodConstant<m>{})` for the table's method m that `method` is, so that the body
// is compiled once per method with its traits as constants (`*findMethod(m)`), as a width-1 step
// needs: read at run time, the traits cost a Taylor step measurably (docs/performance.md).
// Returns false, calling nothing, for a code that is no method.
template <typename Body>
bool callForMethod(GravityMethod method, Body&& body) {
  return callForMethod(method, body, std::make_index_sequence<std::size(kMethods)>{});
}

}  // namespace ellipsofield
