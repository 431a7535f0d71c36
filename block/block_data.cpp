#include "block/block_data.h"

#include <cstddef>
#include <type_traits>

namespace ellipsofield {

// The host and the tests reach the cache through the user data pointer alone.
static_assert(std::is_standard_layout_v<BlockData> && offsetof(BlockData, cache) == 0);

void prepareCallValues(BlockData& data) {
  const DataCache& cache = data.cache;
  const Wgs84Constants& constants = *cache.constants;
  constexpr double kFeetPerMetre = 3.280839895013123;
  data.outputScale = cache.units == static_cast<std::int32_t>(UnitSystem::Metric) ? 1.0
                                                                                  : kFeetPerMetre;
  data.heightScale = 1.0 / data.outputScale;
  // E × E and the GM that NO_ATMOS selects, for the ellipsoidal methods.
  const double bigE2 = constants.linearEccentricity * constants.linearEccentricity;
  const double gm = cache.noAtmosphere == 0 ? constants.gm : constants.gmNoAtmosphere;
  data.constants = prepareGravityCallConstants(cache, bigE2, gm, data.outputScale);
  data.fastPath = &fastPathForThisProcessor();
}

}  // namespace ellipsofield
