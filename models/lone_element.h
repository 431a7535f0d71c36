// One element's gravity, the road of a width-1 step: the Taylor series and the close
// approximation by their per-element functions, called directly rather than through the
// processor's table of group kernels, whose call and set-up would cost more than the element
// itself (docs/performance.md); the exact method by its group kernel one lane wide.
#pragma once

#include "models/ellipsoidal_gravity.h"
#include "models/fast_path.h"
#include "models/gravity_call_constants.h"
#include "models/gravity_settings.h"
#include "models/taylor_series.h"

namespace ellipsofield {

// Gravity times the call's output scale of one element: h (m), phi and lambda (radians; lambda
// is not read by the Taylor series). The method must be one of the table's (findMethod); a
// code that is no method gives NaN. `fastPath` is the processor's table.
inline double loneElementGravity(GravityMethod method, const FastPath& fastPath, double h,
                                 double phi, double lambda, const GravityCallConstants& constants) {
  switch (method) {
    case GravityMethod::TaylorSeries:
      return taylorSeriesGravity(h, phi, constants);
    case GravityMethod::CloseApproximation:
      return closeApproximationGravity(h, phi, lambda, constants);
    case GravityMethod::Exact: {
      // Through the processor's group kernel, one lane wide: the same stages, compiled where the
      // library's calls are, so that a NaN comes out with the sign the library's has.
      double gravity = 0.0;
      fastPath.exact(constants, 1, &h, &phi, &lambda, &gravity, CallOrder::ElementOrder,
                     PerElementHook{});
      return gravity;
    }
  }
  return __builtin_nan("");
}

}  // namespace ellipsofield
