// The outputs callback: gravity for every element of the input signals at each step.
#pragma once

#include <cstdint>

#include "host/block_record.h"

namespace ellipsofield {

// Input 0 height (m or ft), input 1 latitude (degrees), input 2 longitude (degrees, close and
// exact only); output 0 gravity (m/s² or ft/s²). Runs over the narrowest of the ports it uses.
// Returns without writing when the user data holds no DataCache. `tid` is not used.
void mdlComputeOutputs(BlockInstance* S, std::int32_t tid);

}  // namespace ellipsofield
