// The record a sizes call builds when the caller brings none, as at the host's command line.
#pragma once

#include <cstdint>

#include "host/block_record.h"

namespace ellipsofield {

// A zeroed record from the host's allocator, named `ellipsofield` (model and block path), whose
// parameters are rightArgs[4] onwards (the caller's arrays, not copies) and whose port-count
// operations are standaloneInputPortCount and standaloneOutputPortCount. It keeps no parameter
// attribute words. The module never frees any of it. Null when the host refuses the memory.
BlockInstance* makeStandaloneInstance(int rightCount, const mxArray* rightArgs[]);

// n < 0: false, nothing changes. Otherwise n zeroed port records from the host's allocator, n
// in sizes entry 3 (inputs) or 2 (outputs), bit 1 of the flags word set, and true. False, with
// nothing changed, when the host refuses the memory.
int standaloneInputPortCount(BlockInstance* S, std::int32_t n);
int standaloneOutputPortCount(BlockInstance* S, std::int32_t n);

}  // namespace ellipsofield
