#include "block/dialog_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "block_test_support.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"
#include "tests/support/block_messages.h"

namespace {

using blocktest::Settings;
using ellipsofield::mdlCheckParameters;
using standin::ArrayClass;
using standin::ArrayPtr;

// Messages by parameter position.
using ellipsofield::testing::kParameterMessages;
// Indexed by parameter position like kParameterMessages, so the order must follow the parameter
// constants. The names only label failures in the traces.
const char* const kNames[] = {"MODEL", "UNITS", "NO_ATMOS", "PRECESSING", "MONTH",
                              "DAY",   "YEAR",  "NO_CENTRIFUGAL", "ACTION"};

// A valid set that is not all defaults, so a check reading the wrong parameter shows.
Settings validSettings() {
  Settings s;
  s.model = 2;
  s.units = 2;
  s.noAtmos = 1;
  s.precessing = 1;
  // 29 February 2000 is valid only through the leap-year rule, so a test that changes the month or
  // year must keep the 29th legal, or the DAY message appears instead.
  s.month = 2;
  s.day = 29;
  s.year = 2000;
  s.noCentrifugal = 1;
  s.action = 3;
  return s;
}

// Runs the check on `parameters` and returns the status it leaves (null: none).
const char* checkStatus(std::vector<ArrayPtr> parameters) {
  // The block is destroyed on return, so the status handed back must be a text that outlives it.
  standin::HostBlock block("ellipsofield", std::string(blocktest::kBlockPath),
                           std::move(parameters));
  mdlCheckParameters(block.record());
  return block.errorStatus();
}

// `base` (by default the valid set) with parameter k replaced by `replacement`.
std::vector<ArrayPtr> withParameter(int k, ArrayPtr replacement,
                                    const Settings& base = validSettings()) {
  std::vector<ArrayPtr> parameters = blocktest::parameterArrays(base);
  // The index is not checked, so k must lie within the list. The other parameters stay those of
  // `base`, which must be valid for a failure to be put down to k.
  parameters[k] = std::move(replacement);
  return parameters;
}

void expectStatus(const char* status, const char* expected) {
  // A null `expected` means that the set must pass.
  if (expected == nullptr) {
    EXPECT_EQ(status, nullptr) << status;
  } else {
    // The assertion leaves only this helper, so a caller's loop still goes on to its remaining
    // cases.
    ASSERT_NE(status, nullptr);
    EXPECT_STREQ(status, expected);
  }
}

TEST(DialogParameterCheck, ValidSetLeavesStatusUntouched) {
  // The last comparison is of addresses, not of text, so it holds only if the check leaves the
  // pointer itself alone: neither cleared nor replaced by an equal text.
  static const char kEarlier[] = "an earlier status";
  standin::HostBlock block("ellipsofield", std::nullopt,
                           blocktest::parameterArrays(validSettings()));
  mdlCheckParameters(block.record());
  EXPECT_EQ(block.errorStatus(), nullptr);
  block.record()->errorStatus = kEarlier;
  mdlCheckParameters(block.record());
  EXPECT_EQ(block.errorStatus(), kEarlier);
}

TEST(DialogParameterCheck, TypeFailuresGiveTheParametersMessage) {
  struct Kind {
    const char* label;
    // A function and not an array, because each array is moved into a parameter list and every
    // position needs a fresh one.
    std::function<ArrayPtr()> make;
  };
  // The numeric kinds hold 1, which is in range for every parameter but YEAR, so apart from YEAR a
  // refusal can come only from the array's class.
  const Kind kinds[] = {
      {"empty", [] { return standin::emptyArray(); }},
      {"complex", [] { return standin::complexScalar(1, 2); }},
      {"text", [] { return standin::text("1"); }},
      {"int32", [] { return standin::numericRow(ArrayClass::Int32, {1}); }},
      {"single", [] { return standin::numericRow(ArrayClass::Single, {1}); }},
      {"uint8", [] { return standin::numericRow(ArrayClass::Uint8, {1}); }},
      {"logical", [] { return standin::numericRow(ArrayClass::Logical, {1}); }},
  };
  for (int k = 0; k < ellipsofield::kDialogParameterCount; ++k) {
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::string(kNames[k]) + " " + kind.label);
      expectStatus(checkStatus(withParameter(k, kind.make())), kParameterMessages[k]);
    }
  }
}

TEST(DialogParameterCheck, MissingParametersFailWithoutReadingThem) {
  // Check order runs YEAR before DAY, so a record cut after DAY reports YEAR.
  struct Case {
    const char* label;
    std::size_t count;
    const char* expected;
  };
  // A count of 6 keeps positions 0 to 5, and DAY is 5 and YEAR 6. DAY is then present and valid,
  // yet YEAR is the parameter reported.
  static const Case kCases[] = {
      {"none", 0, kParameterMessages[ellipsofield::MODEL]},
      {"up to MONTH", 5, kParameterMessages[ellipsofield::YEAR]},
      {"up to DAY", 6, kParameterMessages[ellipsofield::YEAR]},
      {"up to YEAR", 7, kParameterMessages[ellipsofield::NO_CENTRIFUGAL]},
      {"up to NO_CENTRIFUGAL", 8, kParameterMessages[ellipsofield::ACTION]},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::vector<ArrayPtr> parameters = blocktest::parameterArrays(validSettings());
    parameters.resize(c.count);
    expectStatus(checkStatus(std::move(parameters)), c.expected);
  }
}

// One value put into the valid set. When `passes` is false the message must be that of the same
// parameter, so the value has to fail its own check before any later one sees it.
struct ValueCase {
  const char* label;
  int parameter;
  double value;
  bool passes;
};

// Every range test compares the value truncated toward zero.
const ValueCase kValueCases[] = {
    {"MODEL 0.9 is 0", ellipsofield::MODEL, 0.9, false},
    {"MODEL 1", ellipsofield::MODEL, 1, true},
    {"MODEL 3.99 is 3", ellipsofield::MODEL, 3.99, true},
    {"MODEL 4", ellipsofield::MODEL, 4, false},
    {"MODEL -0.5 is 0", ellipsofield::MODEL, -0.5, false},
    {"UNITS 0", ellipsofield::UNITS, 0, false},
    {"UNITS 2.99 is 2", ellipsofield::UNITS, 2.99, true},
    {"UNITS 3", ellipsofield::UNITS, 3, false},
    {"NO_ATMOS -0.5 is 0", ellipsofield::NO_ATMOS, -0.5, true},
    {"NO_ATMOS 1.9 is 1", ellipsofield::NO_ATMOS, 1.9, true},
    {"NO_ATMOS 2", ellipsofield::NO_ATMOS, 2, false},
    {"NO_ATMOS -1", ellipsofield::NO_ATMOS, -1, false},
    {"PRECESSING 0", ellipsofield::PRECESSING, 0, true},
    {"PRECESSING 2", ellipsofield::PRECESSING, 2, false},
    {"PRECESSING -1.5", ellipsofield::PRECESSING, -1.5, false},
    {"MONTH 0.9 is 0", ellipsofield::MONTH, 0.9, false},
    {"MONTH 12.5 is 12", ellipsofield::MONTH, 12.5, true},
    {"MONTH 13", ellipsofield::MONTH, 13, false},
    {"YEAR 1999.99 is 1999", ellipsofield::YEAR, 1999.99, false},
    {"YEAR 2000", ellipsofield::YEAR, 2000, true},
    {"YEAR -2000", ellipsofield::YEAR, -2000, false},
    {"DAY 0.5 is 0", ellipsofield::DAY, 0.5, false},
    {"DAY 1", ellipsofield::DAY, 1, true},
    {"NO_CENTRIFUGAL 0.99 is 0", ellipsofield::NO_CENTRIFUGAL, 0.99, true},
    {"NO_CENTRIFUGAL 2", ellipsofield::NO_CENTRIFUGAL, 2, false},
    {"ACTION 0", ellipsofield::ACTION, 0, false},
    {"ACTION 1", ellipsofield::ACTION, 1, true},
    {"ACTION 3.99 is 3", ellipsofield::ACTION, 3.99, true},
    {"ACTION 4", ellipsofield::ACTION, 4, false},
};

// Truncation is told apart from other roundings: 3.99 must count as 3, where rounding to nearest
// gives 4, and -0.5 must count as 0, where rounding down gives -1. That 0 passes for NO_ATMOS and
// fails for MODEL.
TEST(DialogParameterCheck, RangeTestsUseTheTruncatedValue) {
  for (const ValueCase& c : kValueCases) {
    SCOPED_TRACE(c.label);
    expectStatus(checkStatus(withParameter(c.parameter, standin::scalar(c.value))),
                 c.passes ? nullptr : kParameterMessages[c.parameter]);
  }
}

TEST(DialogParameterCheck, ArraysCountByTheirFirstElement) {
  struct Case {
    const char* label;
    int parameter;
    std::vector<double> values;
    bool passes;
  };
  // Each array mixes values that would pass with values that would fail, so reading any element
  // but the first turns the expected result round: [2 9 9] passes as MODEL 2 and [9 2 2] fails as
  // MODEL 9.
  const Case cases[] = {
      {"MODEL [2 9 9]", ellipsofield::MODEL, {2, 9, 9}, true},
      {"MODEL [9 2 2]", ellipsofield::MODEL, {9, 2, 2}, false},
      {"MONTH [13 1]", ellipsofield::MONTH, {13, 1}, false},
      {"DAY [29 40] in February 2000", ellipsofield::DAY, {29, 40}, true},
      {"DAY [30 1] in February 2000", ellipsofield::DAY, {30, 1}, false},
      {"ACTION [2 0]", ellipsofield::ACTION, {2, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    expectStatus(checkStatus(withParameter(c.parameter, standin::row(c.values))),
                 c.passes ? nullptr : kParameterMessages[c.parameter]);
  }
  // A column counts the same way.
  expectStatus(checkStatus(withParameter(ellipsofield::MODEL,
                                         standin::doubleArray(2, 1, {3, 0}))),
               nullptr);
}

// Each case spoils two parameters and names the one whose message must win. The check order is not
// the positional order throughout: YEAR comes before DAY.
TEST(DialogParameterCheck, OnlyTheFirstBadParameterInCheckOrderIsReported) {
  struct Case {
    const char* label;
    std::vector<std::pair<int, double>> bad;
    const char* expected;
  };
  const Case cases[] = {
      {"MONTH 13 and DAY 40", {{ellipsofield::MONTH, 13}, {ellipsofield::DAY, 40}},
       kParameterMessages[ellipsofield::MONTH]},
      {"YEAR 1990 and DAY 40", {{ellipsofield::YEAR, 1990}, {ellipsofield::DAY, 40}},
       kParameterMessages[ellipsofield::YEAR]},
      {"DAY 40 and NO_CENTRIFUGAL 2",
       {{ellipsofield::DAY, 40}, {ellipsofield::NO_CENTRIFUGAL, 2}},
       kParameterMessages[ellipsofield::DAY]},
      {"DAY 40 and ACTION 0", {{ellipsofield::DAY, 40}, {ellipsofield::ACTION, 0}},
       kParameterMessages[ellipsofield::DAY]},
      {"ACTION 0 and MODEL 0", {{ellipsofield::ACTION, 0}, {ellipsofield::MODEL, 0}},
       kParameterMessages[ellipsofield::MODEL]},
      {"PRECESSING 2 and UNITS 5", {{ellipsofield::PRECESSING, 2}, {ellipsofield::UNITS, 5}},
       kParameterMessages[ellipsofield::UNITS]},
      {"NO_CENTRIFUGAL 3 and ACTION 9",
       {{ellipsofield::NO_CENTRIFUGAL, 3}, {ellipsofield::ACTION, 9}},
       kParameterMessages[ellipsofield::NO_CENTRIFUGAL]},
      {"YEAR 1999 and NO_ATMOS 7", {{ellipsofield::YEAR, 1999}, {ellipsofield::NO_ATMOS, 7}},
       kParameterMessages[ellipsofield::NO_ATMOS]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<ArrayPtr> parameters = blocktest::parameterArrays(validSettings());
    // Values are stored by position, so the order in which a case lists its pair has no effect;
    // ACTION is listed before MODEL in one of them.
    for (const auto& [k, value] : c.bad) parameters[k] = standin::scalar(value);
    expectStatus(checkStatus(std::move(parameters)), c.expected);
  }
  // A type failure and a range failure follow the same order.
  std::vector<ArrayPtr> parameters = blocktest::parameterArrays(validSettings());
  parameters[ellipsofield::NO_ATMOS] = standin::scalar(5);
  // NO_ATMOS has the right type but a bad value, and the later PRECESSING has the wrong type. That
  // NO_ATMOS is reported shows that types are not all checked ahead of the ranges.
  parameters[ellipsofield::PRECESSING] = standin::text("0");
  expectStatus(checkStatus(std::move(parameters)), kParameterMessages[ellipsofield::NO_ATMOS]);
}

// Each case has a month and a year that pass their own checks, so a refusal can only carry the DAY
// message, even where the year is what makes the 29th wrong.
TEST(DialogParameterCheck, CalendarFollowsTheGregorianRule) {
  struct Case {
    const char* label;
    double month;
    double day;
    double year;
    bool passes;
  };
  // 2000 and 2400 divide by 400 and are leap years; 2100 divides by 100 but not by 400 and is not.
  // Month, day and year are all truncated before the calendar is consulted: 2004.9 is the leap
  // year 2004, and month 2.5 is February.
  static const Case kCases[] = {
      {"29 Feb 2000", 2, 29, 2000, true},
      {"29 Feb 2004", 2, 29, 2004, true},
      {"29 Feb 2400", 2, 29, 2400, true},
      {"29 Feb 2001", 2, 29, 2001, false},
      {"29 Feb 2100", 2, 29, 2100, false},
      {"28 Feb 2001", 2, 28, 2001, true},
      {"30 Feb 2000", 2, 30, 2000, false},
      {"30 Feb 2004", 2, 30, 2004, false},
      {"29.9 Feb 2001 counts as 29", 2, 29.9, 2001, false},
      {"29 Feb 2004.9 counts as 2004", 2, 29, 2004.9, true},
      {"29 Feb 2100.5 counts as 2100", 2, 29, 2100.5, false},
      {"29 in month 2.5 of 2001 counts as February", 2.5, 29, 2001, false},
      {"31 Jan", 1, 31, 2001, true},
      {"31.7 Jan counts as 31", 1, 31.7, 2001, true},
      {"32 Jan", 1, 32, 2001, false},
      {"0 Jan", 1, 0, 2001, false},
      {"30 Apr", 4, 30, 2001, true},
      {"31 Apr", 4, 31, 2001, false},
      {"31 Jun", 6, 31, 2001, false},
      {"31 Sep", 9, 31, 2001, false},
      {"31 Nov", 11, 31, 2001, false},
      {"31 Mar", 3, 31, 2001, true},
      {"31 Dec", 12, 31, 2001, true},
      {"31 Dec 12.5 counts as December", 12.5, 31, 2001, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    Settings s = validSettings();
    s.month = c.month;
    s.day = c.day;
    s.year = c.year;
    expectStatus(checkStatus(blocktest::parameterArrays(s)),
                 c.passes ? nullptr : kParameterMessages[ellipsofield::DAY]);
  }
}

// NaN, infinities and values far beyond 32 bits go through the one conversion: NaN and −∞ land
// below every range, +∞ and 1e10 above it. YEAR has no upper bound, so the large ones pass it.
TEST(DialogParameterCheck, AvoidUndefinedBehavior) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  // The last two lie one beyond each end of the 32-bit range, where a plain cast to a 32-bit
  // integer would be undefined.
  const double values[] = {kNaN, kInf, -kInf, 1e10, -1e10, 2147483648.0, -2147483649.0};
  // 1 March, so that a saturated year, odd and so not a leap year, leaves the day valid.
  Settings base = validSettings();
  base.month = 3;
  base.day = 1;
  for (int k = 0; k < ellipsofield::kDialogParameterCount; ++k) {
    for (double value : values) {
      SCOPED_TRACE(std::string(kNames[k]) + " " + std::to_string(value));
      // Comparing NaN with 0 gives false, so NaN is expected to fail for YEAR as well; only the
      // infinite and the two large positive years pass.
      const bool passes = k == ellipsofield::YEAR && value > 0;
      expectStatus(checkStatus(withParameter(k, standin::scalar(value), base)),
                   passes ? nullptr : kParameterMessages[k]);
    }
  }
}

TEST(DialogParameterValue, MissingParameterIsNaN) {
  std::vector<ArrayPtr> parameters = blocktest::parameterArrays(validSettings());
  // Leaves positions 0 to 2, so UNITS can still be read while MONTH and ACTION are past the end.
  // The negative index must give NaN in the same way.
  parameters.resize(3);
  standin::HostBlock block("ellipsofield", std::nullopt, std::move(parameters));
  EXPECT_EQ(ellipsofield::parameterValue(block.record(), ellipsofield::UNITS), 2.0);
  EXPECT_TRUE(std::isnan(ellipsofield::parameterValue(block.record(), ellipsofield::MONTH)));
  EXPECT_TRUE(std::isnan(ellipsofield::parameterValue(block.record(), -1)));
  // The NaN of a missing parameter converts to the smallest 32-bit integer. That is below every
  // allowed range, so a missing parameter fails an ordinary range test.
  EXPECT_EQ(ellipsofield::parameterCode(block.record(), ellipsofield::ACTION),
            std::numeric_limits<std::int32_t>::min());
}

}  // namespace
