// One element's gravity by its method's per-element function: the road of a width-1 step,
// where the group kernels' set-up would cost more than the element itself (docs/performance.md).
#pragma once

#include "models/ellipsoidal_gravity.h"
#include "models/gravity_call_constants.h"
#include "models/gravity_settings.h"
#include "models/taylor_series.h"

namespace ellipsofield {

// Gravity times the call's output scale of one element: h (m), phi and lambda (radians; lambda
// is not read by the Taylor series). The method must be one of the table's (findMethod); a
// code that is no method gives NaN.
inline double loneElementGravity(GravityMethod method, double h, double phi, double lambda,
                                 const GravityCallConstants& constants) {
  switch (method) {
    case GravityMethod::TaylorSeries:
      return taylorSeriesGravity(h, phi, constants);
    case GravityMethod::CloseApproximation:
      return closeApproximationGravity(h, phi, lambda, constants);
    case GravityMethod::Exact:
      return exactGravity(h, phi, lambda, constants);
  }
  return __builtin_nan("");
}

}  // namespace ellipsofield
