// The simulation step makes no heap allocation: outputs calls through the loaded module, as the
// host makes them, of every width from 1 to 4096, for every method and unit system and under
// each ACTION, with in-range inputs (a warning's text is the one allocation the step may make,
// and in-range inputs give none). The program's own malloc, calloc and realloc stand in front of
// the C library's for the whole process, the module included, and count while a step runs;
// operator new reaches them through the C library's malloc. Built without sanitizers only, whose
// own allocator the counting would bypass.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/block_engine.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"

extern "C" {
void* __libc_malloc(std::size_t bytes);
void* __libc_calloc(std::size_t count, std::size_t bytes);
void* __libc_realloc(void* memory, std::size_t bytes);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<std::size_t> allocations{0};

void noteAllocation() {
  if (counting.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1, std::memory_order_relaxed);
  }
}

}  // namespace

extern "C" {
void* malloc(std::size_t bytes) {
  noteAllocation();
  return __libc_malloc(bytes);
}
void* calloc(std::size_t count, std::size_t bytes) {
  noteAllocation();
  return __libc_calloc(count, bytes);
}
void* realloc(void* memory, std::size_t bytes) {
  noteAllocation();
  return __libc_realloc(memory, bytes);
}
}

namespace {

// Counts the allocations made while `step` runs.
template <typename Step>
std::size_t allocationsDuring(Step step) {
  allocations.store(0);
  counting.store(true);
  step();
  counting.store(false);
  return allocations.load();
}

standin::MexFunction moduleEntry() {
  static const standin::LoadedModule module =
      standin::LoadedModule::load(ELLIPSOFIELD_MODULE_DIR, "ellipsofield");
  return module.entry();
}

TEST(StepAllocation, TheCountSeesEveryKindOfAllocation) {
  // The checks below mean something only if an allocation on the step path would be counted.
  // The pointers are volatile so that the compiler cannot drop an allocation it sees freed.
  EXPECT_EQ(allocationsDuring([] {
              int* volatile p = new int(1);
              delete p;
            }),
            1u);
  EXPECT_EQ(allocationsDuring([] {
              void* volatile p = std::malloc(24);
              p = std::realloc(p, 4096);
              std::free(p);
              p = std::calloc(3, 8);
              std::free(p);
            }),
            3u);
}

struct Case {
  const char* label;
  double model, units, action;
};

const Case kCases[] = {
    {"TaylorMetricNone", 1, 1, 1},   {"TaylorEnglishWarning", 1, 2, 2},
    {"TaylorMetricError", 1, 1, 3},  {"CloseMetricNone", 2, 1, 1},
    {"CloseEnglishWarning", 2, 2, 2}, {"CloseMetricError", 2, 1, 3},
    {"ExactMetricNone", 3, 1, 1},    {"ExactEnglishWarning", 3, 2, 2},
    {"ExactMetricError", 3, 1, 3},
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.label; }

class StepAllocation : public ::testing::TestWithParam<Case> {};

TEST_P(StepAllocation, OutputsCallsOfEveryWidthAllocateNothing) {
  const Case& c = GetParam();
  standin::HostSession session;
  std::vector<standin::ArrayPtr> parameters;
  for (double value : {c.model, c.units, 1.0, 1.0, 7.0, 4.5, 2005.0, 0.0, c.action}) {
    parameters.push_back(standin::scalar(value));
  }
  standin::HostBlock block("ellipsofield", "orbit/Gravity", std::move(parameters));
  const standin::MexFunction entry = moduleEntry();
  standin::BlockEngine engine(entry, block);
  ASSERT_FALSE(engine.sizesCall().has_value());
  engine.engineCall(standin::kSampleTimesFlag);
  engine.engineCall(standin::kStartFlag);
  ASSERT_EQ(block.errorStatus(), nullptr);

  // The host's arguments for flag 104, made once for the run.
  const std::array<standin::ArrayPtr, 4> right = {standin::scalar(0.0), standin::emptyArray(),
                                                  standin::emptyArray(),
                                                  standin::scalar(standin::kOutputsFlag)};
  const mxArray* rightArgs[4] = {right[0].get(), right[1].get(), right[2].get(), right[3].get()};
  mxArray* leftArgs[2] = {nullptr, reinterpret_cast<mxArray*>(block.record())};

  // Every width up to a few groups, then a spread of wider ones up to 4096.
  std::vector<int> widths;
  for (int width = 1; width <= 130; ++width) widths.push_back(width);
  for (int width = 167; width < 4096; width += 37) widths.push_back(width);
  widths.push_back(4096);

  std::size_t total = 0;
  for (const int width : widths) {
    std::vector<double> heights, latitudes, longitudes;
    // Spread over the whole range, bounds included: heights 0 to just below the limit,
    // latitudes −90° to 90°, longitudes −180° to 180°.
    for (std::int64_t i = 0; i < width; ++i) {
      heights.push_back(19999.0 * static_cast<double>((i * 7919) % 1001) / 1000.0);
      latitudes.push_back(-90.0 + 180.0 * static_cast<double>((i * 104729) % 1001) / 1000.0);
      longitudes.push_back(-180.0 + 360.0 * static_cast<double>((i * 15485863) % 1001) / 1000.0);
    }
    block.connectInput(0, heights);
    block.connectInput(1, latitudes);
    if (c.model != 1) block.connectInput(2, longitudes);
    block.connectOutput(width, 0.0);
    const std::size_t made = allocationsDuring([&] { entry(-1, leftArgs, 4, rightArgs); });
    EXPECT_EQ(made, 0u) << "width " << width;
    total += made;
    ASSERT_EQ(block.errorStatus(), nullptr) << "width " << width;
    ASSERT_GT(block.output()[static_cast<std::size_t>(width - 1)], 9.7) << "width " << width;
  }
  EXPECT_EQ(total, 0u);
  EXPECT_TRUE(session.warnings().empty());
  engine.engineCall(standin::kTerminateFlag);
}

INSTANTIATE_TEST_SUITE_P(Settings, StepAllocation, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
