// FLAG in every numeric class, through the module as the host loads it, with the stand-in's
// mxGetPr answering as hosts commonly do: the data of an array of any class, allocated at its
// exact size. A module that took that pointer as doubles for a narrower class would read beyond
// the array (the sanitizer build stops it) and judge FLAG by bytes that are not its value; one
// that took it for a 64-bit integer class would judge the integer's bits as a double.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/block_engine.h"
#include "platform/host_arrays.h"
#include "tests/support/bit_compare.h"
#include "tests/support/dialog_settings.h"
#include "tests/support/equator_block.h"
#include "tests/support/loaded_module.h"
#include "tests/support/stated_value.h"

#if defined(__SANITIZE_ADDRESS__)
#define ELLIPSOFIELD_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ELLIPSOFIELD_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

using ellipsofield::testing::bitIdentical;
using ellipsofield::testing::EquatorBlock;
using ellipsofield::testing::kEquatorialGravity;
using ellipsofield::testing::moduleEntry;
using standin::ArrayClass;
using standin::ArrayPtr;

struct NumericClass {
  const char* label;
  ArrayClass arrayClass;
};

const NumericClass kNumericClasses[] = {
    {"double", ArrayClass::Double}, {"single", ArrayClass::Single}, {"int8", ArrayClass::Int8},
    {"uint8", ArrayClass::Uint8},   {"int16", ArrayClass::Int16},   {"uint16", ArrayClass::Uint16},
    {"int32", ArrayClass::Int32},   {"uint32", ArrayClass::Uint32}, {"int64", ArrayClass::Int64},
    {"uint64", ArrayClass::Uint64},
};

// The vector of a stand-alone record with nine valid parameters and MODEL 1.
std::vector<double> taylorSeriesSizes() {
  std::vector<double> v(38, 0.0);
  v[2] = 1.0;
  v[3] = 2.0;
  v[6] = 1.0;
  v[7] = 9.0;
  v[19] = 5200229.0;
  v[23] = 8194.0;
  v[31] = 2050.0;
  return v;
}

// [sys] = ellipsofield([], [], [], flag, <nine parameters>) at the command line: the sizes vector,
// or the message the call ended with.
struct CommandLineResult {
  std::optional<std::string> error;
  std::vector<double> sizes;
};

CommandLineResult commandLineSizes(const mxArray* flag) {
  standin::HostSession session;  // the stand-alone record's host memory
  std::vector<ArrayPtr> owned;
  for (int k = 0; k < 3; ++k) owned.push_back(standin::emptyArray());
  std::vector<const mxArray*> right;
  for (const ArrayPtr& a : owned) right.push_back(a.get());
  right.push_back(flag);
  const std::vector<ArrayPtr> parameters = ellipsofield::testing::parameterArrays({});
  for (const ArrayPtr& p : parameters) right.push_back(p.get());

  mxArray* left[1] = {nullptr};
  CommandLineResult result;
  result.error =
      standin::callModule(moduleEntry(), 1, left, static_cast<int>(right.size()), right.data());
  const ArrayPtr vector(left[0]);
  if (vector != nullptr && mxGetM(vector.get()) == 38 && mxGetN(vector.get()) == 1) {
    const double* values = mxGetPr(vector.get());
    result.sizes.assign(values, values + 38);
  }
  return result;
}

TEST(HostArrayClasses, FlagOfEveryNumericClassCountsByItsValue) {
  const std::vector<double> expectedSizes = taylorSeriesSizes();
  for (const NumericClass& c : kNumericClasses) {
    SCOPED_TRACE(c.label);
    {
      SCOPED_TRACE("command line, FLAG 0");
      const ArrayPtr flag = standin::numericRow(c.arrayClass, {0.0});
      const CommandLineResult result = commandLineSizes(flag.get());
      EXPECT_FALSE(result.error.has_value()) << result.error.value_or("");
      EXPECT_EQ(result.sizes, expectedSizes);
    }
    {
      SCOPED_TRACE("engine call, FLAG 104");
      const ArrayPtr flag = standin::numericRow(c.arrayClass, {104.0});
      EquatorBlock block;
      block.engineCall(flag.get());
      EXPECT_EQ(block.errorStatus(), nullptr) << block.errorStatus();
      EXPECT_TRUE(bitIdentical(block.output(), kEquatorialGravity));
    }
  }
}

#ifdef ELLIPSOFIELD_ADDRESS_SANITIZER
// What a module that took mxGetPr as doubles for every class would do with an int8 FLAG.
[[gnu::noinline]] double firstElementAsDouble(const mxArray* array) {
  const volatile double* elements = mxGetPr(array);
  return elements[0];
}
#endif

TEST(HostArrayClassesDeathTest, ReadingAnInt8ArrayAsADoubleIsStopped) {
#ifdef ELLIPSOFIELD_ADDRESS_SANITIZER
  const ArrayPtr flag = standin::numericRow(ArrayClass::Int8, {104.0});
  ASSERT_NE(mxGetPr(flag.get()), nullptr) << "the stand-in answers with the int8 data";
  EXPECT_DEATH(static_cast<void>(firstElementAsDouble(flag.get())),
               "heap-buffer-overflow.* 1-byte region");
#else
  GTEST_SKIP() << "only the address-sanitizer build sees a read beyond an array";
#endif
}

}  // namespace
