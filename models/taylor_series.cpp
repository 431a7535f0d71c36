#include "models/taylor_series.h"

#include <cmath>

#include "models/gravity_formulas.h"

namespace ellipsofield {

using ELLIPSOFIELD_INSTRUCTION_SET::Single;

double taylorSeriesGravity(double h, double phi, const GravityCallConstants& constants) {
  using ELLIPSOFIELD_INSTRUCTION_SET::TaylorSeriesLanes;
  return taylorSeries(TaylorSeriesLanes<Single>(constants), Single{h}, Single{std::sin(phi)}).v;
}

}  // namespace ellipsofield
