// A Taylor-series block of the loaded module, sized and started by the host, whose one element
// lies on the equator at height 0: an engine call with a given FLAG array either computes
// kEquatorialGravity into the output or leaves it unwritten.
#pragma once

#include <gtest/gtest.h>

#include "platform/block_engine.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"
#include "tests/support/dialog_settings.h"
#include "tests/support/loaded_module.h"

namespace ellipsofield::testing {

// What the output holds until the block writes it.
inline constexpr double kUnwrittenOutput = -1.0;

class EquatorBlock {
 public:
  EquatorBlock()
      : block_("ellipsofield", "model/gravity", parameterArrays({})),
        engine_(moduleEntry(), block_) {
    EXPECT_FALSE(engine_.sizesCall().has_value());
    engine_.engineCall(standin::kStartFlag);
    EXPECT_EQ(block_.errorStatus(), nullptr);
    block_.connectInput(0, {0.0});
    block_.connectInput(1, {0.0});
    block_.connectOutput(1, kUnwrittenOutput);
  }
  ~EquatorBlock() { engine_.engineCall(standin::kTerminateFlag); }
  EquatorBlock(const EquatorBlock&) = delete;
  EquatorBlock& operator=(const EquatorBlock&) = delete;

  // An engine call with `flag` as the fourth right-hand argument, the others null.
  void engineCall(const mxArray* flag) {
    mxArray* left[2] = {nullptr, reinterpret_cast<mxArray*>(record())};
    const mxArray* right[4] = {nullptr, nullptr, nullptr, flag};
    moduleEntry()(-1, left, 4, right);
  }

  BlockInstance* record() { return block_.record(); }
  const char* errorStatus() const { return block_.errorStatus(); }
  double output() const { return block_.output().at(0); }

 private:
  standin::HostSession session_;  // declared first: it outlives the block's host memory
  standin::HostBlock block_;
  standin::BlockEngine engine_;
};

}  // namespace ellipsofield::testing
