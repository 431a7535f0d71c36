// A lone element goes through the group kernels' stages one lane wide
// (models/ellipsoidal_stages.h), so that each method's sequence of library calls and arithmetic
// is stated once.
#include "models/ellipsoidal_gravity.h"

#include "models/ellipsoidal_stages.h"

namespace ellipsofield {

namespace lanes = ELLIPSOFIELD_INSTRUCTION_SET;

double closeApproximationGravity(double h, double phi, double lambda,
                                 const GravityCallConstants& constants) {
  double gravity = 0.0;
  // The scalar parameters serve as one-element arrays. With n = 1 and one lane, paddedCount gives
  // (1 + 0) & ~0 = 1, so no spare lanes arise, and grouping by magnitude would have nothing to
  // reorder.
  lanes::closeApproximationLanes<double>(constants, 1, &h, &phi, &lambda, &gravity,
                                         CallOrder::ElementOrder, PerElementHook{});
  return gravity;
}

double exactGravity(double h, double phi, double lambda, const GravityCallConstants& constants) {
  double gravity = 0.0;
  lanes::exactLanes<double>(constants, 1, &h, &phi, &lambda, &gravity, CallOrder::ElementOrder,
                            PerElementHook{});
  return gravity;
}

LocalGravity exactGravityVector(double h, double phi, double lambda,
                                const GravityCallConstants& constants) {
  lanes::ComponentColumns columns;
  lanes::TurnColumns turn;
  // Must run before the loads below, which read slot 0 of columns left uninitialized until now.
  // Passing &turn makes the stages compute ψ and δ too; with null, loadTurn would read unset
  // values.
  lanes::evaluateComponents<double>(constants, 1, &h, &phi, &lambda, CallOrder::ElementOrder,
                                    PerElementHook{}, columns, &turn);
  const lanes::NorthDown<double> vector = lanes::exactNorthDown<double>(
      lanes::loadGeometry<double>(columns, 0), lanes::loadComponents<double>(columns, 0),
      columns.sinBeta[0], columns.cosBeta[0], lanes::loadTurn<double>(turn, 0));
  // exactNorthDown receives no call constants, so the output scale is applied here, to both
  // components alike.
  return {vector.north * constants.outputScale, vector.down * constants.outputScale};
}

}  // namespace ellipsofield
