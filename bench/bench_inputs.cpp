/*
 * Draws repeatable points from a generator seeded afresh on each call, and fills a model whose
 * per-call constants are derived last, from the settings made before them.
 */
#include "bench/bench_inputs.h"

#include <random>

#include "models/wgs84_constants.h"
#include "tests/support/cache_gravity.h"

namespace ellipsofield::bench {

Points makePoints(std::size_t width) {
  constexpr double kDegree = 0.017453292519943295;
  std::mt19937_64 rng(20240601);
  std::uniform_real_distribution<double> height(0.0, 20000.0);
  std::uniform_real_distribution<double> latitude(-90.0, 90.0);
  std::uniform_real_distribution<double> longitude(-180.0, 180.0);
  Points points;
  for (std::size_t i = 0; i < width; ++i) {
    // The order of the draws (latitude, height, longitude) decides which numbers a point gets.
    // Points are drawn whole, one after another, so a width of 1 gives the first point of a width
    // of 1024.
    const double latitudeDegrees = latitude(rng);
    points.h.push_back(height(rng));
    const double longitudeDegrees = longitude(rng);
    points.phi.push_back(latitudeDegrees * kDegree);
    points.lambda.push_back(longitudeDegrees * kDegree);
    points.latitudeDegrees.push_back(latitudeDegrees);
    points.longitudeDegrees.push_back(longitudeDegrees);
  }
  return points;
}

void makeModel(Model& model) {
  // The constants must be filled first: bigE2 and gm below are read from them.
  fillWgs84Constants(model.constants);
  model.cache = DataCache{};
  model.cache.units = static_cast<std::int32_t>(UnitSystem::Metric);
  model.cache.month = 1;
  model.cache.day = 1.0;
  model.cache.year = 2000.0;
  model.cache.constants = &model.constants;
  model.bigE2 = model.constants.linearEccentricity * model.constants.linearEccentricity;
  model.gm = model.constants.gm;
  model.outputScale = 1.0;
  model.callConstants =
      prepareGravityCallConstants(model.cache, model.bigE2, model.gm, model.outputScale);
}

}  // namespace ellipsofield::bench
