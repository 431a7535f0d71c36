// Inputs and model settings shared by every benchmark, built before any timing starts.
#pragma once

#include <cstddef>
#include <vector>

#include "block/data_cache.h"
#include "models/gravity_call_constants.h"

namespace ellipsofield::bench {

// Widths timed for the group kernels and the outputs callback: one short signal and one wide
// Monte Carlo batch.
inline constexpr int kNarrowWidth = 1024;
inline constexpr int kWideWidth = 1048576;

// Points as the outputs callback hands them to a method: heights 0 to 20 km in metres, every
// latitude and longitude, in radians and in degrees (as the block's inputs carry them); the same
// points for the same width.
struct Points {
  std::vector<double> h;
  std::vector<double> phi;
  std::vector<double> lambda;
  std::vector<double> latitudeDegrees;
  std::vector<double> longitudeDegrees;
};
Points makePoints(std::size_t width);

// A Metric block with the atmosphere, the fixed rotation rate and the centrifugal terms, and the
// per-call values the outputs callback prepares for it. The method is left for each benchmark.
struct Model {
  Wgs84Constants constants;
  DataCache cache;
  double bigE2;           // E × E
  double gm;           // GM with the atmosphere
  double outputScale;  // Metric
  GravityCallConstants callConstants;
};
// Fills `model`; it keeps a pointer to its own constants, so it is built in place.
void makeModel(Model& model);

}  // namespace ellipsofield::bench
