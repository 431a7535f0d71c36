// One outputs call over a vector of scattered elements gives, element by element, the very
// double of the plain reference loop: the gravity method called directly on the converted and
// wrapped inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block/output_evaluation.h"
#include "block_test_support.h"
#include "block/data_cache.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"
#include "tests/support/reference_outputs.h"

namespace {

using blocktest::bitsOf;
using blocktest::Settings;

// The name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores.
struct Configuration {
  const char* name;
  Settings settings;
};

// Fixes the date and the action, so the configurations differ only in the five arguments, given in
// the order model, units, noAtmos, precessing, noCentrifugal.
Settings configured(double model, double units, double noAtmos, double precessing,
                    double noCentrifugal) {
  Settings s;
  s.model = model;
  s.units = units;
  s.noAtmos = noAtmos;
  s.precessing = precessing;
  s.noCentrifugal = noCentrifugal;
  s.month = 7;
  s.day = 4.5;
  s.year = 2005;
  s.action = 1;  // None: out-of-range elements are wrapped and used, with no report
  return s;
}

const Configuration kConfigurations[] = {
    {"TaylorMetric", configured(1, 1, 0, 0, 0)},
    {"TaylorEnglish", configured(1, 2, 0, 0, 0)},
    {"CloseMetric", configured(2, 1, 0, 0, 0)},
    {"CloseEnglish", configured(2, 2, 0, 0, 0)},
    {"CloseMetricNoAtmosPrecessingNoCentrifugal", configured(2, 1, 1, 1, 1)},
    {"CloseEnglishNoAtmosPrecessingNoCentrifugal", configured(2, 2, 1, 1, 1)},
    {"ExactMetric", configured(3, 1, 0, 0, 0)},
    {"ExactEnglish", configured(3, 2, 0, 0, 0)},
    {"ExactMetricNoAtmosPrecessingNoCentrifugal", configured(3, 1, 1, 1, 1)},
    {"ExactEnglishNoAtmosPrecessingNoCentrifugal", configured(3, 2, 1, 1, 1)},
};

// Heights in the block's unit, below the ellipsoid and above the 20000 m limit included.
const std::vector<double> kHeights = {0,       -0.0,    100,     -1,      -1000, 5000,
                                      19999.9, 20000,   20000.5, 30000,   1e5,   4e5};
// Covers the poles, a point just beyond one of them and angles more than a turn away: 1000.5 is
// two full turns plus 280.5 degrees.
const std::vector<double> kLatitudes = {0,   45,   -45,  89.9, 90,   -90,   90.0000001,
                                        100, -100, 271,  -271, 450,  1000.5};
const std::vector<double> kLongitudes = {0,   30,   -30, 179.9, 180,  -180, 200,
                                         -200, 359, 540, -540,  1000, -1e4};

class OutputAgreement : public ::testing::TestWithParam<Configuration> {};

TEST_P(OutputAgreement, EveryElementMatchesTheMethodCalledDirectly) {
  standin::HostSession session;
  blocktest::StartedBlock block(GetParam().settings);
  const ellipsofield::DataCache& cache = block.cache();

  // Every pair of height and latitude, the longitudes cycling more slowly.
  std::vector<double> heights, latitudes, longitudes;
  // There are 12 heights and 13 latitudes. As the two counts share no factor, cycling both over
  // 156 elements meets each pair once. A thirteenth height would break this: both lists would then
  // move in step and repeat the same 13 pairs. Each longitude is held for 12 elements, so all 13
  // are used as well.
  const std::size_t n = kHeights.size() * kLatitudes.size();
  for (std::size_t i = 0; i < n; ++i) {
    heights.push_back(kHeights[i % kHeights.size()]);
    latitudes.push_back(kLatitudes[i % kLatitudes.size()]);
    longitudes.push_back(kLongitudes[(i / kHeights.size()) % kLongitudes.size()]);
  }
  block.host().connectInput(0, heights);
  block.host().connectInput(1, latitudes);
  // Connected for the Taylor configurations too, which ignore it, so that one body serves all
  // methods.
  block.host().connectInput(2, longitudes);
  block.host().connectOutput(static_cast<int>(n), 0.0);
  ellipsofield::mdlComputeOutputs(block.record(), 0);
  const std::vector<double> out = block.host().output();
  EXPECT_EQ(block.host().errorStatus(), nullptr);
  EXPECT_TRUE(session.warnings().empty());

  const std::vector<double> expected =
      ellipsofield::testing::ReferenceOutputs(cache).call(heights, latitudes, longitudes);
  std::size_t mismatches = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Compares bits, so a zero of the wrong sign counts as a mismatch and a NaN can equal itself.
    // The failure is not fatal, which lets one run list all the elements that differ.
    if (bitsOf(out[i]) != bitsOf(expected[i])) {
      ++mismatches;
      ADD_FAILURE() << "element " << i << " (h " << heights[i] << ", latitude " << latitudes[i]
                    << ", longitude " << longitudes[i] << "): " << out[i] << " vs "
                    << expected[i];
    }
  }
  EXPECT_EQ(mismatches, 0u) << "of " << n;
}

INSTANTIATE_TEST_SUITE_P(Methods, OutputAgreement, ::testing::ValuesIn(kConfigurations),
                         [](const ::testing::TestParamInfo<Configuration>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
