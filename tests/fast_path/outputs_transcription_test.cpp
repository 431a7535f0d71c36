// The outputs callback, a group of elements at a time through the fast path, against the
// straightforward loop of tests/support one element at a time: convert, wrap as the range policy
// does, call the models' per-element gravity function, store. Every element must carry the same
// bits, over a hundred thousand random elements per method and setting, delivered in calls of
// many widths (1, around one group, around several, and widths that are no multiple of a group),
// with negative heights, heights above the limit and latitudes and longitudes that are wrapped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "block/block_data.h"
#include "block/output_evaluation.h"
#include "block/data_cache.h"
#include "platform/host_arrays.h"
#include "tests/block/block_test_support.h"
#include "tests/support/bit_compare.h"
#include "tests/support/block_messages.h"
#include "tests/support/reference_outputs.h"

namespace {

using blocktest::Settings;
using blocktest::StartedBlock;
using ellipsofield::testing::bitsOf;
using ellipsofield::testing::kHeightLimitError;
using ellipsofield::testing::ReferenceOutputs;
using ellipsofield::testing::sameBitsOrBothNaN;

constexpr double kUnwritten = 7.0;  // what the output holds before each call

// ---- Inputs ----

struct Signals {
  std::vector<double> heights, latitudes, longitudes;
};

// Heights in the block's unit from below the ellipsoid to well above the 20000 m limit; about a
// third of the latitudes beyond ±90° and half the longitudes beyond ±180°; now and then an
// exact bound, a signed zero or a NaN.
Signals randomSignals(std::mt19937_64& rng, std::size_t n) {
  std::uniform_real_distribution<double> height(-2000.0, 60000.0);
  std::uniform_real_distribution<double> latitude(-270.0, 270.0);
  std::uniform_real_distribution<double> longitude(-720.0, 720.0);
  std::uniform_int_distribution<int> special(0, 199);
  const double kSpecialLatitudes[] = {90.0, -90.0, 0.0, -0.0, 180.0, 270.0, std::nan("")};
  const double kSpecialLongitudes[] = {180.0, -180.0, 0.0, -0.0, 360.0, 540.0, std::nan("")};
  Signals s;
  for (std::size_t i = 0; i < n; ++i) {
    s.heights.push_back(special(rng) == 0 ? std::nan("") : height(rng));
    const int pick = special(rng);
    s.latitudes.push_back(pick < 7 ? kSpecialLatitudes[pick] : latitude(rng));
    const int other = special(rng);
    s.longitudes.push_back(other < 7 ? kSpecialLongitudes[other] : longitude(rng));
  }
  return s;
}

// ---- Settings ----

struct Case {
  std::string label;
  Settings settings;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.label; }

Settings setting(double model, double units, double noAtmos, double precessing, double month,
                 double day, double year, double noCentrifugal) {
  Settings s;
  s.model = model;
  s.units = units;
  s.noAtmos = noAtmos;
  s.precessing = precessing;
  s.month = month;
  s.day = day;
  s.year = year;
  s.noCentrifugal = noCentrifugal;
  s.action = 1;  // None: every element is wrapped and computed, nothing is reported
  return s;
}

// Every method with each unit system, GM with and without the atmosphere, the fixed rotation
// rate and the precessing one at dates with fractional days, with and without the centrifugal
// terms.
std::vector<Case> allCases() {
  struct Date {
    const char* label;
    double precessing, month, day, year;
  };
  static const Date kDates[] = {{"Fixed", 0, 1, 1, 2000},
                                {"J2000", 1, 1, 1, 2000},
                                {"Leap2000Feb29Quarter", 1, 2, 29.25, 2000},
                                {"July2005Half", 1, 7, 4.5, 2005},
                                {"Dec2099Late", 1, 12, 31.875, 2099}};
  std::vector<Case> cases;
  const char* const kMethods[] = {"Taylor", "Close", "Exact"};
  for (int method = 1; method <= 3; ++method) {
    for (int units = 1; units <= 2; ++units) {
      for (int noAtmos = 0; noAtmos <= 1; ++noAtmos) {
        for (const Date& date : kDates) {
          for (int noCentrifugal = 0; noCentrifugal <= 1; ++noCentrifugal) {
            cases.push_back({std::string(kMethods[method - 1]) +
                                 (units == 1 ? "Metric" : "English") +
                                 (noAtmos != 0 ? "NoAtmos" : "") + date.label +
                                 (noCentrifugal != 0 ? "NoCentrifugal" : ""),
                             setting(method, units, noAtmos, date.precessing, date.month,
                                     date.day, date.year, noCentrifugal)});
          }
        }
      }
    }
  }
  return cases;
}

// Widths of successive calls: one element, just under, at and over a group, several groups and
// widths no group divides, some wide enough for the kernels to group their calls.
const int kWidths[] = {1, 63, 64, 65, 1000, 2, 127, 128, 129, 3, 4097, 333, 191, 5000, 16385};
constexpr std::size_t kElementsPerCase = 100000;

// Calls of every width in kWidths until kElementsPerCase elements have been compared.
void expectEveryElementTranscribed(StartedBlock& block, const standin::HostSession& session) {
  const ellipsofield::DataCache& cache = block.cache();
  const ReferenceOutputs reference(cache);
  std::mt19937_64 rng(0x5eed0000u + static_cast<unsigned>(cache.method));

  std::size_t checked = 0, mismatches = 0;
  for (std::size_t call = 0; checked < kElementsPerCase; ++call) {
    const int width = kWidths[call % (sizeof kWidths / sizeof kWidths[0])];
    const Signals s = randomSignals(rng, static_cast<std::size_t>(width));
    block.host().connectInput(0, s.heights);
    block.host().connectInput(1, s.latitudes);
    if (cache.method != 1) block.host().connectInput(2, s.longitudes);
    block.host().connectOutput(width, kUnwritten);
    ellipsofield::mdlComputeOutputs(block.record(), 0);
    const std::vector<double> out = block.host().output();
    for (int i = 0; i < width; ++i) {
      const double expected = reference.element(s.heights[i], s.latitudes[i], s.longitudes[i]);
      if (!sameBitsOrBothNaN(out[i], expected) && ++mismatches <= 10) {
        ADD_FAILURE() << "call " << call << " (width " << width << ") element " << i
                      << ": height " << s.heights[i] << ", latitude " << s.latitudes[i]
                      << ", longitude " << s.longitudes[i] << " gave " << out[i] << ", not "
                      << expected;
      }
    }
    checked += static_cast<std::size_t>(width);
  }
  EXPECT_EQ(mismatches, 0u) << "of " << checked << " elements";
  EXPECT_EQ(block.host().errorStatus(), nullptr);
  EXPECT_TRUE(session.warnings().empty());
}

class OutputsTranscription : public ::testing::TestWithParam<Case> {};

TEST_P(OutputsTranscription, EveryElementHasTheBitsOfTheStraightforwardLoop) {
  standin::HostSession session;
  StartedBlock block(GetParam().settings);
  expectEveryElementTranscribed(block, session);
}

// A processor without AVX takes every element two at a time, in the buffering and in the
// kernels; here the block is made to run so on any processor.
TEST_P(OutputsTranscription, EveryElementHasTheBitsOfTheStraightforwardLoopOnTheBaselineFastPath) {
  standin::HostSession session;
  StartedBlock block(GetParam().settings);
  static_cast<ellipsofield::BlockData*>(block.record()->userData)->fastPath =
      &ellipsofield::baselineFastPath();
  expectEveryElementTranscribed(block, session);
}

INSTANTIATE_TEST_SUITE_P(Settings, OutputsTranscription, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.label;
                         });

// ---- The height-limit stop under ACTION Error ----

struct StopCase {
  const char* label;
  double model;
  int width;
  int stopAt;  // the first element above 20000 m
};
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.label; }

const StopCase kStopCases[] = {
    {"TaylorFirst", 1, 200, 0},           {"TaylorSecond", 1, 200, 1},
    {"TaylorLastOfGroup", 1, 200, 63},    {"TaylorFirstOfSecondGroup", 1, 200, 64},
    {"TaylorSecondOfSecondGroup", 1, 200, 65}, {"TaylorLastElement", 1, 200, 199},
    {"CloseFirst", 2, 200, 0},            {"CloseSecond", 2, 200, 1},
    {"CloseLastOfGroup", 2, 200, 63},     {"CloseFirstOfSecondGroup", 2, 200, 64},
    {"CloseSecondOfSecondGroup", 2, 200, 65}, {"CloseInThirdGroup", 2, 200, 130},
};

class HeightLimitStop : public ::testing::TestWithParam<StopCase> {};

// Elements before the stop are written with the straightforward loop's bits, even where an
// out-of-range latitude set an error on the way; the stopping element and every later one keep
// what the output held; the height-limit error is the status that stands.
TEST_P(HeightLimitStop, WritesEveryEarlierElementAndNoLaterOne) {
  const StopCase& c = GetParam();
  standin::HostSession session;
  Settings settings;
  settings.model = c.model;
  settings.action = 3;  // Error
  StartedBlock block(settings);
  std::mt19937_64 rng(0xc0ffee);
  Signals s = randomSignals(rng, static_cast<std::size_t>(c.width));
  for (int i = 0; i < c.width; ++i) {
    // In range but for some wrapped latitudes, and one more height above the limit later on.
    s.heights[i] = std::fmod(std::fabs(s.heights[i]), 20000.0);
    if (std::isnan(s.heights[i])) s.heights[i] = 100.0;
  }
  s.heights[c.stopAt] = 20000.5;
  if (c.stopAt + 3 < c.width) s.heights[c.stopAt + 3] = 30000.0;
  block.host().connectInput(0, s.heights);
  block.host().connectInput(1, s.latitudes);
  if (c.model != 1) block.host().connectInput(2, s.longitudes);
  block.host().connectOutput(c.width, kUnwritten);
  ellipsofield::mdlComputeOutputs(block.record(), 0);
  const std::vector<double> out = block.host().output();

  ASSERT_NE(block.host().errorStatus(), nullptr);
  EXPECT_STREQ(block.host().errorStatus(), kHeightLimitError);
  const ReferenceOutputs reference(block.cache());
  for (int i = 0; i < c.width; ++i) {
    SCOPED_TRACE("element " + std::to_string(i));
    if (i < c.stopAt) {
      EXPECT_TRUE(sameBitsOrBothNaN(
          out[i], reference.element(s.heights[i], s.latitudes[i], s.longitudes[i])))
          << out[i];
    } else {
      EXPECT_EQ(bitsOf(out[i]), bitsOf(kUnwritten)) << out[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, HeightLimitStop, ::testing::ValuesIn(kStopCases),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
