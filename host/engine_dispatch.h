// Engine calls: the host's simulation engine names one callback of an existing record by a flag.
#pragma once

#include <cstdint>

#include "host/block_record.h"

namespace ellipsofield {

// The block's own callbacks, which the dispatcher calls directly rather than through a slot.
struct DirectCallbacks {
  BlockCallback declareSampleTimes;     // flag 101
  BlockOutputsCallback computeOutputs;  // flag 104
  BlockCallback releaseData;            // flag 107
  BlockCallback start;                  // flag 117, while the record's mdlStart slot is filled
};

// mdlDeclareSampleTimes, mdlComputeOutputs, mdlReleaseData and mdlStart of the block.
extern const DirectCallbacks kBlockCallbacks;

// Runs the row of `flag` on S: a direct callback, a slot of the record (or the row's message
// when the slot is empty or the flags word rules the row out), or the invalid-flag message for
// a flag of no row. Reports only through S's error status.
void dispatchEngineCall(BlockInstance* S, std::int32_t flag, const DirectCallbacks& direct);

// An engine call as mexFunction receives it. The record is the address in leftArgs[1]; with no
// left-hand array or a null address there is nothing to report to, and the call returns.
void engineCall(mxArray* leftArgs[], int rightCount, const mxArray* rightArgs[]);

}  // namespace ellipsofield
