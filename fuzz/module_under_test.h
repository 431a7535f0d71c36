// The module as the host loads it, and the checks every fuzz target makes on what the module
// hands back to its host.
#pragma once

#include <cstdint>

#include "platform/block_engine.h"

namespace ellipsofield::fuzz {

// ellipsofield.so from the build directory, loaded on first use and kept for the whole
// process, so that its coverage counters stay mapped between inputs.
standin::MexFunction moduleEntry();

// Reports `what` and aborts, which libFuzzer records as a finding, unless `holds`.
void require(bool holds, const char* what);

// An error status is null or one of the block's texts: readable, NUL-terminated, of sane length.
void requireSaneStatus(const BlockInstance* S);

// An engine call as the host's engine makes it (the record in element 1 of the left-hand
// array, `flag` in the fourth right-hand argument), with any double as the flag. Engine calls
// fail only through the error status: one that ends through mexErrMsgTxt is a finding.
void engineCall(BlockInstance* S, double flag);

}  // namespace ellipsofield::fuzz
