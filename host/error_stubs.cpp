/*
 * Both callbacks fail by pointing the record's error status at a string literal, whose static
 * storage lets the host read it after they return.
 */
#include "host/error_stubs.h"

#include "host/host_interface.h"

namespace ellipsofield {

void mdlNoZeroCrossings(BlockInstance* S) {
  setErrorStatus(S,
                 "To have nonsampled zero crossings, you must define MDL_ZERO_CROSSINGS and have a "
                 "mdlZeroCrossings routine");
}

void mdlNoVariableSampleTime(BlockInstance* S) {
  setErrorStatus(S,
                 "To have a variable sample time, you must define MDL_GET_TIME_OF_NEXT_VAR_HIT and "
                 "add a mdlGetTimeOfNextVarHit routine");
}

}  // namespace ellipsofield
