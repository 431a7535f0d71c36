/*
 * Routes a host call by the sign of leftCount alone and passes the arrays on untouched; zero
 * counts as a sizes call.
 */
#include "host/mex_function.h"

#include "host/engine_dispatch.h"
#include "host/sizes_call.h"

extern "C" ELLIPSOFIELD_EXPORT void mexFunction(int leftCount, mxArray* leftArgs[], int rightCount,
                                                const mxArray* rightArgs[]) {
  if (leftCount < 0) {
    ellipsofield::engineCall(leftArgs, rightCount, rightArgs);
  } else {
    ellipsofield::sizesCall(leftCount, leftArgs, rightCount, rightArgs);
  }
}
