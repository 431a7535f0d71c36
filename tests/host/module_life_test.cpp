// The module as the host loads it: whole lives of a block driven through ellipsofield.so.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "block/data_cache.h"
#include "models/wgs84_constants.h"
#include "platform/block_engine.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"
#include "tests/support/block_messages.h"
#include "tests/support/reference_outputs.h"

namespace {

using ellipsofield::DataCache;
using ellipsofield::Wgs84Constants;

// One row of dialog values feeds both sides of the comparison: dialog() turns it into the block's
// parameter arrays, and directGravity() turns it into a cache for the reference loop. A value that
// reached only one side could make the two compute different things.
struct Settings {
  const char* label;
  int model;
  int units;
  int noAtmosphere;
  int precessing;
  int month;
  double day;
  double year;
  int noCentrifugal;
  int action;
};

std::vector<standin::ArrayPtr> dialog(const Settings& s) {
  std::vector<standin::ArrayPtr> p;
  // Parameters are told apart by position alone, so this order must stay as it is: the model
  // first, the action ninth and last.
  for (double v : {double(s.model), double(s.units), double(s.noAtmosphere), double(s.precessing),
                   double(s.month), s.day, s.year, double(s.noCentrifugal), double(s.action)}) {
    p.push_back(standin::scalar(v));
  }
  return p;
}

// One element of the plain reference loop, for a cache made from the settings.
double directGravity(const Settings& s, double height, double latitudeDeg, double longitudeDeg) {
  Wgs84Constants constants{};
  ellipsofield::fillWgs84Constants(constants);
  // The action is not copied from the settings: it decides how out-of-range input is reported, and
  // the reference is given only values in range.
  DataCache cache{};
  cache.method = s.model;
  cache.units = s.units;
  cache.noAtmosphere = s.noAtmosphere;
  cache.precessing = s.precessing;
  cache.month = s.month;
  cache.day = s.day;
  cache.year = s.year;
  cache.noCentrifugal = s.noCentrifugal;
  // The cache borrows the constants, so both locals must live until element() has returned its
  // number.
  cache.constants = &constants;
  return ellipsofield::testing::ReferenceOutputs(cache).element(height, latitudeDeg,
                                                                longitudeDeg);
}

// Three steps of three elements each, in range for every method.
std::vector<standin::StepSignals> threeSteps(bool withLongitude) {
  // Each step lists its heights, then its latitudes, then its longitudes, with one value per
  // element in each list.
  std::vector<standin::StepSignals> steps = {
      {{0.0, 1500.5, 12000.0}, {0.0, 45.5, -60.25}, {0.0, 100.0, -170.0}},
      {{250.0, 8848.0, 19999.0}, {12.5, -33.0, 89.5}, {45.0, -90.0, 179.5}},
      {{5.0, 0.25, 600.0}, {-89.0, 30.0, 60.0}, {-179.0, 10.0, 135.75}},
  };
  if (!withLongitude) {
    // An empty list stands for a block without a longitude input, as with model 1. The comparison
    // then passes longitude 0.0 to the reference.
    for (standin::StepSignals& step : steps) step.longitudes.clear();
  }
  return steps;
}

class ModuleLife : public ::testing::Test {
 protected:
  ModuleLife() : module_(standin::LoadedModule::load(ELLIPSOFIELD_MODULE_DIR, "ellipsofield")) {}

  // The session is declared before the module, so it is constructed first and destroyed last, and
  // outlives the loaded module.
  standin::HostSession session_;
  standin::LoadedModule module_;
};

TEST_F(ModuleLife, OutputsEqualTheModelsBitForBit) {
  static const Settings kLives[] = {
      {"Taylor series, metric", 1, 1, 0, 0, 1, 1.0, 2000.0, 0, 1},
      {"Taylor series, English", 1, 2, 0, 0, 1, 1.0, 2000.0, 0, 1},
      {"close approximation, metric", 2, 1, 0, 0, 1, 1.0, 2000.0, 0, 1},
      {"close approximation, English", 2, 2, 0, 0, 1, 1.0, 2000.0, 0, 1},
      {"close approximation, English, no centrifugal", 2, 2, 0, 0, 1, 1.0, 2000.0, 1, 1},
      {"exact, metric", 3, 1, 0, 0, 1, 1.0, 2000.0, 0, 1},
      {"exact, English", 3, 2, 0, 0, 1, 1.0, 2000.0, 0, 1},
      {"exact, metric, no atmosphere, precessing", 3, 1, 1, 1, 6, 15.5, 2010.0, 0, 1},
  };
  for (const Settings& s : kLives) {
    SCOPED_TRACE(s.label);
    standin::HostBlock block("ellipsofield", "model/gravity", dialog(s));
    standin::BlockEngine engine(module_.entry(), block);
    const std::vector<standin::StepSignals> steps = threeSteps(s.model != 1);
    // The checks on the outputs sit in a callback, and a callback that never ran would fail none
    // of them. The count proves that it ran for all three steps.
    int stepsSeen = 0;
    const standin::RunReport report =
        engine.run(steps, [&](std::uint64_t step, const std::vector<double>& outputs) {
          ++stepsSeen;
          const standin::StepSignals& in = steps.at(static_cast<std::size_t>(step));
          // A failed ASSERT leaves only this callback, not the test, but it does keep the loop
          // below from indexing lists of unequal length.
          ASSERT_EQ(outputs.size(), in.heights.size());
          for (std::size_t i = 0; i < outputs.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(step) + ", element " + std::to_string(i));
            const double longitude = in.longitudes.empty() ? 0.0 : in.longitudes[i];
            EXPECT_EQ(outputs[i], directGravity(s, in.heights[i], in.latitudes[i], longitude));
          }
        });
    EXPECT_FALSE(report.failed) << report.errorText;
    EXPECT_EQ(report.stepsCompleted, 3);
    EXPECT_EQ(stepsSeen, 3);
    EXPECT_EQ(block.record()->userData, nullptr) << "terminate released the data cache";
    EXPECT_TRUE(session_.warnings().empty());
  }
}

TEST_F(ModuleLife, WarningsCarryTheBlockPath) {
  // Action 2 reports out-of-range input as a warning and lets the run go on.
  const Settings warn = {"warning", 1, 1, 0, 0, 1, 1.0, 2000.0, 0, 2};
  standin::HostBlock block("ellipsofield", "model/gravity", dialog(warn));
  standin::BlockEngine engine(module_.entry(), block);
  // The steps hold three negative heights and two latitudes beyond 90 degrees, yet two warnings
  // are expected: each message comes once per run, the one for the height first.
  const std::vector<standin::StepSignals> steps = {
      {{-1.0, -2.0}, {100.0, 0.0}, {}},
      {{-3.0}, {120.0}, {}},
  };
  const standin::RunReport report = engine.run(steps);
  EXPECT_FALSE(report.failed) << report.errorText;
  EXPECT_EQ(report.stepsCompleted, 2);
  const std::string path = "block 'model/gravity': ";
  const std::vector<std::string> expected = {
      path + ellipsofield::testing::kNegativeHeight,
      path + ellipsofield::testing::kLatitudeWrapWarning,
  };
  EXPECT_EQ(session_.warnings(), expected);
}

TEST_F(ModuleLife, ErrorStatusStopsTheRunAndTerminateStillReleases) {
  const Settings error = {"error", 2, 1, 0, 0, 1, 1.0, 2000.0, 0, 3};
  standin::HostBlock block("ellipsofield", "model/gravity", dialog(error));
  standin::BlockEngine engine(module_.entry(), block);
  const std::vector<standin::StepSignals> steps = {
      {{10.0}, {10.0}, {20.0}},
      {{-5.0}, {10.0}, {20.0}},
      {{10.0}, {10.0}, {20.0}},
  };
  // The cache pointer is noted while the run is under way, because after it the record holds null.
  // One entry means that the callback was not called for the failing step.
  std::vector<void*> cacheDuringRun;
  const standin::RunReport report =
      engine.run(steps, [&](std::uint64_t, const std::vector<double>&) {
        cacheDuringRun.push_back(block.record()->userData);
      });
  EXPECT_TRUE(report.failed);
  EXPECT_EQ(report.errorText, ellipsofield::testing::kNegativeHeight);
  EXPECT_EQ(report.stepsCompleted, 1);
  // This must be an ASSERT, since front() on an empty vector is undefined.
  ASSERT_EQ(cacheDuringRun.size(), 1u);
  EXPECT_NE(cacheDuringRun.front(), nullptr);
  EXPECT_EQ(block.record()->userData, nullptr);
}

}  // namespace
