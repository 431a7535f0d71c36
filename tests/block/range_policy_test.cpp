/*
 * Checks how angles are wrapped in place and how out-of-range latitude, longitude and height are
 * reported: not at all, as a warning or as an error, as the block's ACTION parameter says. The
 * calls take a block record, which supplies ACTION and the block path and through which the error
 * status is set, and a DataCache whose flags limit a warning to one per run. Latitude has to be
 * wrapped before longitude, because it sets the wrapped flag and the warned flag that steer the
 * 180° longitude shift and its warning. Warnings collect in a host session, while an error is read
 * back as the status text of the host block.
 */
#include "block/range_policy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "block_test_support.h"
#include "block/data_cache.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"
#include "tests/support/bit_compare.h"
#include "tests/support/block_messages.h"
#include "tests/support/units.h"

namespace {

using blocktest::Settings;
using blocktest::StartedBlock;
using ellipsofield::DataCache;
using ellipsofield::testing::bitsOf;
using ellipsofield::testing::kLatitudeWrapError;
using ellipsofield::testing::kLatitudeWrapWarning;
using ellipsofield::testing::kLongitudeAdjustWarning;
using ellipsofield::testing::kLongitudeWrapError;
using ellipsofield::testing::kLongitudeWrapWarning;
using ellipsofield::testing::kNegativeHeight;
using ellipsofield::testing::kRadiansPerDegree;

constexpr double kNone = 1, kWarning = 2, kError = 3;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// The wrap works in radians on values near π; a few ulps there are ~1e-13 degrees.
constexpr double kDegreeTolerance = 1e-9;

Settings withAction(double action) {
  Settings s;
  s.model = 2;
  s.action = action;
  return s;
}

// Public, so that the cases of a table can drive the fixture.
class RangePolicy : public ::testing::Test {
 public:
  BlockInstance* record() { return block_.record(); }
  DataCache& cache() { return block_.cache(); }
  void setAction(double action) { block_.setAction(action); }
  const char* status() { return block_.host().errorStatus(); }
  std::vector<std::string> warnings() { return session_.takeWarnings(); }

  // Degrees in, degrees out, as the outputs callback converts them.
  double wrapLatitudeDegrees(double degrees, bool& wrapped) {
    double phi = degrees * kRadiansPerDegree;
    ellipsofield::wrapLatitude(record(), cache(), phi, wrapped);
    return phi / kRadiansPerDegree;
  }
  // latitudeWrapped is the flag that wrapLatitudeDegrees sets. When it is true the longitude is
  // shifted by 180° as well, so the result can lie outside ±180.
  double wrapLongitudeDegrees(double degrees, bool latitudeWrapped) {
    double lambda = degrees * kRadiansPerDegree;
    ellipsofield::wrapLongitude(record(), cache(), lambda, latitudeWrapped);
    return lambda / kRadiansPerDegree;
  }

  // Members are built in declaration order and destroyed in reverse, so the session exists before
  // the block starts and outlives it.
  standin::HostSession session_;
  StartedBlock block_{withAction(kNone)};
};

TEST_F(RangePolicy, LatitudeWrapTable) {
  struct Case {
    double input;
    double expected;
    bool wrapped;
  };
  // The wrapped rows for positive input equal 180 minus the input, brought into ±90 by adding 180
  // where needed: 100 gives 80, and 300 gives -120, then 60. Negative input mirrors this, so -271
  // gives -89. The limits themselves, 90 and -90, count as in range.
  static const Case kCases[] = {
      {100, 80, true},   {-100, -80, true}, {180, 0, true},   {200, -20, true},
      {270, -90, true},  {271, 89, true},   {300, 60, true},  {450, -90, true},
      {-271, -89, true}, {90.0000001, 89.9999999, true},       {90, 90, false},
      {-90, -90, false}, {45, 45, false},   {0, 0, false},
  };
  // Error reports on each wrap, whereas a warning would come only for the first wrapped row and
  // leave the later ones unchecked.
  setAction(kError);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    // A status left by the row before would make an in-range row fail and could hide a missing
    // report in a wrapped one.
    block_.host().clearErrorStatus();
    bool wrapped = false;
    const double result = wrapLatitudeDegrees(c.input, wrapped);
    EXPECT_EQ(wrapped, c.wrapped);
    EXPECT_NEAR(result, c.expected, kDegreeTolerance);
    if (c.wrapped) {
      // EXPECT_STREQ compares the text; EXPECT_EQ on two C strings would compare their addresses.
      EXPECT_STREQ(status(), kLatitudeWrapError);
    } else {
      EXPECT_EQ(status(), nullptr);
      // An in-range latitude passes through untouched, ±90° included.
      EXPECT_EQ(bitsOf(result * kRadiansPerDegree),
                bitsOf(c.input * kRadiansPerDegree));
    }
  }
  // The product is exactly the double nearest π/2, so the ±90 rows sit right on the limit rather
  // than one rounding step beside it.
  EXPECT_EQ(90 * kRadiansPerDegree, 1.5707963267948966);
}

// wrapLatitude only ever raises the flag, so a caller must set it to false before each element.
// Otherwise an in-range latitude such as 10 would still shift the longitude that follows.
TEST_F(RangePolicy, LatitudeWrappedFlagIsNeverCleared) {
  bool wrapped = true;
  wrapLatitudeDegrees(10, wrapped);
  EXPECT_TRUE(wrapped);
}

TEST_F(RangePolicy, LongitudeWrapTable) {
  struct Case {
    const char* label;
    double input;
    bool latitudeWrapped;
    double expected;
    bool reported;
  };
  // Results after a latitude wrap fit a shift of +180 before the wrap, with the need to wrap
  // judged on the input. 200 becomes 380, then 20. -200 becomes -20 and is still reported, because
  // the input was out of range. 100 becomes 280 and stays there, unreported, because the input was
  // in range.
  static const Case kCases[] = {
      {"200", 200, false, -160, true},
      {"-200", -200, false, 160, true},
      {"359", 359, false, -1, true},
      {"540", 540, false, 180, true},
      {"-540", -540, false, -180, true},
      {"1000", 1000, false, -80, true},
      {"180 exactly", 180, false, 180, false},
      {"-180 exactly", -180, false, -180, false},
      {"30", 30, false, 30, false},
      {"200 after a latitude wrap", 200, true, 20, true},
      {"-200 after a latitude wrap", -200, true, -20, true},
      {"100 after a latitude wrap", 100, true, 280, false},
      {"180 after a latitude wrap", 180, true, 360, false},
      {"30 after a latitude wrap", 30, true, 210, false},
  };
  setAction(kError);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    block_.host().clearErrorStatus();
    const double result = wrapLongitudeDegrees(c.input, c.latitudeWrapped);
    EXPECT_NEAR(result, c.expected, kDegreeTolerance);
    // The adjustment has no error branch: only the wrap reports.
    if (c.reported) {
      EXPECT_STREQ(status(), kLongitudeWrapError);
    } else {
      EXPECT_EQ(status(), nullptr);
    }
  }
  // As with 90° above, this shows that the 180 rows test the exact double nearest π.
  EXPECT_EQ(180 * kRadiansPerDegree, 3.141592653589793);
  EXPECT_TRUE(warnings().empty());
}

// NaN fails every comparison: never wrapped, never reported. An infinite angle is out of range,
// reported, and wraps to NaN.
TEST_F(RangePolicy, AvoidUndefinedBehavior) {
  setAction(kError);
  struct Case {
    const char* label;
    // The fixture is passed in as an argument, so the rows need no captures and each can call a
    // different check.
    std::function<double(RangePolicy&)> run;
    bool isNaN;
    const char* status;
  };
  const Case cases[] = {
      {"NaN latitude",
       [](RangePolicy& t) {
         bool wrapped = false;
         const double r = t.wrapLatitudeDegrees(kNaN, wrapped);
         EXPECT_FALSE(wrapped);
         return r;
       },
       true, nullptr},
      {"+inf latitude",
       [](RangePolicy& t) {
         bool wrapped = false;
         const double r = t.wrapLatitudeDegrees(kInf, wrapped);
         EXPECT_TRUE(wrapped);
         return r;
       },
       true, kLatitudeWrapError},
      {"-inf latitude",
       [](RangePolicy& t) {
         bool wrapped = false;
         return t.wrapLatitudeDegrees(-kInf, wrapped);
       },
       true, kLatitudeWrapError},
      {"NaN longitude", [](RangePolicy& t) { return t.wrapLongitudeDegrees(kNaN, false); }, true,
       nullptr},
      {"NaN longitude after a latitude wrap",
       [](RangePolicy& t) { return t.wrapLongitudeDegrees(kNaN, true); }, true, nullptr},
      {"+inf longitude", [](RangePolicy& t) { return t.wrapLongitudeDegrees(kInf, false); },
       true, kLongitudeWrapError},
      {"-inf longitude after a latitude wrap",
       [](RangePolicy& t) { return t.wrapLongitudeDegrees(-kInf, true); }, true,
       kLongitudeWrapError},
      {"NaN height",
       [](RangePolicy& t) {
         ellipsofield::checkNegativeHeight(t.record(), t.cache(), kNaN);
         return 0.0;
       },
       false, nullptr},
      {"-0.0 height",
       [](RangePolicy& t) {
         ellipsofield::checkNegativeHeight(t.record(), t.cache(), -0.0);
         return 0.0;
       },
       false, nullptr},
      {"-inf height",
       [](RangePolicy& t) {
         ellipsofield::checkNegativeHeight(t.record(), t.cache(), -kInf);
         return 0.0;
       },
       false, kNegativeHeight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    block_.host().clearErrorStatus();
    const double result = c.run(*this);
    EXPECT_EQ(std::isnan(result), c.isNaN);
    if (c.status == nullptr) {
      EXPECT_EQ(status(), nullptr);
    } else {
      EXPECT_STREQ(status(), c.status);
    }
  }
}

// The three checks that follow the report rule, each with its event, flag and messages.
struct Check {
  // Also used to build the test name, so labels must differ even once their spaces are removed.
  const char* label;
  void (*trigger)(BlockInstance* S, DataCache& cache);
  // A pointer to member, so that a test can read the flag from whichever DataCache it triggered
  // the check on.
  std::int32_t DataCache::*flag;
  const char* warning;
  const char* error;
};

// Negative height uses the same text for warning and error; the two wraps have a separate text for
// each.
const Check kChecks[] = {
    {"negative height",
     [](BlockInstance* S, DataCache& cache) { ellipsofield::checkNegativeHeight(S, cache, -1); },
     &DataCache::negativeHeightWarned, kNegativeHeight, kNegativeHeight},
    {"latitude wrap",
     [](BlockInstance* S, DataCache& cache) {
       double phi = 100 * kRadiansPerDegree;
       bool wrapped = false;
       ellipsofield::wrapLatitude(S, cache, phi, wrapped);
     },
     &DataCache::latitudeWrapWarned, kLatitudeWrapWarning, kLatitudeWrapError},
    {"longitude wrap",
     [](BlockInstance* S, DataCache& cache) {
       double lambda = 200 * kRadiansPerDegree;
       // Passing false keeps the 180° adjustment, which has a warning of its own, out of this
       // event.
       ellipsofield::wrapLongitude(S, cache, lambda, false);
     },
     &DataCache::longitudeWrapWarned, kLongitudeWrapWarning, kLongitudeWrapError},
};

class ReportRule : public ::testing::TestWithParam<Check> {
 protected:
  void trigger() { GetParam().trigger(block_.record(), block_.cache()); }
  std::int32_t flag() { return block_.cache().*GetParam().flag; }
  const char* status() { return block_.host().errorStatus(); }

  standin::HostSession session_;
  StartedBlock block_{withAction(kNone)};
};

// The flag has to stay 0 here: a silent event must not use up the one warning that a later change
// of ACTION could allow.
TEST_P(ReportRule, NoneReportsNothing) {
  trigger();
  trigger();
  EXPECT_EQ(status(), nullptr);
  EXPECT_TRUE(session_.warnings().empty());
  EXPECT_EQ(flag(), 0);
}

TEST_P(ReportRule, WarningOncePerRunWithBlockPath) {
  block_.setAction(kWarning);
  trigger();
  EXPECT_EQ(flag(), 1);
  trigger();
  // Comparing the whole list after two triggers proves both the text and that the second trigger
  // added nothing.
  EXPECT_EQ(session_.warnings(), std::vector<std::string>{blocktest::withPath(GetParam().warning)});
  EXPECT_EQ(status(), nullptr);
}

TEST_P(ReportRule, ErrorEveryTimeWithoutSettingTheFlag) {
  block_.setAction(kError);
  trigger();
  EXPECT_STREQ(status(), GetParam().error);
  // Without clearing, the status of the first trigger would satisfy the second check even if the
  // error came only once.
  block_.host().clearErrorStatus();
  trigger();
  EXPECT_STREQ(status(), GetParam().error);
  EXPECT_EQ(flag(), 0);
  EXPECT_TRUE(session_.warnings().empty());
  // ACTION is read afresh: a warning still comes once the parameter says so.
  block_.setAction(kWarning);
  trigger();
  EXPECT_EQ(session_.warnings().size(), 1u);
}

// The warned flag silences the whole kind, not just its warnings: once it is 1, the event sets no
// error status even though ACTION now asks for Error.
TEST_P(ReportRule, WarnedKindStaysSilentUnderError) {
  block_.setAction(kWarning);
  trigger();
  block_.setAction(kError);
  trigger();
  EXPECT_EQ(status(), nullptr);
  EXPECT_EQ(session_.warnings().size(), 1u);
}

TEST_P(ReportRule, OnlyTwoAndThreeReport) {
  struct Case {
    const char* label;
    std::optional<double> action;  // none: the record has no ACTION parameter
    bool warns;
    bool errs;
  };
  // ACTION is cut toward zero and then compared with 2 and 3, so 3.7 reads as 3 and 2.5 as 2. NaN,
  // the infinities and ±1e10 become the smallest or largest 32-bit integer, which match neither. A
  // record without the parameter reports nothing.
  const Case cases[] = {
      {"0", 0.0, false, false},         {"1", 1.0, false, false},
      {"4", 4.0, false, false},         {"-2", -2.0, false, false},
      {"NaN", kNaN, false, false},      {"+inf", kInf, false, false},
      {"-inf", -kInf, false, false},    {"1e10", 1e10, false, false},
      {"-1e10", -1e10, false, false},   {"missing", std::nullopt, false, false},
      {"3.7 is Error", 3.7, false, true}, {"2.5 is Warning", 2.5, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Built anew for each row, because the vector is changed here and then moved into the host.
    std::vector<standin::ArrayPtr> parameters = blocktest::parameterArrays(withAction(kNone));
    if (c.action) {
      parameters[ellipsofield::ACTION] = standin::scalar(*c.action);
    } else {
      // Removes ACTION by dropping the last array, which relies on ACTION being the last
      // parameter.
      parameters.pop_back();
    }
    standin::HostBlock host("ellipsofield", std::string(blocktest::kBlockPath),
                            std::move(parameters));
    // A fresh cache starts with its flags at 0, so a warning in one row cannot silence the next.
    // The warnings still arrive in the fixture's session.
    DataCache cache{};
    GetParam().trigger(host.record(), cache);
    EXPECT_EQ(session_.takeWarnings().size(), c.warns ? 1u : 0u);
    EXPECT_EQ(host.errorStatus() != nullptr, c.errs);
    EXPECT_EQ(cache.*GetParam().flag, c.warns ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Checks, ReportRule, ::testing::ValuesIn(kChecks),
                         [](const ::testing::TestParamInfo<Check>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so the spaces are dropped: "negative height" becomes
                           // "negativeheight".
                           std::string name;
                           for (const char* p = info.param.label; *p != '\0'; ++p) {
                             if (*p != ' ') name += *p;
                           }
                           return name;
                         });

TEST(CurrentAction, ReadsTheParameterThroughTheOneConversion) {
  struct Case {
    double value;
    std::int32_t code;
  };
  // The fraction is cut toward zero, so 2.9 gives 2 and -0.5 gives 0. Values beyond the 32-bit
  // range stop at its ends and NaN gives the minimum. A plain cast would be undefined for NaN, the
  // infinities and 1e10, so the conversion has to handle them before casting.
  const Case cases[] = {{1, 1},
                        {2.9, 2},
                        {3.5, 3},
                        {-0.5, 0},
                        {kNaN, std::numeric_limits<std::int32_t>::min()},
                        {kInf, std::numeric_limits<std::int32_t>::max()},
                        {-kInf, std::numeric_limits<std::int32_t>::min()},
                        {1e10, std::numeric_limits<std::int32_t>::max()}};
  StartedBlock block(withAction(kNone));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    block.setAction(c.value);
    EXPECT_EQ(ellipsofield::currentAction(block.record()), c.code);
  }
}

TEST_F(RangePolicy, AdjustmentWarningNeedsLatitudeWrapWarned) {
  setAction(kWarning);
  // The latitude wrap was not warned (say it was reported as an error): no adjustment warning.
  EXPECT_NEAR(wrapLongitudeDegrees(30, true), 210, kDegreeTolerance);
  EXPECT_TRUE(warnings().empty());
  EXPECT_EQ(cache().longitudeAdjustWarned, 0);

  // Set by hand in place of a latitude wrap that warned. The longitude 30 is in range, so the
  // adjustment is the only thing left to report, and two calls must give one warning.
  cache().latitudeWrapWarned = 1;
  wrapLongitudeDegrees(30, true);
  wrapLongitudeDegrees(30, true);
  EXPECT_EQ(warnings(), std::vector<std::string>{blocktest::withPath(kLongitudeAdjustWarning)});
  EXPECT_EQ(cache().longitudeAdjustWarned, 1);
}

// The flag that the adjustment warning depends on is set, so only ACTION holds it back. The shift
// from 30 to 210 takes place all the same: reporting never decides the value.
TEST_F(RangePolicy, AdjustmentHasNoErrorBranch) {
  setAction(kError);
  cache().latitudeWrapWarned = 1;
  EXPECT_NEAR(wrapLongitudeDegrees(30, true), 210, kDegreeTolerance);
  EXPECT_EQ(status(), nullptr);
  EXPECT_EQ(cache().longitudeAdjustWarned, 0);
  EXPECT_TRUE(warnings().empty());
}

// One element with every event, in the order the outputs callback runs the checks.
std::vector<std::string> warningsForOneBadElement(std::optional<std::string> path,
                                                  double& latitude, double& longitude) {
  standin::HostSession session;
  StartedBlock block(withAction(kWarning), std::move(path));
  double phi = 100 * kRadiansPerDegree;
  double lambda = 200 * kRadiansPerDegree;
  bool wrapped = false;
  ellipsofield::checkNegativeHeight(block.record(), block.cache(), -1);
  // Must come before the longitude: it sets wrapped and, under Warning, latitudeWrapWarned. The
  // adjustment warning needs both, so swapping the two calls would lose that warning and leave the
  // longitude at -160.
  ellipsofield::wrapLatitude(block.record(), block.cache(), phi, wrapped);
  ellipsofield::wrapLongitude(block.record(), block.cache(), lambda, wrapped);
  latitude = phi / kRadiansPerDegree;
  longitude = lambda / kRadiansPerDegree;
  EXPECT_EQ(block.host().errorStatus(), nullptr);
  return session.warnings();
}

// Three calls give four warnings, since wrapLongitude reports the adjustment first and then the
// wrap. The longitude goes from 200 to 380 by the shift and then to 20 by the wrap.
TEST(RangePolicyWarnings, ComeInCheckOrderWithTheBlockPath) {
  double latitude = 0, longitude = 0;
  const std::vector<std::string> expected = {
      blocktest::withPath(kNegativeHeight), blocktest::withPath(kLatitudeWrapWarning),
      blocktest::withPath(kLongitudeAdjustWarning), blocktest::withPath(kLongitudeWrapWarning)};
  EXPECT_EQ(warningsForOneBadElement(std::string(blocktest::kBlockPath), latitude, longitude),
            expected);
  EXPECT_NEAR(latitude, 80, kDegreeTolerance);
  EXPECT_NEAR(longitude, 20, kDegreeTolerance);
}

// With no path, the message stands alone, without the "block '...': " prefix.
TEST(RangePolicyWarnings, AreBareWithoutABlockPath) {
  double latitude = 0, longitude = 0;
  const std::vector<std::string> expected = {kNegativeHeight, kLatitudeWrapWarning,
                                             kLongitudeAdjustWarning, kLongitudeWrapWarning};
  EXPECT_EQ(warningsForOneBadElement(std::nullopt, latitude, longitude), expected);
}

// Calls the formatter directly. It takes no cache, so the limit of one warning per run does not
// apply and both calls must show up. The 5000-character path would expose a message cut short by a
// fixed-size buffer.
TEST(WarnWithBlockPath, FormatsLongPathsInFull) {
  standin::HostSession session;
  const std::string path(5000, 'p');
  standin::HostBlock host("ellipsofield", path, blocktest::parameterArrays(Settings{}));
  ellipsofield::warnWithBlockPath(host.record(), kLongitudeAdjustWarning);
  ellipsofield::warnWithBlockPath(host.record(), "");
  const std::vector<std::string> expected = {"block '" + path + "': " + kLongitudeAdjustWarning,
                                             "block '" + path + "': "};
  EXPECT_EQ(session.warnings(), expected);
}

}  // namespace
