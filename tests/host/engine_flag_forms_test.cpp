// The forms a host's FLAG can take in an engine call, through the module as the host loads it:
// the first real element of any numeric class, truncated toward zero and saturated, so that a
// value that only rounds to a flag, or lies beyond the 32-bit range, names no callback.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/host_arrays.h"
#include "tests/support/bit_compare.h"
#include "tests/support/block_messages.h"
#include "tests/support/equator_block.h"
#include "tests/support/stated_value.h"

namespace {

using ellipsofield::testing::bitIdentical;
using ellipsofield::testing::EquatorBlock;
using ellipsofield::testing::kEquatorialGravity;
using ellipsofield::testing::kUnwrittenOutput;
using standin::ArrayClass;
using standin::ArrayPtr;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The loop below tells the outcomes apart by the error status, the period of the first sample time
// and the output. SampleTimes changes the period to -1.0, Outputs writes the output, and NoFlag
// sets the error status and leaves the other two alone.
enum class Row { SampleTimes, Outputs, NoFlag };

struct FlagForm {
  const char* label;
  ArrayPtr flag;
  Row row;
};

std::vector<FlagForm> flagForms() {
  std::vector<FlagForm> forms;
  auto add = [&forms](const char* label, ArrayPtr flag, Row row) {
    forms.push_back({label, std::move(flag), row});
  };
  add("-0.5 truncates to 0", standin::scalar(-0.5), Row::NoFlag);
  add("-0", standin::scalar(-0.0), Row::NoFlag);
  add("+inf", standin::scalar(kInf), Row::NoFlag);
  add("-inf", standin::scalar(-kInf), Row::NoFlag);
  // No 32-bit integer holds 1e300, so it saturates to 2147483647, which is no callback's number.
  add("1e300", standin::scalar(1e300), Row::NoFlag);
  add("-1e300", standin::scalar(-1e300), Row::NoFlag);
  add("NaN", standin::scalar(std::numeric_limits<double>::quiet_NaN()), Row::NoFlag);
  // Rounding would make 101 of this value and reach the sample times; truncation makes 100, which
  // names nothing.
  add("100.9999 truncates to 100", standin::scalar(100.9999), Row::NoFlag);
  add("101.9999 truncates to 101", standin::scalar(101.9999), Row::SampleTimes);
  add("104.9999 truncates to 104", standin::scalar(104.9999), Row::Outputs);
  add("-104", standin::scalar(-104.0), Row::NoFlag);
  add("logical true", standin::numericRow(ArrayClass::Logical, {1.0}), Row::NoFlag);
  add("logical false", standin::numericRow(ArrayClass::Logical, {0.0}), Row::NoFlag);
  add("int8 101", standin::numericRow(ArrayClass::Int8, {101.0}), Row::SampleTimes);
  add("uint8 104", standin::numericRow(ArrayClass::Uint8, {104.0}), Row::Outputs);
  add("int16 104", standin::numericRow(ArrayClass::Int16, {104.0}), Row::Outputs);
  add("uint16 101", standin::numericRow(ArrayClass::Uint16, {101.0}), Row::SampleTimes);
  add("int32 104", standin::numericRow(ArrayClass::Int32, {104.0}), Row::Outputs);
  add("int32 -104", standin::numericRow(ArrayClass::Int32, {-104.0}), Row::NoFlag);
  add("uint32 2^32 - 1", standin::numericRow(ArrayClass::Uint32, {4294967295.0}), Row::NoFlag);
  add("int64 104", standin::numericRow(ArrayClass::Int64, {104.0}), Row::Outputs);
  // 4294967400 is 2^32 + 104, so keeping only the low 32 bits would leave 104 and compute outputs.
  // Saturation gives 2147483647 instead.
  add("int64 2^32 + 104", standin::numericRow(ArrayClass::Int64, {4294967400.0}), Row::NoFlag);
  add("uint64 101", standin::numericRow(ArrayClass::Uint64, {101.0}), Row::SampleTimes);
  add("single 104.5", standin::numericRow(ArrayClass::Single, {104.5}), Row::Outputs);
  // The second element, 104, would write the output if it were the one read, so an unwritten
  // output shows that the first element decides.
  add("int8 row, first element 101", standin::numericRow(ArrayClass::Int8, {101.0, 104.0}),
      Row::SampleTimes);
  return forms;
}

TEST(EngineFlagForms, ThroughTheLoadedModule) {
  // The list is a temporary that the range-for keeps alive until the loop ends, and with it the
  // arrays whose raw pointers go into the engine calls.
  for (const FlagForm& form : flagForms()) {
    SCOPED_TRACE(form.label);
    // A fresh block for each form keeps a period or an output left by one flag from passing for
    // the work of the next.
    EquatorBlock block;
    block.engineCall(form.flag.get());
    const BlockInstance* S = block.record();

    switch (form.row) {
      case Row::SampleTimes:
        EXPECT_EQ(block.errorStatus(), nullptr);
        EXPECT_EQ(S->sampleTimes[0].period, -1.0);
        EXPECT_TRUE(bitIdentical(block.output(), kUnwrittenOutput));
        break;
      case Row::Outputs:
        EXPECT_EQ(block.errorStatus(), nullptr);
        // The period is still 0.0, which shows that flag 104 did not run the sample-time callback
        // as well.
        EXPECT_EQ(S->sampleTimes[0].period, 0.0);
        EXPECT_TRUE(bitIdentical(block.output(), kEquatorialGravity));
        break;
      case Row::NoFlag:
        EXPECT_STREQ(block.errorStatus(), ellipsofield::testing::kInvalidEngineFlag);
        EXPECT_EQ(S->sampleTimes[0].period, 0.0);
        EXPECT_TRUE(bitIdentical(block.output(), kUnwrittenOutput));
        EXPECT_NE(S->userData, nullptr) << "the running cache is untouched";
        break;
    }
  }
}

}  // namespace
