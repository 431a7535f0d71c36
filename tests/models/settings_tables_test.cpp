#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "models/action_table.h"
#include "models/gravity_call_constants.h"
#include "models/method_table.h"
#include "models/parameter_rules.h"
#include "models/unit_table.h"
#include "models/wgs84_constants.h"

namespace ellipsofield {
namespace {

// Codes around the tables' own: none of them names a method, a unit system or an action.
const std::int32_t kOtherCodes[] = {INT32_MIN, -1, 0, 4, 2000, INT32_MAX};

// Each entry of a table is found by its code and by its name, and by nothing else; no two share
// a name. `codeOf` gives an entry's code, `find` and `named` look one up by code and by name,
// `isCode` is the parameter check's test.
template <typename Entry, std::size_t N, typename CodeOf, typename Find, typename Named,
          typename IsCode>
void expectEachEntryFoundAlone(const Entry (&table)[N], CodeOf codeOf, Find find, Named named,
                               IsCode isCode) {
  std::set<std::string> names;
  for (const Entry& entry : table) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(find(codeOf(entry)), &entry);
    EXPECT_EQ(named(entry.name), &entry);
    EXPECT_TRUE(isCode(codeOf(entry)));
    EXPECT_TRUE(names.insert(entry.name).second) << "two entries share a name";
  }
  for (const std::int32_t code : kOtherCodes) {
    SCOPED_TRACE(code);
    EXPECT_EQ(find(code), nullptr);
    EXPECT_FALSE(isCode(code));
  }
  EXPECT_EQ(named(""), nullptr);
}

TEST(MethodTableTest, EachMethodIsFoundByItsCodeAndItsNameAlone) {
  expectEachEntryFoundAlone(
      kMethods, [](const MethodTraits& m) { return static_cast<std::int32_t>(m.method); },
      [](std::int32_t code) { return findMethod(static_cast<GravityMethod>(code)); },
      [](const char* name) { return methodNamed(name); }, isMethodCode);
  EXPECT_EQ(methodNamed("Exact"), nullptr);  // names are matched as they are spelt
}

// A height limit comes with its warning, no limit with none; the vector is given by a method
// that reads the longitude, which its direction needs.
TEST(MethodTableTest, EachMethodsTraitsHangTogether) {
  for (const MethodTraits& method : kMethods) {
    SCOPED_TRACE(method.name);
    EXPECT_EQ(method.heightLimitWarning != nullptr, std::isfinite(method.heightLimit));
    EXPECT_EQ(heightLimitOf(method.method), method.heightLimit);
    EXPECT_TRUE(!method.givesVector || method.readsLongitude);
    EXPECT_GT(method.groupedFromWidth, 0);
  }
  // What a code that is no method answers: the widest reading, no limit, no vector.
  const auto none = static_cast<GravityMethod>(0);
  EXPECT_TRUE(readsLongitude(none));
  EXPECT_EQ(heightLimitOf(none), kNoHeightLimit);
  EXPECT_FALSE(givesVector(none));
}

TEST(UnitTableTest, EachUnitSystemIsFoundByItsCodeAndItsNameAlone) {
  expectEachEntryFoundAlone(
      kUnitSystems, [](const UnitTraits& u) { return static_cast<std::int32_t>(u.units); },
      [](std::int32_t code) { return findUnitSystem(static_cast<UnitSystem>(code)); },
      [](const char* name) { return unitSystemNamed(name); }, isUnitSystemCode);
}

TEST(ActionTableTest, EachActionIsFoundByItsCodeAndItsNameAlone) {
  expectEachEntryFoundAlone(
      kActions, [](const ActionTraits& a) { return a.code; },
      [](std::int32_t code) { return findAction(code); },
      [](const char* name) { return actionNamed(name); }, isActionCode);
}

// The formed constants take each scale from the table as it stands: the height's from the length
// scale, the result's from the acceleration scale, neither from the other.
TEST(UnitTableTest, FormedConstantsTakeBothScalesFromTheTable) {
  Wgs84Constants constants;
  fillWgs84Constants(constants);
  for (const UnitTraits& units : kUnitSystems) {
    SCOPED_TRACE(units.name);
    GravitySettings settings{GravityMethod::Exact, units.units, true, false, 1, 1.0, 2000.0, true};
    const EvaluationConstants formed = formEvaluationConstants(settings, constants);
    EXPECT_EQ(formed.heightScale, units.lengthScale);
    EXPECT_EQ(formed.outputScale, units.accelerationScale);
    EXPECT_EQ(formed.gravity.outputScale, units.accelerationScale);
  }
  // Feet: 1/0.3048 and its reciprocal as the nearest doubles, the bits heights have always had.
  const UnitTraits* feet = findUnitSystem(UnitSystem::English);
  ASSERT_NE(feet, nullptr);
  EXPECT_EQ(feet->accelerationScale, 3.280839895013123);
  EXPECT_EQ(feet->lengthScale, 1.0 / 3.280839895013123);
}

// Every refusal but None has a message of its own: a check that answers with the wrong code
// would otherwise give another parameter's text.
TEST(RefusalTest, EachRefusalHasItsOwnMessage) {
  EXPECT_EQ(refusalMessage(Refusal::None), nullptr);
  std::set<std::string> messages;
  for (std::int32_t code = static_cast<std::int32_t>(Refusal::Model);
       code <= static_cast<std::int32_t>(Refusal::PrecessingRotationRateBase); ++code) {
    SCOPED_TRACE(code);
    const char* message = refusalMessage(static_cast<Refusal>(code));
    ASSERT_NE(message, nullptr);
    EXPECT_NE(std::string(message), "");
    EXPECT_TRUE(messages.insert(message).second) << "two refusals share a message";
  }
}

// The settings check answers in the block's order, by code.
TEST(RefusalTest, TheSettingsCheckAnswersTheFirstRefusalInTheBlocksOrder) {
  struct Case {
    const char* label;
    GravitySettings settings;
    Refusal expected;
  };
  const auto exact = GravityMethod::Exact;
  const auto metric = UnitSystem::Metric;
  const Case kCases[] = {
      {"accepted", {exact, metric, true, true, 2, 29.0, 2000.0, true}, Refusal::None},
      {"no method before no units",
       {GravityMethod{0}, UnitSystem{0}, true, false, 1, 1.0, 2000.0, true},
       Refusal::Model},
      {"no units", {exact, UnitSystem{3}, true, false, 1, 1.0, 2000.0, true}, Refusal::Units},
      {"date unread when not precessing",
       {exact, metric, true, false, 13, 0.0, 1.0, true},
       Refusal::None},
      {"month before year", {exact, metric, true, true, 13, 1.0, 1999.0, true}, Refusal::Month},
      {"year before day", {exact, metric, true, true, 2, 30.0, 1999.0, true}, Refusal::Year},
      {"29 February of a common year",
       {exact, metric, true, true, 2, 29.0, 2001.0, true},
       Refusal::Day},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(refusedSetting(c.settings), c.expected);
  }
}

}  // namespace
}  // namespace ellipsofield
