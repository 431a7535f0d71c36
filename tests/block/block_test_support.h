// Blocks for the block's tests: a stand-in host record with nine dialog parameters, and one that
// has been through mdlStart.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "block/dialog_parameters.h"
#include "block/life_cycle.h"
#include "block/data_cache.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"
#include "tests/support/bit_compare.h"
#include "tests/support/dialog_settings.h"

namespace blocktest {

using ellipsofield::testing::parameterArrays;
using ellipsofield::testing::Settings;

inline constexpr const char* kBlockPath = "orbit/Gravity";

// Runs none of the block's own functions. Passing nullopt as the path makes a block that has none.
inline std::unique_ptr<standin::HostBlock> makeBlock(
    const Settings& settings, std::optional<std::string> path = std::string(kBlockPath)) {
  return std::make_unique<standin::HostBlock>("ellipsofield", std::move(path),
                                              parameterArrays(settings));
}

// A block after mdlStart; its DataCache is released with the block.
class StartedBlock {
 public:
  explicit StartedBlock(const Settings& settings,
                        std::optional<std::string> path = std::string(kBlockPath))
      : block_(makeBlock(settings, std::move(path))) {
    ellipsofield::mdlStart(record());
  }
  // This body runs before block_ is destroyed, so the record still exists when its data is
  // released.
  ~StartedBlock() { ellipsofield::mdlReleaseData(record()); }
  // A copy would release the same data a second time.
  StartedBlock(const StartedBlock&) = delete;
  StartedBlock& operator=(const StartedBlock&) = delete;

  standin::HostBlock& host() { return *block_; }
  BlockInstance* record() { return block_->record(); }
  // Only for a block whose userData holds a DataCache, as the cast checks neither type nor null.
  ellipsofield::DataCache& cache() {
    return *static_cast<ellipsofield::DataCache*>(record()->userData);
  }
  // Changes the parameter under a running block: neither mdlStart nor the parameter check runs
  // again.
  void setAction(double action) {
    block_->setParameter(ellipsofield::ACTION, standin::scalar(action));
  }

 private:
  std::unique_ptr<standin::HostBlock> block_;
};

using ellipsofield::testing::bitsOf;

// Fits only blocks made with the default path: "x" becomes "block 'orbit/Gravity': x".
inline std::string withPath(const char* message) {
  return std::string("block '") + kBlockPath + "': " + message;
}

}  // namespace blocktest
