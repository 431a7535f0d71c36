// The module's one entry point: the host enters every call through mexFunction.
#pragma once

#include "host/block_record.h"

// The module is built with hidden visibility; this keeps the entry point in its dynamic symbol
// table, and the version script keeps everything else out.
#define ELLIPSOFIELD_EXPORT __attribute__((visibility("default")))

// leftCount < 0: an engine call, the record's address in leftArgs[1], the flag in the first
// element of rightArgs[3]. leftCount >= 0: a sizes call, whose 38×1 vector lands in
// leftArgs[0]; it ends through mexErrMsgTxt at its first failed check.
extern "C" ELLIPSOFIELD_EXPORT void mexFunction(int leftCount, mxArray* leftArgs[], int rightCount,
                                                const mxArray* rightArgs[]);
