// Reading the one number a call argument stands for.
#pragma once

#include "host/block_record.h"

namespace ellipsofield {

// The first real element of `array` as a double: through its data pointer for a double array,
// through the host's scalar read for another numeric class, so nothing beyond the array's own
// data is read. NaN when the array is missing, empty or not numeric; NaN names no flag.
double firstRealElement(const mxArray* array);

}  // namespace ellipsofield
