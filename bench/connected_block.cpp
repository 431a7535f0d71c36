/*
 * Builds the host record from the parameters, starts the block on it, then connects the ports;
 * destruction releases what the start set up.
 */
#include "bench/connected_block.h"

#include <vector>

#include "bench/bench_inputs.h"
#include "block/life_cycle.h"
#include "models/method_table.h"
#include "platform/host_arrays.h"

namespace ellipsofield::bench {

ConnectedBlock::ConnectedBlock(GravityMethod method, double action, int width) {
  std::vector<standin::ArrayPtr> parameters;
  const double model = static_cast<double>(static_cast<std::int32_t>(method));
  // Order matters: the first eight values follow DataCache's fields from method to noCentrifugal,
  // so 1, 1, 2000 is the date, unused while precessing is 0; ACTION comes last.
  for (double value : {model, 1.0, 0.0, 0.0, 1.0, 1.0, 2000.0, 0.0, action}) {
    parameters.push_back(standin::scalar(value));
  }
  block_ = std::make_unique<standin::HostBlock>("ellipsofield", "bench/Gravity",
                                                std::move(parameters));
  mdlStart(block_->record());
  const Points points = makePoints(static_cast<std::size_t>(width));
  block_->connectInput(0, points.h);  // Metric: the heights are in metres already
  block_->connectInput(1, points.latitudeDegrees);
  if (readsLongitude(method)) block_->connectInput(2, points.longitudeDegrees);
  block_->connectOutput(width);
}

// The body runs before block_ is destroyed, so the record is still alive here.
ConnectedBlock::~ConnectedBlock() { mdlReleaseData(block_->record()); }

}  // namespace ellipsofield::bench
