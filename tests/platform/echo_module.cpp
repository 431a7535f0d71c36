// A module for the loader tests: it doubles its first argument into leftArgs[0], warns once,
// and ends the call through mexErrMsgTxt when the argument is negative.
#include "host/host_interface.h"

extern "C" __attribute__((visibility("default"))) void mexFunction(int, mxArray* leftArgs[],
                                                                   int rightCount,
                                                                   const mxArray* rightArgs[]) {
  const double value = rightCount > 0 ? mxGetScalar(rightArgs[0]) : 0.0;
  mexWarnMsgTxt("echo called");
  if (value < 0.0) mexErrMsgTxt("negative argument");
  leftArgs[0] = mxCreateDoubleMatrix(1, 1, 0);
  *mxGetPr(leftArgs[0]) = 2.0 * value;
}
