// The callbacks a sizes call installs for the two features the block does not have. The host
// may call them through their slots; each only sets the error status.
#pragma once

#include "host/block_record.h"

namespace ellipsofield {

// mdlZeroCrossings slot: the block has no nonsampled zero crossings.
void mdlNoZeroCrossings(BlockInstance* S);
// mdlGetTimeOfNextVarHit slot: the block has no variable sample time.
void mdlNoVariableSampleTime(BlockInstance* S);

}  // namespace ellipsofield
