// A module built only to be rejected: besides a host call and a C library call it calls a
// function that no host offers. The undefined-symbol check must name that function, and only it.
#include <cstdio>

#include "host/host_interface.h"

extern "C" void ellipsofieldNoHostOffersThis(double value);

extern "C" __attribute__((visibility("default"))) void mexFunction(int, mxArray*[], int rightCount,
                                                                   const mxArray* rightArgs[]) {
  if (rightCount < 1) return;
  const double value = mxGetScalar(rightArgs[0]);
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  mexWarnMsgTxt(text);
  ellipsofieldNoHostOffersThis(value);
}
