/*
 * Computes one element's gravity by taking the latitude's sine and running the shared lane formula
 * with a plain double as lane.
 */
#include "models/taylor_series.h"

#include <cmath>

#include "models/gravity_formulas.h"

namespace ellipsofield {

double taylorSeriesGravity(double h, double phi, const GravityCallConstants& constants) {
  namespace lanes = ELLIPSOFIELD_INSTRUCTION_SET;
  return lanes::taylorSeries<double>(lanes::TaylorSeriesLanes<double>(constants), h, std::sin(phi));
}

}  // namespace ellipsofield
