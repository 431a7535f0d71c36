// What the block keeps from start to terminate, as its user data.
#pragma once

#include "models/data_cache.h"
#include "models/gravity_call_constants.h"

namespace ellipsofield {

// The DataCache and what every outputs call would otherwise form from it at each step. The
// cache's settings and constants do not change during a run, so these are formed once, at start,
// with the bits a call would give them. Forming them at each step cost a width-1 step about
// 4 ns (Taylor series), 9 ns (close approximation) and 20 ns (exact method), q0's arc tangent
// most of it.
struct BlockData {
  DataCache cache;  // first, so that the user data is the cache's address as well
  double outputScale;  // 1 for m/s², feet per metre for ft/s²
  double heightScale;  // its reciprocal: heights are multiplied by it, never divided
  GravityCallConstants constants;  // groupCallsByMagnitude false: a call chooses by its width
};

// Forms everything but the cache from the cache, whose constants must be set.
void prepareCallValues(BlockData& data);

}  // namespace ellipsofield
