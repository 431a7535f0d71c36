// One block per thread, eight threads stepping at once through the one loaded module, each
// with its own host record and session. Every thread must get, bit for bit, what the same
// block computes alone, and only its own warnings: the module keeps no mutable state that
// blocks could share. Run under ThreadSanitizer in the TSan build.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/block_engine.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"
#include "tests/support/loaded_module.h"

namespace {

constexpr int kThreads = 8;
constexpr int kSteps = 10000;
constexpr int kWidth = 8;

struct Outcome {
  std::vector<double> outputs;  // every step's outputs, one after the other
  std::vector<std::string> warnings;
  bool failed = true;
};

// Thread t's block: its own method, units and settings, and a trajectory whose out-of-range
// elements (a negative height, wrapped angles, heights past the limit) fall on steps of its own.
std::vector<standin::ArrayPtr> dialog(int t) {
  std::vector<standin::ArrayPtr> parameters;
  for (double value : {1.0 + t % 3, 1.0 + t % 2, double(t / 4 % 2), double(t / 2 % 2), 3.0,
                       14.5, 2010.0 + t, double(t % 2), 2.0}) {
    parameters.push_back(standin::scalar(value));
  }
  return parameters;
}

std::vector<standin::StepSignals> trajectory(int t) {
  std::vector<standin::StepSignals> steps(kSteps);
  for (int step = 0; step < kSteps; ++step) {
    for (int i = 0; i < kWidth; ++i) {
      const double n = step * kWidth + i;
      steps[step].heights.push_back(std::fmod(n * 37.0 + t * 11.0, 24000.0) - 50.0);
      steps[step].latitudes.push_back(std::fmod(n * 0.7 + t, 200.0) - 100.0);
      steps[step].longitudes.push_back(std::fmod(n * 1.3 + t * 7.0, 400.0) - 200.0);
    }
  }
  return steps;
}

Outcome runBlock(standin::MexFunction entry, int t) {
  const std::vector<standin::StepSignals> steps = trajectory(t);
  Outcome outcome;
  standin::HostSession session;
  standin::HostBlock block("ellipsofield", "model/gravity-" + std::to_string(t), dialog(t));
  standin::BlockEngine engine(entry, block);
  const standin::RunReport report =
      engine.run(steps, [&](std::uint64_t, const std::vector<double>& out) {
        outcome.outputs.insert(outcome.outputs.end(), out.begin(), out.end());
      });
  outcome.failed = report.failed || report.stepsCompleted != kSteps;
  outcome.warnings = session.takeWarnings();
  return outcome;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(ConcurrentBlocks, EightThreadsMatchTheirBlocksRunAlone) {
  const standin::MexFunction entry = ellipsofield::testing::moduleEntry();
  std::vector<Outcome> alone;
  for (int t = 0; t < kThreads; ++t) alone.push_back(runBlock(entry, t));

  std::vector<Outcome> together(kThreads);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Every thread waits for all the others, so the steps overlap from the first.
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      together[t] = runBlock(entry, t);
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(::testing::Message() << "thread " << t);
    ASSERT_FALSE(alone[t].failed);
    EXPECT_FALSE(together[t].failed);
    EXPECT_EQ(together[t].outputs.size(), std::size_t{kSteps} * kWidth);
    EXPECT_TRUE(sameBits(together[t].outputs, alone[t].outputs));
    EXPECT_FALSE(alone[t].warnings.empty());
    EXPECT_EQ(together[t].warnings, alone[t].warnings);
    const std::string path = "block 'model/gravity-" + std::to_string(t) + "': ";
    for (const std::string& warning : together[t].warnings) {
      EXPECT_EQ(warning.rfind(path, 0), 0u) << warning;
    }
  }
}

}  // namespace
