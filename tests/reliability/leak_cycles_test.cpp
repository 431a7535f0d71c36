// Start and terminate as often as a long session of the host would, with and without failing
// allocations in start, in-process and through the loaded module; and the sizes calls that end
// through mexErrMsgTxt. Nothing may stay allocated: the counting heap says so in every build,
// LeakSanitizer in the sanitizer build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "block/life_cycle.h"
#include "host/block_record.h"
#include "platform/block_engine.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"
#include "tests/support/block_messages.h"
#include "tests/reliability/leak_check.h"
#include "tests/support/loaded_module.h"

namespace {

using ellipsofield::CacheAllocator;
using ellipsofield::reliability::leaksFound;

constexpr int kCycles = 100000;
constexpr int kModuleLives = 2000;
constexpr int kFailingCallRepeats = 1000;
using ellipsofield::testing::kAllocationMessage;

std::vector<standin::ArrayPtr> dialog(double model, double action) {
  std::vector<standin::ArrayPtr> parameters;
  for (double value : {model, 1.0, 0.0, 1.0, 2.0, 29.0, 2004.0, 0.0, action}) {
    parameters.push_back(standin::scalar(value));
  }
  return parameters;
}

// The general-purpose heap, counted; allocation number `failAt` of every cycle (1-based,
// 0 for none) is refused.
struct CountingHeap {
  int failAt = 0;
  int callsThisCycle = 0;
  long allocations = 0;
  long releases = 0;

  static void* allocate(void* context, std::size_t bytes) {
    auto& heap = *static_cast<CountingHeap*>(context);
    if (++heap.callsThisCycle == heap.failAt) return nullptr;
    ++heap.allocations;
    return std::malloc(bytes);
  }
  static void release(void* context, void* memory) {
    if (memory == nullptr) return;
    ++static_cast<CountingHeap*>(context)->releases;
    std::free(memory);
  }
  CacheAllocator allocator() { return {&allocate, &release, this}; }
};

struct CycleCase {
  const char* label;
  int failAt;
  long allocationsPerCycle;
};

const CycleCase kCycleCases[] = {
    {"both allocations succeed", 0, 2},
    {"the cache allocation fails", 1, 0},
    {"the constants allocation fails", 2, 1},
};

TEST(StartTerminateCycles, HeapBalancesWithAndWithoutFailingAllocations) {
  for (const CycleCase& c : kCycleCases) {
    SCOPED_TRACE(c.label);
    standin::HostBlock block("ellipsofield", std::nullopt, dialog(3.0, 2.0));
    BlockInstance* S = block.record();
    CountingHeap heap;
    heap.failAt = c.failAt;
    int wrongStarts = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
      heap.callsThisCycle = 0;
      ellipsofield::startBlock(S, heap.allocator());
      const bool started = S->userData != nullptr;
      const bool reported = S->errorStatus != nullptr &&
                            std::string(S->errorStatus) == kAllocationMessage;
      if (started == (c.failAt != 0) || reported != (c.failAt != 0)) ++wrongStarts;
      block.clearErrorStatus();
      ellipsofield::releaseBlockData(S, heap.allocator());
    }
    EXPECT_EQ(wrongStarts, 0);
    EXPECT_EQ(heap.allocations, c.allocationsPerCycle * kCycles);
    EXPECT_EQ(heap.releases, heap.allocations);
    EXPECT_EQ(S->userData, nullptr);
    EXPECT_FALSE(leaksFound());
  }
}

TEST(StartTerminateCycles, GeneralHeapLeavesNothingBehind) {
  standin::HostBlock block("ellipsofield", std::nullopt, dialog(1.0, 3.0));
  BlockInstance* S = block.record();
  int wrongStarts = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    ellipsofield::mdlStart(S);
    if (S->userData == nullptr || S->errorStatus != nullptr) ++wrongStarts;
    ellipsofield::mdlReleaseData(S);
  }
  EXPECT_EQ(wrongStarts, 0);
  EXPECT_EQ(S->userData, nullptr);
  EXPECT_FALSE(leaksFound());
}

// A host may start a block again without terminating it first; the cache of the first start
// must not be lost.
TEST(StartTerminateCycles, StartAgainWithoutTerminateKeepsOneCache) {
  standin::HostBlock block("ellipsofield", std::nullopt, dialog(2.0, 2.0));
  BlockInstance* S = block.record();
  CountingHeap heap;
  for (int start = 0; start < 3; ++start) ellipsofield::startBlock(S, heap.allocator());
  EXPECT_EQ(heap.allocations - heap.releases, 2) << "only the last start's cache and constants";
  ellipsofield::releaseBlockData(S, heap.allocator());
  EXPECT_EQ(heap.releases, heap.allocations);
  EXPECT_FALSE(leaksFound());
}

using ellipsofield::testing::moduleEntry;

// Whole lives with warnings (their texts are allocated and freed within each warning) and
// errors, for every method, each in its own host session.
TEST(LoadedModuleLives, WholeLivesLeaveNothingBehind) {
  const std::vector<standin::StepSignals> steps = {
      {{-1.0, 30000.0}, {100.0, 45.0}, {200.0, 30.0}},
      {{5.0, 25000.0}, {-271.0, 10.0}, {-540.0, 1000.0}},
  };
  int wrongLives = 0;
  for (int life = 0; life < kModuleLives; ++life) {
    const double model = 1.0 + life % 3;
    const double action = 2.0 + (life / 3) % 2;  // warnings, then errors
    standin::HostSession session;
    standin::HostBlock block("ellipsofield", std::string("model/gravity"), dialog(model, action));
    standin::BlockEngine engine(moduleEntry(), block);
    const standin::RunReport report = engine.run(steps);
    const bool expectedFailure = action == 3.0;
    if (report.failed != expectedFailure || block.record()->userData != nullptr) ++wrongLives;
  }
  EXPECT_EQ(wrongLives, 0);
  EXPECT_FALSE(leaksFound());
}

TEST(LoadedModuleLives, StartAgainWithoutTerminateLeavesNothingBehind) {
  standin::HostSession session;
  standin::HostBlock block("ellipsofield", std::nullopt, dialog(3.0, 1.0));
  standin::BlockEngine engine(moduleEntry(), block);
  ASSERT_FALSE(engine.sizesCall());
  for (int start = 0; start < 3; ++start) engine.engineCall(standin::kStartFlag);
  engine.engineCall(standin::kTerminateFlag);
  EXPECT_EQ(block.record()->userData, nullptr);
  EXPECT_FALSE(leaksFound());
}

struct FailingSizesCall {
  const char* label;
  int leftCount;
  int rightCount;
  double flag;
  const char* recordName;  // a host record with this name as the second argument, or none
};

const FailingSizesCall kFailingSizesCalls[] = {
    {"three right-hand arguments", 1, 3, 0.0, nullptr},
    {"two left-hand results", 2, 4, 0.0, nullptr},
    {"FLAG not whole", 1, 4, 0.5, nullptr},
    {"FLAG 3", 1, 4, 3.0, nullptr},
    {"a record of another name", 1, 4, 0.0, "gravity"},
};

// Every message of a sizes call unwinds the module's frames through mexErrMsgTxt: whatever
// the call took before must be given back, and no host memory is taken for a call that fails.
TEST(LoadedModuleLives, SizesCallsEndingInMexErrMsgTxtLeaveNothingBehind) {
  for (const FailingSizesCall& c : kFailingSizesCalls) {
    SCOPED_TRACE(c.label);
    standin::HostSession session;
    std::optional<standin::HostBlock> block;
    if (c.recordName) block.emplace(c.recordName, std::nullopt, dialog(1.0, 2.0));
    int unfailed = 0;
    for (int repeat = 0; repeat < kFailingCallRepeats; ++repeat) {
      std::vector<standin::ArrayPtr> arguments;
      arguments.push_back(standin::scalar(0.0));
      if (block) {
        const auto address = reinterpret_cast<std::uintptr_t>(block->record());
        arguments.push_back(standin::doubleArray(
            2, 1, {static_cast<double>(address), static_cast<double>(BLOCK_RECORD_STAMP)}));
      } else {
        arguments.push_back(standin::emptyArray());
      }
      arguments.push_back(standin::emptyArray());
      arguments.push_back(standin::scalar(c.flag));
      std::vector<const mxArray*> rightArgs;
      for (const auto& argument : arguments) rightArgs.push_back(argument.get());
      mxArray* leftArgs[2] = {nullptr, nullptr};
      const auto failure =
          standin::callModule(moduleEntry(), c.leftCount, leftArgs, c.rightCount, rightArgs.data());
      if (!failure) ++unfailed;
      standin::ArrayPtr vector(leftArgs[0]);
    }
    EXPECT_EQ(unfailed, 0);
    EXPECT_EQ(session.hostMemoryBlocks(), 0u);
    EXPECT_FALSE(leaksFound());
  }
}

}  // namespace
