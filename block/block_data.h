// What the block keeps from start to terminate, as its user data.
#pragma once

#include "block/data_cache.h"
#include "models/fast_path.h"
#include "models/gravity_call_constants.h"

namespace ellipsofield {

// The DataCache and what every outputs call would otherwise form from it at each step. The
// cache's settings and constants do not change during a run, so these are formed once, at start,
// with the bits a call would give them; q0's arc tangent alone would weigh on a width-1 step.
// The processor is asked once, at start, which fast path it runs.
struct BlockData {
  DataCache cache;     // first, so that the user data is the cache's address as well
  double outputScale;  // 1 for m/s², feet per metre for ft/s²
  double heightScale;  // its reciprocal: heights are multiplied by it, never divided
  GravityCallConstants constants;
  // The fast path's entry points for this processor; a test may aim it at baselineFastPath().
  const FastPath* fastPath;
};

// Forms everything but the cache from the cache, whose constants must be set, and chooses the
// fast path.
void prepareCallValues(BlockData& data);

}  // namespace ellipsofield
