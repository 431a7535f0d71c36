// The block's range policy over a call's elements, as the Python package reports it: for each
// kind of event, how many elements raise it and the first of them, with the block's texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ellipsofield/settings.h"
#include "models/angle_wraps.h"
#include "models/degrees.h"

namespace ellipsofield::python {

// The kinds in the block's check order for one element.
enum class EventKind : int {
  NegativeHeight,
  LatitudeWrap,
  LongitudeAdjust,  // a wrapped latitude's longitude turned; reported by warnings only
  LongitudeWrap,
  HeightLimit,  // the Taylor series and the close approximation only
};
inline constexpr int kEventKinds = 5;

struct EventTally {
  std::int64_t count = 0;
  std::int64_t first = -1;  // flat index of the first element, -1 when none
};

// What a range check sees of the settings: the metric height, the inputs read.
class RangeCheck {
 public:
  explicit RangeCheck(const Settings& settings);

  // True when the element raises no event: the common case, one test.
  bool inRange(double height, double latitude, double longitude) const {
    const double h = heightScale_ * height;
    const double phi = latitude * kRadiansPerDegree;
    const double lambda = readsLongitude_ ? longitude * kRadiansPerDegree : 0.0;
    // NaN fails every comparison and so is inside, as the block's checks leave it alone.
    return !(h < 0.0 || latitudeNeedsWrap(phi) || longitudeNeedsWrap(lambda) || h > limit_);
  }

  // Tallies elements [0, count) of the inputs, flat indices base + i. `longitude` may be null:
  // longitude 0.
  void tally(const double* height, const double* latitude, const double* longitude,
             std::size_t count, std::int64_t base,
             std::array<EventTally, kEventKinds>& tallies) const;

  // The block's warning text for a kind, and its error text (null for a kind errors skip).
  const char* warningText(EventKind kind) const;
  static const char* errorText(EventKind kind);

 private:
  double heightScale_;
  bool readsLongitude_;
  double limit_;  // the height limit (m), infinite for the exact method
  // The method's height-limit warning; null for a method without a height limit.
  const char* heightLimitWarning_;
};

// Adds `from` into `into`: counts summed, the earlier first index kept.
void mergeTallies(std::array<EventTally, kEventKinds>& into,
                  const std::array<EventTally, kEventKinds>& from);

}  // namespace ellipsofield::python
