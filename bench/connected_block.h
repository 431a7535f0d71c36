// A started block on a stand-in host record with its ports connected, as the outputs
// benchmarks time it.
#pragma once

#include <memory>

#include "host/block_record.h"
#include "block/data_cache.h"
#include "platform/host_block.h"

namespace ellipsofield::bench {

inline constexpr double kActionNone = 1;
inline constexpr double kActionWarning = 2;

// A started Metric block (atmosphere, fixed rotation rate, centrifugal terms) with its ports
// connected to `width` points; its DataCache is released with it.
class ConnectedBlock {
 public:
  ConnectedBlock(GravityMethod method, double action, int width);
  ~ConnectedBlock();
  ConnectedBlock(const ConnectedBlock&) = delete;
  ConnectedBlock& operator=(const ConnectedBlock&) = delete;

  BlockInstance* record() { return block_->record(); }

 private:
  std::unique_ptr<standin::HostBlock> block_;
};

}  // namespace ellipsofield::bench
