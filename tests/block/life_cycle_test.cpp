/*
 * Drives the block's declaration, sample-time, start and release calls on host blocks built from a
 * Settings, then reads back the record they changed. The declaration tests put known values into
 * the record, snapshot its sizes words, make the call and compare, so a write the block should not
 * make shows up as well as a missing one. The fixture tests can also slip wrapped port-count
 * operations into the record, to refuse ports or to keep the host's writes out of the result. The
 * start and release tests follow the data cache through the record's userData pointer, with a
 * counting heap where the order or failure of allocations matters.
 */
#include "block/life_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "block_test_support.h"
#include "block/data_cache.h"
#include "models/wgs84_constants.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"
#include "tests/support/block_messages.h"

namespace {

using blocktest::Settings;
using ellipsofield::DataCache;
using ellipsofield::mdlDeclareSizes;

using ellipsofield::testing::kAllocationMessage;
using ellipsofield::testing::kParameterCountMessage;
using ellipsofield::testing::kParameterMessages;

using SizesWords = std::array<std::int32_t, BLOCK_SIZES_COUNT>;

// Returns a copy, so a snapshot taken before a call keeps its values while the block writes to the
// record, and two snapshots can be compared whole with one EXPECT_EQ.
SizesWords sizesOf(const BlockInstance* S) {
  SizesWords words;
  std::copy(S->sizes, S->sizes + BLOCK_SIZES_COUNT, words.begin());
  return words;
}

// Fills every size word the block might write with a value it never writes, so an untouched
// word shows.
void markSizes(BlockInstance* S) {
  for (int entry = 0; entry < BLOCK_SIZES_COUNT; ++entry) {
    // The stamp is left alone because the block does not write it: the sizes call around
    // mdlDeclareSizes does.
    if (entry != BLOCK_SIZE_STAMP) S->sizes[entry] = 77;
  }
}

// Expects a declaration that stopped after the expected count: nothing else written.
void expectOnlyExpectedCountDeclared(standin::HostBlock& block, const SizesWords& before) {
  BlockInstance* S = block.record();
  SizesWords after = sizesOf(S);
  // Checks the one word that may change, then puts its earlier value back into the copy. The
  // comparison of whole arrays that follows then covers all the other words at once, without a
  // list of them.
  EXPECT_EQ(after[BLOCK_SIZE_EXPECTED_PARAMS], 9);
  after[BLOCK_SIZE_EXPECTED_PARAMS] = before[BLOCK_SIZE_EXPECTED_PARAMS];
  EXPECT_EQ(after, before);
  EXPECT_EQ(S->inputPortCount, 0);
  EXPECT_EQ(S->outputPortCount, 0);
  // Bounded by the record's own parameter count rather than 9, since one caller passes blocks
  // built with 8, 10 or no parameters. The words start at 0, so any other value would mean that
  // the block had marked a parameter before it gave up.
  for (int k = 0; k < S->paramCount; ++k) EXPECT_EQ(block.parameterAttributes(k), 0u) << k;
}

TEST(DeclareSizes, WrongParameterCountDeclaresOnlyTheExpectedCount) {
  // MODEL 0 would fail validation: the count message shows that validation did not run.
  for (std::size_t count : {std::size_t{8}, std::size_t{10}, std::size_t{0}}) {
    // The failure checks sit in a loop, so the count is added to their messages to tell the three
    // passes apart.
    SCOPED_TRACE(count);
    Settings s;
    s.model = 0;
    std::vector<standin::ArrayPtr> parameters = blocktest::parameterArrays(s);
    while (parameters.size() < count) parameters.push_back(standin::scalar(1));
    // Only ever shortens the list: the loop above has already padded it for the count of 10, and
    // for 8 and 0 the surplus is cut from the end.
    parameters.resize(count);
    standin::HostBlock block("ellipsofield", std::nullopt, std::move(parameters));
    // Marking has to come before the snapshot. With the words still at zero, a stray write of zero
    // would go unseen; over 77 it shows.
    markSizes(block.record());
    const SizesWords before = sizesOf(block.record());
    mdlDeclareSizes(block.record());
    ASSERT_NE(block.errorStatus(), nullptr);
    EXPECT_STREQ(block.errorStatus(), kParameterCountMessage);
    expectOnlyExpectedCountDeclared(block, before);
  }
}

TEST(DeclareSizes, BadParameterDeclaresOnlyTheExpectedCount) {
  Settings s;
  // April has 30 days, so 31 is wrong only together with the month. The expected message is the
  // one for DAY, although 31 is within range for other months.
  s.month = 4;
  s.day = 31;
  auto block = blocktest::makeBlock(s);
  markSizes(block->record());
  const SizesWords before = sizesOf(block->record());
  mdlDeclareSizes(block->record());
  ASSERT_NE(block->errorStatus(), nullptr);
  EXPECT_STREQ(block->errorStatus(), kParameterMessages[ellipsofield::DAY]);
  expectOnlyExpectedCountDeclared(*block, before);
}

// The number of inputs depends on MODEL after truncation: 1.6 becomes 1 and gives two ports, while
// 3.99 becomes 3, not 4, and gives three. The third port is the longitude, which the Taylor series
// does without.
TEST(DeclareSizes, InputPortsFollowMethod) {
  struct Case {
    const char* label;
    double model;
    int inputs;
  };
  static const Case kCases[] = {
      {"Taylor series", 1, 2},  {"1.6 counts as 1", 1.6, 2}, {"close approximation", 2, 3},
      {"exact", 3, 3},          {"3.99 counts as 3", 3.99, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    Settings s;
    s.model = c.model;
    auto block = blocktest::makeBlock(s);
    BlockInstance* S = block->record();
    mdlDeclareSizes(S);
    EXPECT_EQ(block->errorStatus(), nullptr);
    // Fatal on purpose: the loop below indexes the port records up to c.inputs, and with fewer
    // ports it would read past those that exist.
    ASSERT_EQ(S->inputPortCount, c.inputs);
    for (int k = 0; k < c.inputs; ++k) {
      EXPECT_EQ(S->inputPorts[k].width, -1) << k;
      EXPECT_EQ(S->inputPorts[k].dataTypeId, 0) << k;
      EXPECT_EQ(S->inputPorts[k].directFeedthrough, 1) << k;
    }
    ASSERT_EQ(S->outputPortCount, 1);
    EXPECT_EQ(S->outputPorts[0].width, -1);
    EXPECT_EQ(S->outputPorts[0].dataTypeId, 0);
  }
}

// The first eight words have their low three bits replaced by 001 and keep the rest: 6 (binary
// 110) becomes 1, 0x10 becomes 0x11 and 0x80000004 becomes 0x80000001. The ninth word belongs to
// the action, the one parameter that stays tunable, so its 0xFFFFFFFF must come back unchanged.
TEST(DeclareSizes, ParametersBeforeActionAreMarkedNotTunable) {
  static const std::uint32_t kStart[] = {0,          0xFFFFFFFFu, 6,    0x10,       1,
                                         0x80000004, 2,           0x7u, 0xFFFFFFFFu};
  static const std::uint32_t kEnd[] = {1,          0xFFFFFFF9u, 1, 0x11, 1,
                                       0x80000001, 1,           1, 0xFFFFFFFFu};
  auto block = blocktest::makeBlock(Settings{});
  for (int k = 0; k < 9; ++k) block->parameterAttributes(k) = kStart[k];
  mdlDeclareSizes(block->record());
  EXPECT_EQ(block->errorStatus(), nullptr);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(block->parameterAttributes(k), kEnd[k]) << k;
}

TEST(DeclareSizes, RecordWithoutAttributeWordsIsDeclaredInFull) {
  auto block = blocktest::makeBlock(Settings{});
  BlockInstance* S = block->record();
  // The pointer is kept and put back after the call, so that the last loop can read the host's own
  // words through the block. They must still be 0, and the ports and options must be declared as
  // usual: a missing attribute array skips the marking and nothing more.
  std::uint32_t* words = S->paramAttributes;
  S->paramAttributes = nullptr;  // as in a stand-alone record
  mdlDeclareSizes(S);
  S->paramAttributes = words;
  EXPECT_EQ(block->errorStatus(), nullptr);
  EXPECT_EQ(S->inputPortCount, 2);
  EXPECT_EQ(S->outputPortCount, 1);
  EXPECT_EQ(S->sizes[BLOCK_SIZE_OPTIONS], 2);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(block->parameterAttributes(k), 0u) << k;
}

// Port-count operations that wrap the host's own: the input port records start with a chosen
// attribute word, and the flags word is left as the test set it, so the block's own writes show.
struct PortCountHooks {
  // All the state is static because the record takes plain function pointers, and the operations
  // receive only the record and a count. These values therefore outlive a block and have to be set
  // again for each new one.
  static inline BlockPortCountOperation hostInputs = nullptr;
  static inline BlockPortCountOperation hostOutputs = nullptr;
  static inline std::uint32_t inputAttributes = 0;
  static inline bool refuseInputs = false;
  static inline bool refuseOutputs = false;

  static int inputs(BlockInstance* S, std::int32_t n) {
    // Returns before the host's operation runs, so a refusal leaves the port count and the port
    // records as they were.
    if (refuseInputs) return 0;
    const std::int32_t flags = S->sizes[BLOCK_SIZE_FLAGS];
    const int made = hostInputs(S, n);
    S->sizes[BLOCK_SIZE_FLAGS] = flags;
    // Has to follow the host's operation, which makes the records this loop writes to. The block
    // sees the chosen words when it goes on to declare its ports.
    for (int k = 0; k < S->inputPortCount; ++k) S->inputPorts[k].attributes = inputAttributes;
    return made;
  }
  static int outputs(BlockInstance* S, std::int32_t n) {
    if (refuseOutputs) return 0;
    const std::int32_t flags = S->sizes[BLOCK_SIZE_FLAGS];
    const int made = hostOutputs(S, n);
    S->sizes[BLOCK_SIZE_FLAGS] = flags;
    return made;
  }
  // Saves the host's operations before replacing them. It must run once per record: a second call
  // would save the hooks themselves, and inputs and outputs would then call themselves without
  // end.
  static void install(BlockInstance* S) {
    hostInputs = S->setInputPortCount;
    hostOutputs = S->setOutputPortCount;
    S->setInputPortCount = inputs;
    S->setOutputPortCount = outputs;
  }
};

class DeclareSizesWords : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  // A fresh block with the hooks in place, for each case of a table.
  void reset() {
    // The new block comes first, since install needs its record, and a new record also carries the
    // host's operations again. The knobs then go back to their defaults, so that no case of a
    // table sees what an earlier case or test left in the statics.
    block_ = blocktest::makeBlock(settings_);
    PortCountHooks::install(block_->record());
    PortCountHooks::inputAttributes = 0;
    PortCountHooks::refuseInputs = false;
    PortCountHooks::refuseOutputs = false;
  }
  BlockInstance* record() { return block_->record(); }

  Settings settings_;
  std::unique_ptr<standin::HostBlock> block_;
};

// The block clears bit 2 and sets bits 0 and 1, leaving the rest. From 4 (binary 100) and from 6
// (110) the result is 3 (011), and 0x80000010 becomes 0x80000013. Both ports must get the same
// treatment.
TEST_F(DeclareSizesWords, InputPortAttributeWords) {
  struct Case {
    const char* label;
    std::uint32_t start;
    std::uint32_t end;
  };
  static const Case kCases[] = {
      {"0", 0, 3},
      {"4", 4, 3},
      {"6", 6, 3},
      {"all ones lose only bit 2", 0xFFFFFFFFu, 0xFFFFFFFBu},
      {"high bits stay", 0x80000010u, 0x80000013u},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    reset();
    PortCountHooks::inputAttributes = c.start;
    mdlDeclareSizes(record());
    ASSERT_EQ(record()->inputPortCount, 2);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(record()->inputPorts[k].attributes, c.end) << k;
  }
}

// The field is bits 11 and 12, mask 0x1800, and the value 1 in it is 0x800. For 0x1002, clearing
// the field leaves 0x2 and setting it gives 0x802. The hooks restore this word after the host's
// port operations, so the bits compared here are the block's own.
TEST_F(DeclareSizesWords, FlagsWordGetsItsTwoBitFieldSetToOne) {
  struct Case {
    const char* label;
    std::uint32_t start;
    std::uint32_t end;
  };
  static const Case kCases[] = {
      {"0", 0, 0x800},
      {"0x1002", 0x1002, 0x802},
      {"field at 3", 0x1800, 0x800},
      {"field already 1", 0x801, 0x801},
      {"all ones lose only bit 12", 0xFFFFFFFFu, 0xFFFFEFFFu},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    reset();
    record()->sizes[BLOCK_SIZE_FLAGS] = static_cast<std::int32_t>(c.start);
    mdlDeclareSizes(record());
    EXPECT_EQ(static_cast<std::uint32_t>(record()->sizes[BLOCK_SIZE_FLAGS]), c.end);
  }
}

// The sizes vector that the documentation gives for a record that starts at zero, MODEL 1.
constexpr SizesWords kDocumentedTaylorSizes = {
    0, 0, 1, 2,    0, 0, 1, 9, 0, 0,        // entries 0 to 9
    0, 0, 0, 0,    0, 0, 0, 0, 0, 5200229,  // 10 to 19
    0, 0, 0, 8194, 0, 0, 0, 0, 0, 0,        // 20 to 29
    0, 2050, 0, 0, 0, 0, 0, 0};             // 30 to 37
// The entries it lists as declared: port counts, sample times, expected parameters, the five
// further counts, the stamp, the options and the flags word.
constexpr int kDocumentedEntries[] = {2, 3, 6, 7, 8, 9, 10, 19, 20, 22, 23, 31};

// With the host's own port-count operations, not the fixture's: they write the counts and bit 1
// of the flags word, as in the documented vector.
TEST_F(DeclareSizesWords, FurtherSizesAndNothingElse) {
  // Of the documented vector, the sizes call itself writes the stamp before mdlDeclareSizes and
  // ORs 0x2000 into the options after it.
  SizesWords expected = kDocumentedTaylorSizes;
  expected[BLOCK_SIZE_STAMP] = 0;
  // The documented 8194 is 0x2002, which leaves 2 for the block itself. The flags entry needs no
  // such change: 2050 is 0x802, the block's 0x800 with bit 1 from the host's port operations, and
  // both are in place when the call returns.
  expected[BLOCK_SIZE_OPTIONS] &= ~0x2000;
  const auto zeroed = blocktest::makeBlock(Settings{});
  mdlDeclareSizes(zeroed->record());
  EXPECT_EQ(zeroed->errorStatus(), nullptr);
  EXPECT_EQ(sizesOf(zeroed->record()), expected);

  // A second block is needed because zeros hide writes of zero. The first block proves the values;
  // this one, filled with 77, proves which entries are left untouched.
  const auto marked = blocktest::makeBlock(Settings{});
  markSizes(marked->record());
  const SizesWords before = sizesOf(marked->record());
  mdlDeclareSizes(marked->record());
  EXPECT_EQ(marked->errorStatus(), nullptr);
  const SizesWords after = sizesOf(marked->record());
  for (int entry = 0; entry < BLOCK_SIZES_COUNT; ++entry) {
    // Listed entries are skipped, even those whose documented value is 0, because the declaration
    // may write them.
    if (std::find(std::begin(kDocumentedEntries), std::end(kDocumentedEntries), entry) ==
        std::end(kDocumentedEntries)) {
      EXPECT_EQ(after[entry], before[entry]) << "entry " << entry << " is not the block's";
    }
  }
}

TEST_F(DeclareSizesWords, RefusedInputPortsEndTheDeclarationSilently) {
  markSizes(record());
  SizesWords before = sizesOf(record());
  PortCountHooks::refuseInputs = true;
  mdlDeclareSizes(record());
  EXPECT_EQ(block_->errorStatus(), nullptr);
  EXPECT_EQ(record()->inputPortCount, 0);
  EXPECT_EQ(record()->outputPortCount, 0);
  // What came before the ports stays declared.
  EXPECT_EQ(block_->parameterAttributes(0), 1u);
  // The snapshot is amended with the one sizes word written ahead of the ports. The rest must
  // match it exactly, so a refusal means that no later word is declared.
  before[BLOCK_SIZE_EXPECTED_PARAMS] = 9;
  EXPECT_EQ(sizesOf(record()), before);
}

TEST_F(DeclareSizesWords, RefusedOutputPortEndsTheDeclarationSilently) {
  markSizes(record());
  PortCountHooks::refuseOutputs = true;
  mdlDeclareSizes(record());
  EXPECT_EQ(block_->errorStatus(), nullptr);
  ASSERT_EQ(record()->inputPortCount, 2);
  EXPECT_EQ(record()->inputPorts[1].width, -1);
  EXPECT_EQ(record()->outputPortCount, 0);
  // The 77s show the order of the declaration: sample times, options and flags come only after the
  // output port. The flags word can be checked because the input hook restored it after the host's
  // operation had run.
  EXPECT_EQ(record()->sizes[BLOCK_SIZE_SAMPLE_TIMES], 77);
  EXPECT_EQ(record()->sizes[BLOCK_SIZE_OPTIONS], 77);
  EXPECT_EQ(record()->sizes[BLOCK_SIZE_FLAGS], 77);
}

TEST(DeclareSampleTimes, InheritedWithNoOffset) {
  auto block = blocktest::makeBlock(Settings{});
  BlockInstance* S = block->record();
  // Gives each slot a value that the call does not write, so that the second slot can be shown to
  // stay as it was.
  for (BlockSampleTime& slot : S->sampleTimes) slot = {5.0, 5.0};
  ellipsofield::mdlDeclareSampleTimes(S);
  EXPECT_EQ(S->sampleTimes[0].period, -1.0);
  // Compares bits because 0.0 == -0.0 is true, and only the positive zero is accepted here.
  EXPECT_EQ(blocktest::bitsOf(S->sampleTimes[0].offset), blocktest::bitsOf(0.0));
  EXPECT_EQ(S->sampleTimes[1].period, 5.0);
  EXPECT_EQ(block->errorStatus(), nullptr);
}

// The stored values, typed here from the published set rather than taken from the code.
ellipsofield::Wgs84Constants publishedConstants() {
  // The values are matched to the fields by position, so they must stay in the struct's own order.
  // A swap would show in the byte comparison of the Start test.
  return {6378137.0,        298.257223563,  7.292115e-05,     3.986004418e14,
          3.9860009e14,     7.2921151467e-05, 9.7803253359,  0.00193185265241,
          0.00669437999014, 521854.00842339, 6356752.3142,    0.996647189335};
}

TEST(Start, StoresTruncatedCodesAndExactDate) {
  Settings s;
  // The codes are cut off, not rounded: 2.9 is stored as method 2 where rounding would give 3, and
  // month 12.5 as 12. Day and year are the exceptions and keep their halves.
  s.model = 2.9;
  s.units = 2.5;
  s.noAtmos = 1.9;
  s.precessing = 1.2;
  s.month = 12.5;
  s.day = 15.5;
  s.year = 2000.5;
  s.noCentrifugal = 1.7;
  s.action = 3;
  blocktest::StartedBlock block(s);
  // Fatal, because the cache read below is reached through this pointer.
  ASSERT_NE(block.record()->userData, nullptr);
  EXPECT_EQ(block.host().errorStatus(), nullptr);
  const DataCache& cache = block.cache();
  EXPECT_EQ(cache.method, 2);
  EXPECT_EQ(cache.units, 2);
  EXPECT_EQ(cache.noAtmosphere, 1);
  EXPECT_EQ(cache.precessing, 1);
  EXPECT_EQ(cache.month, 12);
  EXPECT_EQ(cache.day, 15.5);
  EXPECT_EQ(cache.year, 2000.5);
  EXPECT_EQ(cache.noCentrifugal, 1);
  EXPECT_EQ(cache.latitudeWrapWarned, 0);
  EXPECT_EQ(cache.longitudeAdjustWarned, 0);
  EXPECT_EQ(cache.longitudeWrapWarned, 0);
  EXPECT_EQ(cache.negativeHeightWarned, 0);
  EXPECT_EQ(cache.heightLimitWarned, 0);
  ASSERT_NE(cache.constants, nullptr);
  const ellipsofield::Wgs84Constants expected = publishedConstants();
  // Compares bytes, so a constant that differs only in its last bit fails, which a comparison with
  // a tolerance would let pass.
  EXPECT_EQ(std::memcmp(cache.constants, &expected, sizeof expected), 0);
}

TEST(Start, DayKeepsItsFraction) {
  Settings s;
  s.day = 31.7;
  blocktest::StartedBlock block(s);
  EXPECT_EQ(block.cache().day, 31.7);
  EXPECT_EQ(block.cache().method, 1);
}

// A heap that fails on a chosen allocation and keeps account of what is live.
struct CountingHeap {
  int failOn = 0;  // 1-based; 0: never fail
  // Counts attempts, the failed one included, so after a failure it equals failOn only if the
  // block asked for nothing more.
  int allocations = 0;
  std::vector<void*> live;
  std::vector<void*> released;

  static void* allocate(void* context, std::size_t bytes) {
    // The context is the heap itself, handed over by allocator(). The heap must therefore stay in
    // place for as long as an allocator made from it is in use.
    auto* heap = static_cast<CountingHeap*>(context);
    if (++heap->allocations == heap->failOn) return nullptr;
    void* memory = std::malloc(bytes);
    heap->live.push_back(memory);
    return memory;
  }
  static void release(void* context, void* memory) {
    auto* heap = static_cast<CountingHeap*>(context);
    // The memory must be live: erasing the end iterator is undefined, so release accepts only a
    // pointer that allocate returned and that has not been released yet.
    heap->live.erase(std::find(heap->live.begin(), heap->live.end(), memory));
    heap->released.push_back(memory);
    std::free(memory);
  }
  ellipsofield::CacheAllocator allocator() { return {allocate, release, this}; }
};

TEST(Start, AllocationFailureLeavesNothingAllocatedAndUserDataUnchanged) {
  // Failing the first request leaves nothing to undo. Failing the second means the first has
  // already succeeded and must be given back before the call returns, which the empty live list
  // proves.
  for (int failOn : {1, 2}) {
    SCOPED_TRACE(failOn);
    auto block = blocktest::makeBlock(Settings{});
    int earlier = 0;
    // A recognizable address that the failed start must leave in place: neither a half-built cache
    // nor null may replace it.
    block->record()->userData = &earlier;
    CountingHeap heap;
    heap.failOn = failOn;
    ellipsofield::startBlock(block->record(), heap.allocator());
    ASSERT_NE(block->errorStatus(), nullptr);
    EXPECT_STREQ(block->errorStatus(), kAllocationMessage);
    EXPECT_EQ(heap.allocations, failOn);
    EXPECT_TRUE(heap.live.empty());
    EXPECT_EQ(block->record()->userData, &earlier);
    // The block was declared before the local variable and so is destroyed after it. Clearing the
    // pointer keeps the record from holding a dead address at that point.
    block->record()->userData = nullptr;
  }
}

TEST(Start, ReleaseFreesConstantsThenCache) {
  auto block = blocktest::makeBlock(Settings{});
  CountingHeap heap;
  ellipsofield::startBlock(block->record(), heap.allocator());
  ASSERT_EQ(heap.live.size(), 2u);
  auto* cache = static_cast<DataCache*>(block->record()->userData);
  ASSERT_EQ(cache, heap.live[0]);
  ASSERT_EQ(static_cast<void*>(cache->constants), heap.live[1]);
  // The order is copied before the release, which empties the live list. The constants have to go
  // first because the pointer to them is stored inside the cache and could not be read once the
  // cache was freed.
  const std::vector<void*> expectedOrder = {heap.live[1], heap.live[0]};
  ellipsofield::releaseBlockData(block->record(), heap.allocator());
  EXPECT_TRUE(heap.live.empty());
  EXPECT_EQ(heap.released, expectedOrder);
  EXPECT_EQ(block->record()->userData, nullptr);
}

TEST(ReleaseData, TwiceIsSafe) {
  auto block = blocktest::makeBlock(Settings{});
  ellipsofield::mdlStart(block->record());
  ASSERT_NE(block->record()->userData, nullptr);
  ellipsofield::mdlReleaseData(block->record());
  EXPECT_EQ(block->record()->userData, nullptr);
  // The first call sets the pointer to null, and the second must take that as nothing to do rather
  // than free the same memory again or report an error.
  ellipsofield::mdlReleaseData(block->record());
  EXPECT_EQ(block->record()->userData, nullptr);
  EXPECT_EQ(block->errorStatus(), nullptr);
}

}  // namespace
