// Refused memory, through the module as the host loads it: the general-purpose heap refusing
// either of mdlStart's two allocations, with and without a cache already running, and the
// host's allocator refusing each block of the stand-alone record a sizes call builds. The
// program's own malloc, calloc and free stand in front of the heap for the module too.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/block_engine.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"
#include "tests/support/bit_compare.h"
#include "tests/support/block_messages.h"
#include "tests/support/dialog_settings.h"
#include "tests/support/failing_allocator.h"
#include "tests/support/loaded_module.h"
#include "tests/support/stated_value.h"

namespace {

using ellipsofield::testing::bitIdentical;
using ellipsofield::testing::kEquatorialGravity;
using ellipsofield::testing::countHeapCalls;
using ellipsofield::testing::HeapCall;
using ellipsofield::testing::HeapCounts;
using ellipsofield::testing::moduleEntry;
using ellipsofield::testing::parameterArrays;
using ellipsofield::testing::refuseNthHeapCall;
using ellipsofield::testing::Settings;
using ellipsofield::testing::stopCountingHeapCalls;
using standin::ArrayPtr;


// A block the sizes call has prepared, driven by engine calls whose arguments exist before the
// heap is watched, so that the calls counted are the module's own.
class ModuleStart : public ::testing::Test {
 protected:
  ModuleStart() : block_("ellipsofield", "model/gravity", parameterArrays(Settings{})) {}

  void SetUp() override {
    ASSERT_FALSE(standin::BlockEngine(moduleEntry(), block_).sizesCall().has_value());
    block_.connectInput(0, {0.0});
    block_.connectInput(1, {0.0});
    block_.connectOutput(1, -1.0);
  }
  void TearDown() override { call(terminate_); }

  void call(const ArrayPtr& flag) {
    mxArray* left[2] = {nullptr, reinterpret_cast<mxArray*>(block_.record())};
    const mxArray* right[4] = {nullptr, nullptr, nullptr, flag.get()};
    moduleEntry()(-1, left, 4, right);
  }
  // Start with the n-th malloc refused (0: none); what the heap saw.
  HeapCounts startRefusing(std::size_t n) {
    n == 0 ? countHeapCalls(HeapCall::Malloc) : refuseNthHeapCall(HeapCall::Malloc, n);
    call(start_);
    return stopCountingHeapCalls();
  }
  double step() {
    call(outputs_);
    return block_.output().at(0);
  }

  standin::HostSession session_;
  standin::HostBlock block_;
  const ArrayPtr start_ = standin::scalar(117.0);
  const ArrayPtr outputs_ = standin::scalar(104.0);
  const ArrayPtr terminate_ = standin::scalar(107.0);
};

TEST_F(ModuleStart, TakesTwoBlocksFromTheHeapAndTerminateGivesBothBack) {
  const HeapCounts start = startRefusing(0);
  ASSERT_EQ(block_.errorStatus(), nullptr);
  EXPECT_EQ(start.granted, 2u) << "the cache and the constants";
  EXPECT_EQ(start.freed, 0u);
  EXPECT_TRUE(bitIdentical(step(), kEquatorialGravity));

  countHeapCalls(HeapCall::Malloc);
  call(terminate_);
  const HeapCounts terminate = stopCountingHeapCalls();
  EXPECT_EQ(terminate.freed, 2u);
  EXPECT_EQ(block_.record()->userData, nullptr);
}

// Either refusal: the status says so, whatever was taken is given back, the user data stays
// empty, and a later start succeeds.
TEST_F(ModuleStart, RefusedAllocationLeavesNothingBehind) {
  for (const std::size_t refused : {1u, 2u}) {
    SCOPED_TRACE(refused == 1 ? "the cache refused" : "the constants refused");
    block_.clearErrorStatus();
    const HeapCounts counts = startRefusing(refused);
    EXPECT_EQ(counts.refused, 1u);
    EXPECT_EQ(counts.granted, refused - 1);
    EXPECT_EQ(counts.freed, counts.granted);
    EXPECT_STREQ(block_.errorStatus(), ellipsofield::testing::kAllocationMessage);
    EXPECT_EQ(block_.record()->userData, nullptr);

    block_.clearErrorStatus();
    startRefusing(0);
    ASSERT_EQ(block_.errorStatus(), nullptr);
    EXPECT_TRUE(bitIdentical(step(), kEquatorialGravity));
    call(terminate_);
  }
}

// A host may start a running block again. When that start fails, the running cache stays the
// block's, unchanged, and the steps after it compute as before.
TEST_F(ModuleStart, FailedRestartKeepsTheRunningCache) {
  for (const std::size_t refused : {1u, 2u}) {
    SCOPED_TRACE(refused == 1 ? "the cache refused" : "the constants refused");
    block_.clearErrorStatus();
    startRefusing(0);
    ASSERT_EQ(block_.errorStatus(), nullptr);
    void* const running = block_.record()->userData;
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(bitIdentical(step(), kEquatorialGravity));

    const HeapCounts counts = startRefusing(refused);
    EXPECT_EQ(counts.refused, 1u);
    EXPECT_EQ(counts.freed, counts.granted) << "the new cache goes, the running one stays";
    EXPECT_STREQ(block_.errorStatus(), ellipsofield::testing::kAllocationMessage);
    EXPECT_EQ(block_.record()->userData, running);

    block_.clearErrorStatus();
    block_.connectOutput(1, -1.0);
    EXPECT_TRUE(bitIdentical(step(), kEquatorialGravity));
    EXPECT_EQ(block_.errorStatus(), nullptr);

    countHeapCalls(HeapCall::Malloc);
    call(terminate_);
    EXPECT_EQ(stopCountingHeapCalls().freed, 2u);
  }
}

// --- The stand-alone record's host memory ---

// t, x, u, FLAG 0 and the nine Taylor series parameters, no host record: the sizes call asks the
// host's mxCalloc for the record, its parameter list, the input port records and the output
// port record, in that order.
class StandaloneSizesCall : public ::testing::Test {
 protected:
  StandaloneSizesCall() : entry_(moduleEntry()) {  // loaded before the heap is watched
    for (int k = 0; k < 3; ++k) owned_.push_back(standin::emptyArray());
    owned_.push_back(standin::scalar(0.0));
    for (ArrayPtr& p : parameterArrays(Settings{})) owned_.push_back(std::move(p));
    for (const ArrayPtr& a : owned_) right_.push_back(a.get());
  }

  struct Result {
    std::optional<std::string> error;
    std::vector<double> vector;
    HeapCounts counts;
  };
  // The sizes call with the n-th mxCalloc refused (0: none).
  Result callRefusing(std::size_t n) {
    mxArray* left[1] = {nullptr};
    n == 0 ? countHeapCalls(HeapCall::Calloc) : refuseNthHeapCall(HeapCall::Calloc, n);
    Result result;
    result.error = standin::callModule(entry_, 1, left, static_cast<int>(right_.size()),
                                       right_.data());
    result.counts = stopCountingHeapCalls();
    const ArrayPtr vector(left[0]);
    if (const double* values = mxGetPr(vector.get())) result.vector.assign(values, values + 38);
    return result;
  }

  const standin::MexFunction entry_;
  standin::HostSession session_;
  std::vector<ArrayPtr> owned_;
  std::vector<const mxArray*> right_;
};

// 38 zeros but the given entries.
std::vector<double> vectorWith(std::initializer_list<std::pair<int, double>> entries) {
  std::vector<double> v(38, 0.0);
  for (const auto& [k, value] : entries) v[k] = value;
  return v;
}

TEST_F(StandaloneSizesCall, FourBlocksOfHostMemory) {
  const Result result = callRefusing(0);
  ASSERT_FALSE(result.error.has_value()) << *result.error;
  EXPECT_EQ(result.counts.granted, 4u);
  EXPECT_EQ(result.vector, vectorWith({{2, 1.0}, {3, 2.0}, {6, 1.0}, {7, 9.0}, {19, 5200229.0},
                                       {23, 8194.0}, {31, 2050.0}}));
}

// Without the record or its parameter list there is nothing to declare: the call ends through
// mexErrMsgTxt. A refused port record is the host refusing the port count, which ends the
// declaration silently: the vector reports what was declared before it.
TEST_F(StandaloneSizesCall, EachRefusal) {
  struct Case {
    const char* label;
    std::size_t refused;
    const char* error;
    std::vector<double> vector;
  };
  const Case cases[] = {
      {"the record", 1, ellipsofield::testing::kNoStandaloneRecord, {}},
      {"the parameter list", 2, ellipsofield::testing::kNoStandaloneRecord, {}},
      {"the input port records", 3, nullptr,
       vectorWith({{7, 9.0}, {19, 5200229.0}, {23, 8192.0}})},
      {"the output port record", 4, nullptr,
       vectorWith({{3, 2.0}, {7, 9.0}, {19, 5200229.0}, {23, 8192.0}, {31, 2.0}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Result result = callRefusing(c.refused);
    EXPECT_EQ(result.counts.refused, 1u);
    EXPECT_EQ(result.counts.granted, c.refused - 1) << "no mxCalloc after the refused one";
    if (c.error != nullptr) {
      ASSERT_TRUE(result.error.has_value());
      EXPECT_EQ(*result.error, c.error);
    } else {
      EXPECT_FALSE(result.error.has_value()) << *result.error;
    }
    EXPECT_EQ(result.vector, c.vector);
  }
}

}  // namespace
