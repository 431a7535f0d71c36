// What the block does with out-of-range input: negative heights are reported, latitudes beyond
// ±90° and longitudes beyond ±180° are wrapped, and ACTION decides whether each is reported.
#pragma once

#include <cstdint>

#include "block/data_cache.h"
#include "block/dialog_parameters.h"
#include "host/block_record.h"
// kLatitudeWrapBound, kLongitudeWrapBound: a value beyond is wrapped and reported; NaN never is.
#include "models/angle_wraps.h"

namespace ellipsofield {

// The ACTION codes that report: a warning once per kind and run, or the error status.
inline constexpr std::int32_t kActionWarning = static_cast<std::int32_t>(OutOfRangeAction::Warning);
inline constexpr std::int32_t kActionError = static_cast<std::int32_t>(OutOfRangeAction::Error);

// The current ACTION, read afresh through the host: 2 Warning, 3 Error, anything else none.
inline std::int32_t currentAction(const BlockInstance* S) { return parameterCode(S, ACTION); }

// Issues `message` as a host warning, as "block '<path>': <message>" when the block has a path.
void warnWithBlockPath(BlockInstance* S, const char* message);

// @param h height (m); never changed.
void checkNegativeHeight(BlockInstance* S, DataCache& cache, double h);
// @param phi latitude (radians), wrapped into [−π/2, π/2] in place; sets latitudeWrapped when
// it wraps.
void wrapLatitude(BlockInstance* S, DataCache& cache, double& phi, bool& latitudeWrapped);
// @param lambda longitude (radians): turned by π after a latitude wrap, then wrapped into
// [−π, π] when the received value lay beyond ±π.
void wrapLongitude(BlockInstance* S, DataCache& cache, double& lambda, bool latitudeWrapped);

}  // namespace ellipsofield
