#include "block/block_data.h"

#include <cstddef>
#include <type_traits>

namespace ellipsofield {

// The host and the tests reach the cache through the user data pointer alone.
static_assert(std::is_standard_layout_v<BlockData> && offsetof(BlockData, cache) == 0);

void prepareCallValues(BlockData& data) {
  const EvaluationConstants formed =
      formEvaluationConstants(gravitySettingsOf(data.cache), *data.cache.constants);
  data.outputScale = formed.outputScale;
  data.heightScale = formed.heightScale;
  data.constants = formed.gravity;
  data.fastPath = &fastPathForThisProcessor();
}

}  // namespace ellipsofield
