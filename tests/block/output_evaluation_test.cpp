/*
 * Runs the outputs call on started blocks and checks which elements are written, with what value,
 * and which warning or error is left behind. Most tests go through a small wrapper that connects
 * the ports, fills the output with a known value, makes the call and returns the output. Expected
 * values come from calling the gravity methods directly with the constants in the block's own
 * cache. That cache also holds the flags for warnings already given, so the order of calls on one
 * block matters, and connecting new inputs does not reset them.
 */
#include "block/output_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "block/range_policy.h"
#include "block_test_support.h"
#include "block/data_cache.h"
#include "models/ellipsoidal_gravity.h"
#include "models/taylor_series.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"
#include "tests/support/bit_compare.h"
#include "tests/support/block_messages.h"
#include "tests/support/units.h"
#include "tests/support/cache_gravity.h"

namespace {

using blocktest::Settings;
using blocktest::withPath;
using ellipsofield::testing::bitsOf;
using ellipsofield::testing::kCloseHeightLimitWarning;
using ellipsofield::testing::kFeetPerMetre;
using ellipsofield::testing::kHeightLimitError;
using ellipsofield::testing::kLatitudeWrapError;
using ellipsofield::testing::kNegativeHeight;
using ellipsofield::testing::kRadiansPerDegree;
using ellipsofield::testing::kTaylorHeightLimitWarning;
constexpr double kNone = 1, kWarning = 2, kError = 3;
// Results here lie near 9.8 in metres or 32 in feet, so an element that still holds 7 was not
// written.
constexpr double kPrevious = 7;  // what the output held before the call

Settings method(double model, double action, double units = 1) {
  Settings s;
  s.model = model;
  s.action = action;
  s.units = units;
  return s;
}

// A started block whose ports are connected as the host would connect them for one step.
class OutputBlock {
 public:
  // The block is started as soon as it is constructed, so its cache is ready before any port is
  // connected.
  explicit OutputBlock(const Settings& settings) : block_(settings) {}

  void connect(const std::vector<double>& heights, const std::vector<double>& latitudes,
               const std::vector<double>& longitudes = {},
               std::optional<int> outputWidth = std::nullopt) {
    // Omitted longitudes connect the third input with no elements, which the Taylor series ignores
    // and the other methods take as nothing to compute. The output is as wide as the heights
    // unless a width is given, and is filled with kPrevious again on each connect. An error status
    // from an earlier call stays until clearStatus.
    block_.host().connectInput(0, heights);
    block_.host().connectInput(1, latitudes);
    block_.host().connectInput(2, longitudes);
    block_.host().connectOutput(outputWidth.value_or(static_cast<int>(heights.size())),
                                kPrevious);
  }
  std::vector<double> compute() {
    // Uses whatever is connected, so a test may call it repeatedly on the same inputs after
    // changing the action. The output then still holds the results of the earlier call.
    ellipsofield::mdlComputeOutputs(block_.record(), 0);
    return block_.host().output();
  }
  const char* status() { return block_.host().errorStatus(); }
  void clearStatus() { block_.host().clearErrorStatus(); }
  void setAction(double action) { block_.setAction(action); }
  ellipsofield::DataCache& cache() { return block_.cache(); }
  BlockInstance* record() { return block_.record(); }
  // Hands over the warnings gathered so far and forgets them, so each call returns only what has
  // come in since the last one.
  std::vector<std::string> warnings() { return session_.takeWarnings(); }

  // The models called directly, metric, E² and GM as for the default settings.
  double taylor(double h, double latitude) {
    // Takes degrees and converts them by the same product as the block, which the comparisons bit
    // by bit depend on. The last argument, 1.0, leaves the result in m/s².
    return ellipsofield::taylorSeriesGravity(h, latitude * kRadiansPerDegree,
                                             *cache().constants, 1.0);
  }
  // Takes radians, unlike its two neighbours, because one test passes angles that have already
  // been wrapped or turned by π, and a trip through degrees could change their last bits.
  double close(double h, double phiRadians, double lambdaRadians) {
    const double e = cache().constants->linearEccentricity;
    return ellipsofield::closeApproximationGravity(h, phiRadians, lambdaRadians, cache(), e * e,
                                                   cache().constants->gm, 1.0);
  }
  double exact(double h, double latitude, double longitude) {
    // The method takes the square of the linear eccentricity, so it is formed here from the cached
    // constant, in the same way as for the close approximation.
    const double e = cache().constants->linearEccentricity;
    return ellipsofield::exactGravity(h, latitude * kRadiansPerDegree,
                                      longitude * kRadiansPerDegree, cache(), e * e,
                                      cache().constants->gm, 1.0);
  }

 private:
  // Declared before the block, so it is there when the block starts and is destroyed after it.
  standin::HostSession session_;
  blocktest::StartedBlock block_;
};

TEST(HeightLimit, IsStrictAndWarnsOncePerRun) {
  struct Case {
    const char* label;
    double model;
    const char* warning;
  };
  static const Case kCases[] = {{"Taylor series", 1, kTaylorHeightLimitWarning},
                                {"close approximation", 2, kCloseHeightLimitWarning}};
  // The method called directly at 45° latitude and 10° longitude.
  auto model = [](const Case& c, OutputBlock& block, double h) {
    return c.model == 1 ? block.taylor(h, 45)
                        : block.close(h, 45 * kRadiansPerDegree, 10 * kRadiansPerDegree);
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    OutputBlock block(method(c.model, kWarning));
    // Exactly 20000 is still within the limit, so neither a warning nor the flag in the cache may
    // result.
    block.connect({20000.0, 19999.9}, {45, 45}, {10, 10});
    block.compute();
    EXPECT_TRUE(block.warnings().empty());
    EXPECT_EQ(block.cache().heightLimitWarned, 0);

    // Warned elements are still computed, as the method computes them anywhere.
    const std::vector<double> heights = {100, 20000.5, 30000, 40000};
    block.connect(heights, {45, 45, 45, 45}, {10, 10, 10, 10});
    const std::vector<double> out = block.compute();
    // Three of the four heights are above the limit, but only the first, 20000.5, gives a warning:
    // the flag is set there and keeps 30000 and 40000 quiet.
    EXPECT_EQ(block.warnings(), std::vector<std::string>{withPath(c.warning)});
    EXPECT_EQ(block.status(), nullptr);
    ASSERT_EQ(out.size(), heights.size());
    for (std::size_t i = 0; i < heights.size(); ++i) {
      SCOPED_TRACE(heights[i]);
      EXPECT_EQ(bitsOf(out[i]), bitsOf(model(c, block, heights[i])));
    }

    // A second call on the same block shows that the flag lasts for the run and not just for one
    // call, while the element is still computed.
    block.connect({50000}, {45}, {10});
    EXPECT_EQ(bitsOf(block.compute().at(0)), bitsOf(model(c, block, 50000)));
    EXPECT_TRUE(block.warnings().empty());
  }
}

TEST(HeightLimit, ComparesMetresInEnglishUnits) {
  struct Case {
    const char* label;
    double feet;
    bool reported;
  };
  static const Case kCases[] = {
      {"65616.7979 ft is 19999.99999992 m", 65616.7979, false},
      {"65616.798 ft is 20000.0000304 m", 65616.798, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // With Error, the report is seen directly in the status. Both heights are far above 20000 as
    // numbers of feet, so a comparison made before the conversion would report the first case as
    // well.
    OutputBlock block(method(1, kError, 2));
    block.connect({c.feet}, {0});
    const std::vector<double> out = block.compute();
    if (c.reported) {
      EXPECT_STREQ(block.status(), kHeightLimitError);
      EXPECT_EQ(out[0], kPrevious);
    } else {
      EXPECT_EQ(block.status(), nullptr);
      EXPECT_NE(out[0], kPrevious);
    }
  }
}

TEST(OutputUnits, EnglishConvertsHeightsByTheReciprocalAndScalesResults) {
  OutputBlock block(method(1, kNone, 2));
  block.connect({1, 1000}, {30, 30});
  const std::vector<double> out = block.compute();
  const ellipsofield::Wgs84Constants& constants = *block.cache().constants;
  const double phi = 30 * kRadiansPerDegree;
  // 1 ft reaches the method as 0.3048 m exactly.
  EXPECT_EQ(bitsOf(out[0]), bitsOf(ellipsofield::taylorSeriesGravity(0.3048, phi, constants,
                                                                      kFeetPerMetre)));
  // Written as the product 1000 * 0.3048 rather than as 304.8, so that it is rounded in the same
  // way as the block's conversion and the bits can agree.
  EXPECT_EQ(bitsOf(out[1]), bitsOf(ellipsofield::taylorSeriesGravity(1000 * 0.3048, phi,
                                                                      constants, kFeetPerMetre)));
  // The method scales its m/s² result itself; the two differ by the scale up to one rounding.
  const double metric = ellipsofield::taylorSeriesGravity(0.3048, phi, constants, 1.0);
  // Near 32 the allowance is about 3e-13: wide enough for a rounding or two, yet far too narrow to
  // hide a wrong scale.
  EXPECT_NEAR(out[0], metric * kFeetPerMetre, 1e-14 * out[0]);
}

TEST(HeightLimitError, EndsTheLoopAndLeavesLaterElements) {
  struct Case {
    const char* label;
    double model;
  };
  static const Case kCases[] = {{"Taylor series", 1}, {"close approximation", 2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    OutputBlock block(method(c.model, kError));
    // The bad element sits in the middle, so the result shows both sides: the first is computed,
    // while the second and third keep 7. The stop comes before the failing element is written, not
    // after.
    block.connect({100, 30000, 100}, {0, 0, 0}, {0, 0, 0});
    const std::vector<double> out = block.compute();
    const double g100 = c.model == 1 ? block.taylor(100, 0) : block.close(100, 0, 0);
    EXPECT_EQ(out, (std::vector<double>{g100, kPrevious, kPrevious}));
    EXPECT_STREQ(block.status(), kHeightLimitError);
    EXPECT_TRUE(block.warnings().empty());
  }
}

TEST(HeightLimitError, ReplacesARangeErrorOfTheSameElement) {
  OutputBlock block(method(1, kError));
  // The second element breaks two rules at once, latitude 100 and height 30000. Only one status
  // can stand, and the height limit is tested after the range checks, so its message is the one
  // left.
  block.connect({100, 30000}, {10, 100});
  const std::vector<double> out = block.compute();
  EXPECT_STREQ(block.status(), kHeightLimitError);
  EXPECT_EQ(out[0], block.taylor(100, 10));
  EXPECT_EQ(out[1], kPrevious);
}

TEST(RangeErrors, DoNotStopTheLoopAndTheLastOneStands) {
  OutputBlock block(method(1, kError));
  // Element 0 sets the latitude error and element 1 then replaces it with the negative height
  // error. Neither ends the loop, as the valid result for element 2 proves.
  block.connect({10, -1, 10}, {100, 10, 10});
  const std::vector<double> out = block.compute();
  EXPECT_STREQ(block.status(), kNegativeHeight);
  EXPECT_EQ(bitsOf(out[1]), bitsOf(block.taylor(-1, 10)));  // never clamped
  EXPECT_EQ(out[2], block.taylor(10, 10));
  EXPECT_NE(out[0], kPrevious);

  // The old message has to go first, or it could be mistaken for a new one. The two faults now
  // come in the opposite order, so the latitude message is the last.
  block.clearStatus();
  block.connect({-1, 10}, {10, 100});
  block.compute();
  EXPECT_STREQ(block.status(), kLatitudeWrapError);
}

// Elements that need no check are taken in runs; the ones between the runs must still be
// reported in element order, wherever they fall in a call of several groups of 64.
TEST(RangeReports, KeepElementOrderAcrossLongCalls) {
  using ellipsofield::testing::kLatitudeWrapWarning;
  using ellipsofield::testing::kLongitudeAdjustWarning;
  // 200 elements make three full groups of 64 and a rest of 8, so the loop's end is exercised
  // along with the borders between groups.
  constexpr int kWidth = 200;
  std::vector<double> heights(kWidth, 100), latitudes(kWidth, 30), longitudes(kWidth, 10);
  heights[3] = -1;      // first group
  latitudes[64] = 100;  // first element of the second group
  heights[130] = 30000;
  heights[199] = -5;  // already warned: nothing more

  OutputBlock block(method(2, kWarning));
  block.connect(heights, latitudes, longitudes);
  const std::vector<double> out = block.compute();
  // Element 64 accounts for two entries: latitude 100 is wrapped over the pole to 80, which also
  // turns the longitude by 180 degrees. A loop that made one check for all elements before the
  // next check could not give this order.
  EXPECT_EQ(block.warnings(),
            (std::vector<std::string>{withPath(kNegativeHeight), withPath(kLatitudeWrapWarning),
                                      withPath(kLongitudeAdjustWarning),
                                      withPath(kCloseHeightLimitWarning)}));
  EXPECT_EQ(block.status(), nullptr);
  for (int i = 0; i < kWidth; ++i) ASSERT_NE(out[i], kPrevious) << "element " << i;

  // With Error, each range error is set again and the last one before the stop stands until
  // the height limit replaces it; nothing from the stop on is written.
  OutputBlock failing(method(1, kError));
  std::vector<double> h(kWidth, 100), lat(kWidth, 30);
  // Elements 10 and 70 set errors without stopping, 150 stops the loop, and 160 is never reached.
  // So 0 to 149 are written and 150 to 199 keep their earlier value.
  h[10] = -1;
  lat[70] = 100;
  h[150] = 25000;
  lat[160] = 100;
  failing.connect(h, lat);
  std::vector<double> stopped = failing.compute();
  EXPECT_STREQ(failing.status(), kHeightLimitError);
  for (int i = 0; i < 150; ++i) ASSERT_NE(stopped[i], kPrevious) << "element " << i;
  for (int i = 150; i < kWidth; ++i) ASSERT_EQ(stopped[i], kPrevious) << "element " << i;

  failing.clearStatus();
  // With the height back to normal nothing stops the loop, so it now runs on to element 160.
  h[150] = 100;
  failing.connect(h, lat);
  failing.compute();
  EXPECT_STREQ(failing.status(), kLatitudeWrapError);  // element 160, the last report
}

TEST(HeightLimit, NoneOfItForExactOrActionNone) {
  struct Case {
    const char* label;
    double model;
    double action;
  };
  static const Case kCases[] = {
      {"exact, Warning", 3, kWarning},
      {"exact, Error", 3, kError},
      {"close approximation, None", 2, kNone},
      {"Taylor series, None", 1, kNone},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    OutputBlock block(method(c.model, c.action));
    // Both heights are over the limit. The second output being written proves that the loop did
    // not stop at the first, and the empty status and warning list prove that nothing was
    // reported.
    block.connect({50000, 30000}, {45, 45}, {0, 0});
    const std::vector<double> out = block.compute();
    EXPECT_EQ(block.status(), nullptr);
    EXPECT_TRUE(block.warnings().empty());
    if (c.model == 3) {
      EXPECT_EQ(bitsOf(out[0]), bitsOf(block.exact(50000, 45, 0)));
    }
    EXPECT_NE(out[1], kPrevious);
  }
}

TEST(HeightLimit, AWarnedRunRaisesNoErrorLater) {
  OutputBlock block(method(1, kWarning));
  block.connect({30000}, {0});
  block.compute();
  EXPECT_EQ(block.warnings().size(), 1u);
  // The flag set under Warning is tested before the action. Once it is set, switching to Error
  // neither reports nor stops, and even 40000 is computed.
  block.setAction(kError);
  block.connect({30000, 40000}, {0, 0});
  const std::vector<double> out = block.compute();
  EXPECT_EQ(block.status(), nullptr);
  EXPECT_EQ(out[1], block.taylor(40000, 0));
}

TEST(HeightLimit, ActionChangeTakesEffectAtTheNextCall) {
  OutputBlock block(method(2, kNone));
  block.connect({30000}, {0}, {0});
  block.compute();
  EXPECT_EQ(block.status(), nullptr);
  // The ports stay connected and only the action changes. None reported nothing and left the flag
  // unset, so Error still finds the height limit to report.
  block.setAction(kError);
  block.compute();
  EXPECT_STREQ(block.status(), kHeightLimitError);
  block.clearStatus();
  // Error does not set the flag either; otherwise this Warning would stay silent.
  block.setAction(kWarning);
  block.compute();
  EXPECT_EQ(block.status(), nullptr);
  EXPECT_EQ(block.warnings(), std::vector<std::string>{withPath(kCloseHeightLimitWarning)});
}

TEST(LongitudeAdjustment, IsNotCarriedToTheNextElement) {
  // The longitude enters only through x² + y², so a turn by π shows in the last bits alone;
  // the second element is one where it does.
  OutputBlock block(method(2, kNone));
  // Latitude 100 turns the first element's longitude by π. If that turn were kept in a variable
  // shared across the loop, the second element, which needs no wrapping, would be computed at 190
  // degrees instead of 10.
  block.connect({100, 100}, {100, 20}, {30, 10});
  const std::vector<double> out = block.compute();
  // The first element reaches the method at 80° and 210°, as the range policy wraps them.
  double phi = 100 * kRadiansPerDegree;
  bool wrapped = false;
  // The wrap runs on a copy of the cache, so the flags it may set do not reach the block under
  // test. It changes phi in place, which is why phi is not const.
  ellipsofield::DataCache scratch = block.cache();
  ellipsofield::wrapLatitude(block.record(), scratch, phi, wrapped);
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(bitsOf(out[0]),
            bitsOf(block.close(100, phi, 30 * kRadiansPerDegree + 3.141592653589793)));
  const double own = block.close(100, 20 * kRadiansPerDegree, 10 * kRadiansPerDegree);
  const double carried =
      block.close(100, 20 * kRadiansPerDegree, 10 * kRadiansPerDegree + 3.141592653589793);
  // Makes sure that the two candidates differ at all. If they had the same bits, the final
  // comparison would pass even with a turn carried over.
  ASSERT_NE(bitsOf(own), bitsOf(carried));
  EXPECT_EQ(bitsOf(out[1]), bitsOf(own));
}

TEST(ElementCount, NothingReadOrWrittenBeyondTheNarrowestPort) {
  struct Case {
    const char* label;
    double model;
    std::vector<double> heights, latitudes, longitudes;
    int outputWidth;
    // Written elements are counted from the front. The call handles as many as the narrowest port
    // it uses has, and the third input counts only for models 2 and 3: with longitudes of width 2
    // and five of everything else, two outputs are written.
    int written;
  };
  // Serves as heights, latitudes and longitudes alike. The values are small enough to be in range
  // for each, so the status can be required to stay empty even with Error.
  const std::vector<double> five = {1, 2, 3, 4, 5};
  const Case cases[] = {
      {"latitude narrower", 1, five, {0, 0, 0}, {}, 5, 3},
      {"output narrower", 1, five, five, {}, 2, 2},
      {"longitude narrower", 2, five, five, {0, 0}, 5, 2},
      {"longitude unconnected", 3, five, five, {}, 5, 0},
      {"longitude ignored by the Taylor series", 1, five, five, {}, 5, 5},
      {"height narrower", 3, {1}, five, five, 5, 1},
      {"no elements", 2, {}, {}, {}, 0, 0},
      {"no heights", 2, {}, five, five, 5, 0},
      // One element, the width-1 step's own road.
      {"lone element, longitude unconnected (close approximation)", 2, {1}, {0}, {}, 1, 0},
      {"lone element, longitude unconnected (exact)", 3, {1}, {0}, {}, 1, 0},
      {"lone element, no longitude for the Taylor series", 1, {1}, {0}, {}, 1, 1},
      {"lone element of wider inputs", 2, five, five, five, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    OutputBlock block(method(c.model, kError));
    block.connect(c.heights, c.latitudes, c.longitudes, c.outputWidth);
    const std::vector<double> out = block.compute();
    ASSERT_EQ(out.size(), static_cast<std::size_t>(c.outputWidth));
    for (int i = 0; i < c.outputWidth; ++i) {
      // Checks both directions: elements below the count must have changed, and those from it on
      // must still hold 7.
      EXPECT_EQ(out[i] != kPrevious, i < c.written) << i;
    }
    EXPECT_EQ(block.status(), nullptr);
  }
}

TEST(ElementCount, UnconnectedPortsCountAsZero) {
  blocktest::StartedBlock block(method(1, kError));
  block.host().connectOutput(3, kPrevious);  // input records exist only once connected
  ellipsofield::mdlComputeOutputs(block.record(), 0);
  EXPECT_EQ(block.host().output(), std::vector<double>(3, kPrevious));
  // Port records whose signals are not connected yet.
  block.host().connectInput(1, {0, 0, 0});
  // The port now claims three elements but has no signal behind it. The width alone must not lead
  // the call to read the heights.
  block.record()->inputPorts[0].width = 3;
  ellipsofield::mdlComputeOutputs(block.record(), 0);
  EXPECT_EQ(block.host().output(), std::vector<double>(3, kPrevious));
}

TEST(ComputeOutputs, WithoutADataCacheLeavesTheOutputAlone) {
  // Made but not started, so no cache exists. The inputs hold a height, a latitude and a negative
  // height that would each be reported with Error, so the empty status shows that the checks are
  // skipped along with the results.
  auto host = blocktest::makeBlock(method(1, kError));
  host->connectInput(0, {30000, -1});
  host->connectInput(1, {100, 0});
  host->connectOutput(2, kPrevious);
  ellipsofield::mdlComputeOutputs(host->record(), 0);
  EXPECT_EQ(host->output(), std::vector<double>(2, kPrevious));
  EXPECT_EQ(host->errorStatus(), nullptr);
}

TEST(ComputeOutputs, UnknownMethodWritesNothing) {
  OutputBlock block(method(2, kError));
  // Changed in the cache after the start, because the method is read from there on each call. The
  // inputs break both the height and latitude limits, yet an unknown method must not even check
  // them.
  block.cache().method = 4;
  block.connect({30000}, {100}, {0});
  EXPECT_EQ(block.compute(), std::vector<double>{kPrevious});
  EXPECT_EQ(block.status(), nullptr);
}

TEST(ComputeOutputs, AvoidUndefinedBehavior) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  // A NaN height is never above the limit; an infinite one is.
  OutputBlock block(method(1, kError));
  // Comparisons with NaN are false, so this height passes the check and the NaN flows through to
  // the result. The normal element behind it must come out unharmed.
  block.connect({kNaN, 10}, {10, 10});
  std::vector<double> out = block.compute();
  EXPECT_EQ(block.status(), nullptr);
  EXPECT_TRUE(std::isnan(out[0]));
  EXPECT_EQ(out[1], block.taylor(10, 10));
  block.connect({kInf}, {10});
  block.compute();
  EXPECT_STREQ(block.status(), kHeightLimitError);

  // A record without ACTION reports nothing and computes every element.
  standin::HostSession session;
  std::vector<standin::ArrayPtr> parameters = blocktest::parameterArrays(method(1, kError));
  // The action is the last parameter, so dropping the final entry leaves the others at their usual
  // positions.
  parameters.pop_back();
  standin::HostBlock host("ellipsofield", std::string(blocktest::kBlockPath),
                          std::move(parameters));
  // Started by hand because the wrapper always passes the full parameter list. That leaves the
  // release to the test as well, at its end.
  ellipsofield::mdlStart(host.record());
  host.connectInput(0, {30000, -1});
  host.connectInput(1, {100, 0});
  host.connectOutput(2, kPrevious);
  ellipsofield::mdlComputeOutputs(host.record(), 0);
  EXPECT_EQ(host.errorStatus(), nullptr);
  EXPECT_TRUE(session.warnings().empty());
  // The first element is above the height limit, so a written second element shows that the loop
  // was not stopped there.
  EXPECT_NE(host.output()[1], kPrevious);
  ellipsofield::mdlReleaseData(host.record());
}

}  // namespace
