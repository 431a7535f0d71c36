/*
 * Counts, for each kind of range event, how many elements of a batch raise it and the lowest flat
 * index among them, and supplies the texts to report them with. The constructor resolves the
 * settings once into a length scale, a height limit and a longitude switch. The tally passes over
 * elements that inRange accepts and repeats its conversions for the rest, so the two must keep the
 * same conditions. It writes only to the caller's array, so parts of a call can be tallied apart
 * and then merged.
 */
#include "python/range_events.h"

#include "models/height_limit.h"
#include "models/method_table.h"
#include "models/range_messages.h"
#include "models/unit_table.h"

namespace ellipsofield::python {
namespace {

// The index is stored only when the count was still 0, so indices must reach one tally in
// increasing order for `first` to be the lowest.
void count(EventTally& tally, std::int64_t index) {
  if (tally.count++ == 0) tally.first = index;
}

}  // namespace

// Heights are compared in metres, multiplied by the unit system's length scale, as the block
// does. The settings were accepted, so their codes are in the tables.
RangeCheck::RangeCheck(const Settings& settings)
    : heightScale_(findUnitSystem(static_cast<UnitSystem>(settings.units))->lengthScale),
      readsLongitude_(readsLongitude(static_cast<GravityMethod>(settings.method))),
      limit_(heightLimitOf(static_cast<GravityMethod>(settings.method))),
      heightLimitWarning_(
          findMethod(static_cast<GravityMethod>(settings.method))->heightLimitWarning) {}

void RangeCheck::tally(const double* height, const double* latitude, const double* longitude,
                       std::size_t n, std::int64_t base,
                       std::array<EventTally, kEventKinds>& tallies) const {
  for (std::size_t i = 0; i < n; ++i) {
    const double lon = longitude != nullptr ? longitude[i] : 0.0;
    // This skip loses nothing: inRange tests every condition below except LongitudeAdjust, which
    // comes only with a latitude wrap.
    if (inRange(height[i], latitude[i], lon)) continue;
    const double h = heightScale_ * height[i];
    const double phi = latitude[i] * kRadiansPerDegree;
    const double lambda = readsLongitude_ ? lon * kRadiansPerDegree : 0.0;
    const std::int64_t index = base + static_cast<std::int64_t>(i);
    if (h < 0.0) count(tallies[int(EventKind::NegativeHeight)], index);
    // One element can raise several kinds: latitude 100 with longitude 200, where longitude is
    // read, counts as LatitudeWrap, LongitudeAdjust and LongitudeWrap.
    if (latitudeNeedsWrap(phi)) {
      count(tallies[int(EventKind::LatitudeWrap)], index);
      if (readsLongitude_) count(tallies[int(EventKind::LongitudeAdjust)], index);
    }
    if (longitudeNeedsWrap(lambda)) count(tallies[int(EventKind::LongitudeWrap)], index);
    if (h > limit_) count(tallies[int(EventKind::HeightLimit)], index);
  }
}

const char* RangeCheck::warningText(EventKind kind) const {
  switch (kind) {
    case EventKind::NegativeHeight:
      return kNegativeHeightMessage;
    case EventKind::LatitudeWrap:
      return kLatitudeWrapWarning;
    case EventKind::LongitudeAdjust:
      return kLongitudeAdjustWarning;
    case EventKind::LongitudeWrap:
      return kLongitudeWrapWarning;
    case EventKind::HeightLimit:
      return heightLimitWarning_ != nullptr ? heightLimitWarning_ : "";
  }
  return "";
}

const char* RangeCheck::errorText(EventKind kind) {
  switch (kind) {
    case EventKind::NegativeHeight:
      return kNegativeHeightMessage;
    case EventKind::LatitudeWrap:
      return kLatitudeWrapError;
    case EventKind::LongitudeAdjust:
      // Null rather than an empty text, so a caller must test for it before using the result as a
      // string.
      return nullptr;
    case EventKind::LongitudeWrap:
      return kLongitudeWrapError;
    case EventKind::HeightLimit:
      return kHeightLimitError;
  }
  return nullptr;
}

void mergeTallies(std::array<EventTally, kEventKinds>& into,
                  const std::array<EventTally, kEventKinds>& from) {
  for (int k = 0; k < kEventKinds; ++k) {
    // An empty tally has first = -1, which would otherwise win the comparison below as the lowest
    // index.
    if (from[k].count == 0) continue;
    // Merging {count 3, first 40} into {count 2, first 700} gives {5, 40}, so the parts may be
    // merged in any order.
    if (into[k].count == 0 || from[k].first < into[k].first) into[k].first = from[k].first;
    into[k].count += from[k].count;
  }
}

}  // namespace ellipsofield::python
