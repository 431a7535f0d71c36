// The record a sizes call builds without the host: its contents, where its memory comes from,
// and its two port-count operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/host_interface.h"
#include "host/standalone_instance.h"
#include "platform/host_arrays.h"

namespace {

using standin::ArrayPtr;

// t, x, u, FLAG and `parameterCount` parameters, each a distinct array.
class RightArguments {
 public:
  // The loop makes 4 + parameterCount scalars whose values equal their positions. With 9
  // parameters that is 13 arrays, 0 to 12, and the parameters sit at indexes 4 to 12.
  explicit RightArguments(int parameterCount) {
    for (int k = 0; k < 4 + parameterCount; ++k) owned_.push_back(standin::scalar(k));
    for (const ArrayPtr& a : owned_) list_.push_back(a.get());
  }
  int count() const { return static_cast<int>(list_.size()); }
  const mxArray** data() { return list_.data(); }

 private:
  // Keeps the arrays alive for as long as list_ points at them, so a RightArguments must outlive
  // each use of the pointers from data().
  std::vector<ArrayPtr> owned_;
  std::vector<const mxArray*> list_;
};

class StandaloneInstance : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the block counts below start afresh in each
  // one.
  standin::HostSession session_;
};

TEST_F(StandaloneInstance, HoldsTheCallersParametersInHostMemory) {
  RightArguments right(9);
  BlockInstance* S = ellipsofield::makeStandaloneInstance(right.count(), right.data());
  ASSERT_NE(S, nullptr);
  EXPECT_STREQ(S->modelName, "ellipsofield");
  EXPECT_STREQ(S->blockPath, "ellipsofield");
  ASSERT_EQ(S->paramCount, 9);
  ASSERT_NE(S->params, nullptr);
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    // Compares addresses, not values: entry k must be the pointer passed at 4 + k, so params[0] is
    // argument 4 and params[8] is argument 12.
    EXPECT_EQ(S->params[k], right.data()[4 + k]) << "the caller's array itself, not a copy";
  }
  EXPECT_EQ(ellipsofield::paramAttributes(S, 0), nullptr);
  EXPECT_EQ(S->errorStatus, nullptr);
  EXPECT_EQ(S->userData, nullptr);
  EXPECT_EQ(S->inputPorts, nullptr);
  EXPECT_EQ(S->outputPorts, nullptr);
  EXPECT_EQ(S->methods.mdlStart, nullptr);
  for (int k = 0; k < BLOCK_SIZES_COUNT; ++k) EXPECT_EQ(S->sizes[k], 0) << "entry " << k;
  EXPECT_EQ(S->setInputPortCount, ellipsofield::standaloneInputPortCount);
  EXPECT_EQ(S->setOutputPortCount, ellipsofield::standaloneOutputPortCount);
  // The record and its parameter list, both from mxCalloc and left to the host.
  EXPECT_EQ(session_.hostMemoryBlocks(), 2u);
}

TEST_F(StandaloneInstance, NoParametersWithoutArgumentsBeyondTheFourth) {
  RightArguments right(0);
  BlockInstance* S = ellipsofield::makeStandaloneInstance(right.count(), right.data());
  ASSERT_NE(S, nullptr);
  EXPECT_EQ(S->paramCount, 0);
  EXPECT_EQ(S->params, nullptr);
  // With no parameter list, asking for index 0 must give null rather than read through the null
  // params.
  EXPECT_EQ(ellipsofield::param(S, 0), nullptr);
  // Only the record itself is allocated; an empty parameter list takes no block.
  EXPECT_EQ(session_.hostMemoryBlocks(), 1u);
}

TEST_F(StandaloneInstance, PortCountOperations) {
  struct Case {
    const char* label;
    bool inputs;
    std::int32_t n;
    bool declared;
  };
  static const Case kCases[] = {
      {"3 inputs", true, 3, true},     {"2 inputs", true, 2, true},
      {"no input", true, 0, true},     {"-1 inputs", true, -1, false},
      {"1 output", false, 1, true},    {"no output", false, 0, true},
      {"-5 outputs", false, -5, false},
  };
  // The cases share one session and each adds a record, so block counts are compared with
  // blocksBefore and not with fixed totals.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    RightArguments right(0);
    BlockInstance* S = ellipsofield::makeStandaloneInstance(right.count(), right.data());
    ASSERT_NE(S, nullptr);
    // Bits the operation must keep, and counts it must replace only when it declares.
    S->sizes[BLOCK_SIZE_FLAGS] = 0x801;
    // No case asks for 7 ports, so a 7 left afterwards shows that the entry was not written.
    S->sizes[BLOCK_SIZE_INPUT_PORTS] = 7;
    S->sizes[BLOCK_SIZE_OUTPUT_PORTS] = 7;
    const std::size_t blocksBefore = session_.hostMemoryBlocks();

    const bool result = c.inputs ? ellipsofield::setInputPortCount(S, c.n)
                                 : ellipsofield::setOutputPortCount(S, c.n);

    EXPECT_EQ(result, c.declared);
    const std::int32_t entry = c.inputs ? BLOCK_SIZE_INPUT_PORTS : BLOCK_SIZE_OUTPUT_PORTS;
    const std::int32_t other = c.inputs ? BLOCK_SIZE_OUTPUT_PORTS : BLOCK_SIZE_INPUT_PORTS;
    EXPECT_EQ(S->sizes[other], 7);
    // A negative count must leave everything as it was: flags, both counts, port lists and host
    // memory.
    if (!c.declared) {
      EXPECT_EQ(S->sizes[BLOCK_SIZE_FLAGS], 0x801);
      EXPECT_EQ(S->sizes[entry], 7);
      EXPECT_EQ(S->inputPorts, nullptr);
      EXPECT_EQ(S->outputPorts, nullptr);
      EXPECT_EQ(session_.hostMemoryBlocks(), blocksBefore);
      continue;
    }
    // Declaring sets bit 0x2 and keeps the others: 0x801 | 0x2 = 0x803. This holds for a count of
    // 0 too.
    EXPECT_EQ(S->sizes[BLOCK_SIZE_FLAGS], 0x803);
    EXPECT_EQ(S->sizes[entry], c.n);
    // All ports of one call share a single block, so 3 inputs add one block, while 0 ports count
    // as declared but add none.
    EXPECT_EQ(session_.hostMemoryBlocks(), blocksBefore + (c.n > 0 ? 1u : 0u));
    for (std::int32_t k = 0; k < c.n; ++k) {
      SCOPED_TRACE(k);
      if (c.inputs) {
        const BlockInputPort* port = ellipsofield::inputPort(S, k);
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->width, 0);
        EXPECT_EQ(port->attributes, 0u);
        EXPECT_EQ(port->elements, nullptr);
      } else {
        const BlockOutputPort* port = ellipsofield::outputPort(S, k);
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->width, 0);
        EXPECT_EQ(port->signal, nullptr);
      }
    }
    // The record's own port count must agree with the sizes entry checked above.
    EXPECT_EQ(c.inputs ? S->inputPortCount : S->outputPortCount, c.n);
  }
}

}  // namespace
