// Sizes calls: the caller asks for the block's 38 declared sizes, and a host that brings its
// own record also has the block's callbacks installed in it.
#pragma once

#include "host/block_record.h"

namespace ellipsofield {

// The record the second right-hand argument carries: a 2-row double array holding the record's
// address and the stamp 5200229. Null when the argument is no host record, including an
// address that is not a whole number in [1, 2^64).
BlockInstance* hostRecord(const mxArray* argument);

// Checks the arguments, takes the host's record or builds a stand-alone one, declares the
// sizes and leaves the 38×1 sizes vector in leftArgs[0]. Ends through mexErrMsgTxt at the
// first failed check, before any change to a host record; a null rightArgs fails as fewer than
// four right-hand arguments, a null leftArgs as too many left-hand results.
void sizesCall(int leftCount, mxArray* leftArgs[], int rightCount, const mxArray* rightArgs[]);

}  // namespace ellipsofield
