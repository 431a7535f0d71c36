// Sizes calls: the argument checks and their messages, the host-record test, the name check,
// the installed slots and the 38-element vector.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "block/dialog_parameters.h"
#include "block/life_cycle.h"
#include "block/output_evaluation.h"
#include "host/error_stubs.h"
#include "host/mex_function.h"
#include "platform/block_engine.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"
#include "tests/support/block_messages.h"

namespace {

using standin::ArrayPtr;

using ellipsofield::testing::kFlagNotInteger;
using ellipsofield::testing::kInvalidSizesFlag;
using ellipsofield::testing::kTooFewRightHandArguments;
using ellipsofield::testing::kTooManyLeftHandArguments;

// Builds the whole expected message by putting the record's name between the two fixed parts. A
// null name is expected to read like an empty one.
std::string nameMismatch(const std::string& name) {
  return ellipsofield::testing::kNameMismatchStart + name +
         ellipsofield::testing::kNameMismatchEnd;
}

// The error is empty when the call returned normally. A failed call is expected to leave the
// vector null, so the tests check both members.
struct SizesResult {
  std::optional<std::string> error;
  ArrayPtr vector;  // leftArgs[0] after the call
};

// Runs one call of the module's entry function and takes over what it stored. The left-hand array
// has two places whatever leftCount says, so a write to the second place stays inside the array
// and is caught by the check below.
SizesResult sizesCall(int leftCount, const std::vector<const mxArray*>& right) {
  mxArray* left[2] = {nullptr, nullptr};
  SizesResult result;
  result.error = standin::callModule(mexFunction, leftCount, left, static_cast<int>(right.size()),
                                     const_cast<const mxArray**>(right.data()));
  // From here the result owns the array in place 0, so it is released even when a later check ends
  // the test.
  result.vector.reset(left[0]);
  EXPECT_EQ(left[1], nullptr) << "only element 0 of the left-hand array may be written";
  return result;
}

std::vector<double> elementsOf(const mxArray* vector) {
  EXPECT_EQ(mxGetM(vector), 38u);
  EXPECT_EQ(mxGetN(vector), 1u);
  const double* pr = mxGetPr(vector);
  // The elements are copied, so the returned values stay valid after the array is released.
  return std::vector<double>(pr, pr + 38);
}

// 38 zeros but the given entries.
std::vector<double> vectorWith(std::initializer_list<std::pair<int, double>> entries) {
  std::vector<double> v(38, 0.0);
  // Entries are applied in order, so an index given twice keeps its later value. An index must lie
  // from 0 to 37, as it is not checked here.
  for (const auto& [k, value] : entries) v[k] = value;
  return v;
}

// The ASSERT ends only this helper, which is enough to keep a null vector from being read. The
// calling test goes on to its next case.
void expectVector(const mxArray* vector, const std::vector<double>& expected) {
  ASSERT_NE(vector, nullptr);
  const std::vector<double> actual = elementsOf(vector);
  for (int k = 0; k < 38; ++k) {
    SCOPED_TRACE("element " + std::to_string(k));
    EXPECT_EQ(actual[k], expected[k]);
  }
}

// The vector of a stand-alone record whose declaration stopped before the ports.
const std::vector<double> kUndeclared = vectorWith({{7, 9.0}, {19, 5200229.0}, {23, 8192.0}});

// Nine values that pass the parameter checks, in dialog order. Tests make a failing list from them
// by changing one value or dropping the last.
std::vector<double> validParameters(double model) {
  return {model, 1.0, 0.0, 0.0, 1.0, 1.0, 2000.0, 0.0, 1.0};
}

// Owns the arrays of a right-hand argument list: t, x, u, FLAG and the parameters.
class Arguments {
 public:
  // FLAG lands at index 3 and the parameters start at index 4. A null flag is kept as a null
  // entry, which is how the case of a missing FLAG is made.
  explicit Arguments(ArrayPtr flag, std::vector<double> parameters = {}) {
    owned_.push_back(standin::emptyArray());
    owned_.push_back(standin::emptyArray());
    owned_.push_back(standin::emptyArray());
    owned_.push_back(std::move(flag));
    for (double p : parameters) owned_.push_back(standin::scalar(p));
  }
  // The array held before is released here, so a list taken earlier would point to a dead array.
  // Call this before list().
  void setSecond(ArrayPtr argument) { owned_[1] = std::move(argument); }
  // The pointers are borrowed: they are valid only while this object lives and its arrays are not
  // replaced.
  std::vector<const mxArray*> list() const {
    std::vector<const mxArray*> right;
    for (const ArrayPtr& a : owned_) right.push_back(a.get());
    return right;
  }

 private:
  std::vector<ArrayPtr> owned_;
};

// mxCalloc blocks of stand-alone records end with the session.
class SizesCall : public ::testing::Test {
 protected:
  // Tests of stand-alone records and tests with a host record share this member, since HostRecord
  // derives from this fixture.
  standin::HostSession session_;
};

TEST_F(SizesCall, FailedChecksEndTheCallWithTheirMessage) {
  struct Case {
    const char* label;
    ArrayPtr flag;
    int rightCount;  // -1: all four
    int leftCount;
    std::string message;
  };
  using standin::ArrayClass;
  // The cases with two faults fix the order of the checks: right-hand count, left-hand count, the
  // form of FLAG, then its value. With 3 arguments and 2 results the first message wins.
  // 2147483648 is one above the 32-bit range and fails as no integer, while 2147483647 fits and
  // fails only as an invalid flag.
  Case cases[] = {
      {"3 right-hand arguments", standin::scalar(0.0), 3, 1,
       kTooFewRightHandArguments},
      {"3 right-hand arguments and 2 left-hand results", standin::scalar(0.0), 3, 2,
       kTooFewRightHandArguments},
      {"2 left-hand results", standin::scalar(0.0), -1, 2, kTooManyLeftHandArguments},
      {"2 left-hand results and a bad FLAG", standin::scalar(0.5), -1, 2,
       kTooManyLeftHandArguments},
      {"FLAG 0.5", standin::scalar(0.5), -1, 1, kFlagNotInteger},
      {"FLAG NaN", standin::scalar(std::nan("")), -1, 1, kFlagNotInteger},
      {"FLAG inf", standin::scalar(std::numeric_limits<double>::infinity()), -1, 1,
       kFlagNotInteger},
      {"FLAG -inf", standin::scalar(-std::numeric_limits<double>::infinity()), -1, 1,
       kFlagNotInteger},
      {"FLAG 4294967296", standin::scalar(4294967296.0), -1, 1, kFlagNotInteger},
      {"FLAG 2147483648", standin::scalar(2147483648.0), -1, 1, kFlagNotInteger},
      {"FLAG 1x2", standin::row({0.0, 0.0}), -1, 1, kFlagNotInteger},
      {"FLAG 2x1", standin::doubleArray(2, 1, {0.0, 0.0}), -1, 1, kFlagNotInteger},
      {"FLAG empty", standin::emptyArray(), -1, 1, kFlagNotInteger},
      {"FLAG complex", standin::complexScalar(0.0, 1.0), -1, 1, kFlagNotInteger},
      {"FLAG text", standin::text("0"), -1, 1, kFlagNotInteger},
      {"FLAG missing", nullptr, -1, 1, kFlagNotInteger},
      {"FLAG 3", standin::scalar(3.0), -1, 1, kInvalidSizesFlag},
      {"FLAG -1", standin::scalar(-1.0), -1, 1, kInvalidSizesFlag},
      {"FLAG 2147483647", standin::scalar(2147483647.0), -1, 1,
       kInvalidSizesFlag},
      {"FLAG int32 3", standin::numericRow(ArrayClass::Int32, {3.0}), -1, 1,
       kInvalidSizesFlag},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    Arguments arguments(std::move(c.flag));
    std::vector<const mxArray*> right = arguments.list();
    // Cutting the list to three entries removes FLAG, the fourth argument, while the arrays stay
    // owned by the arguments object.
    if (c.rightCount >= 0) right.resize(static_cast<std::size_t>(c.rightCount));
    const SizesResult result = sizesCall(c.leftCount, right);
    // The message is read through the optional on the next line, so a call that wrongly succeeded
    // must stop the test here.
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(*result.error, c.message);
    EXPECT_EQ(result.vector, nullptr);
  }
}

// Hosts never pass a null argument array, but a caller at the command line can: the call must
// end with a message and no fault. No right-hand array means none of the four arguments is
// there; no left-hand array leaves no room for the vector.
TEST_F(SizesCall, MissingArgumentArraysEndTheCallWithTheCountMessages) {
  // Four arguments and nine valid parameters make 13 entries, so the null array is what is wrong
  // in a case and not the content of the list.
  Arguments arguments(standin::scalar(0.0), validParameters(1.0));
  const std::vector<const mxArray*> right = arguments.list();
  mxArray* left[1] = {nullptr};
  struct Case {
    const char* label;
    int leftCount;
    // False passes a null pointer in place of the array, while the count beside it is passed
    // unchanged.
    bool leftArray;
    int rightCount;
    bool rightArray;
    std::string message;
  };
  // The last case has neither array and expects the right-hand message, which shows that this side
  // is checked first.
  const Case cases[] = {
      {"no right-hand array, 4 arguments", 0, true, 4, false, kTooFewRightHandArguments},
      {"no right-hand array, 13 arguments", 1, true, 13, false, kTooFewRightHandArguments},
      {"no left-hand array, no result", 0, false, 13, true, kTooManyLeftHandArguments},
      {"no left-hand array, one result", 1, false, 4, true, kTooManyLeftHandArguments},
      {"neither array", 0, false, 4, false, kTooFewRightHandArguments},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The place is shared by the cases, so it is cleared to keep a pointer written in one case
    // from being blamed on the next.
    left[0] = nullptr;
    const std::optional<std::string> error = standin::callModule(
        mexFunction, c.leftCount, c.leftArray ? left : nullptr, c.rightCount,
        c.rightArray ? const_cast<const mxArray**>(right.data()) : nullptr);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, c.message);
    EXPECT_EQ(left[0], nullptr);
    // The session is shared by the cases too, so a block left by an earlier case would also show
    // here.
    EXPECT_EQ(session_.hostMemoryBlocks(), 0u) << "no stand-alone record is built";
  }
}

TEST_F(SizesCall, FlagZeroInAnyNumericForm) {
  using standin::ArrayClass;
  struct Case {
    const char* label;
    ArrayPtr flag;
  };
  // Negative zero compares equal to zero, so it must be taken as flag 0 in double and in single.
  Case cases[] = {
      {"0", standin::scalar(0.0)},
      {"-0", standin::scalar(-0.0)},
      {"int8 0", standin::numericRow(ArrayClass::Int8, {0.0})},
      {"uint32 0", standin::numericRow(ArrayClass::Uint32, {0.0})},
      {"single -0", standin::numericRow(ArrayClass::Single, {-0.0})},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    // With empty arrays ahead of FLAG there is no host record, and without parameters the
    // declaration stops early. The expected vector is therefore the undeclared one.
    Arguments arguments(std::move(c.flag));
    const SizesResult result = sizesCall(1, arguments.list());
    ASSERT_FALSE(result.error.has_value()) << *result.error;
    expectVector(result.vector.get(), kUndeclared);
  }
}

TEST_F(SizesCall, VectorIsStoredAlsoForNoLeftHandResult) {
  Arguments arguments(standin::scalar(0.0));
  // In a MEX call the left-hand array has room for one result even when the count is 0, so the
  // vector can be stored there.
  const SizesResult result = sizesCall(0, arguments.list());
  ASSERT_FALSE(result.error.has_value());
  expectVector(result.vector.get(), kUndeclared);
}

TEST_F(SizesCall, StandaloneVectors) {
  struct Case {
    const char* label;
    std::vector<double> parameters;
    std::vector<double> expected;
  };
  // Entry 23 is 8194 here and 8192 in the undeclared vector: the declaration adds the bit worth 2
  // once it has gone through.
  const std::vector<double> taylor = vectorWith({{2, 1.0},
                                                 {3, 2.0},
                                                 {6, 1.0},
                                                 {7, 9.0},
                                                 {19, 5200229.0},
                                                 {23, 8194.0},
                                                 {31, 2050.0}});
  // Models 2 and 3 differ from model 1 only in entry 3, which is 3 instead of 2. They take a
  // longitude input as well.
  std::vector<double> ellipsoidal = taylor;
  ellipsoidal[3] = 3.0;
  std::vector<double> badDay = validParameters(1.0);
  badDay[ellipsofield::DAY] = 40.0;
  std::vector<double> eight = validParameters(1.0);
  eight.pop_back();
  // If 1.6 were rounded it would count as 2 and give the ellipsoidal vector, so the Taylor vector
  // proves truncation. A failing parameter and a wrong count do not end the call: the vector still
  // comes back, with the entries of an undeclared record.
  const Case cases[] = {
      {"no parameters", {}, kUndeclared},
      {"MODEL 1", validParameters(1.0), taylor},
      {"MODEL 1.6 counts as 1", validParameters(1.6), taylor},
      {"MODEL 2", validParameters(2.0), ellipsoidal},
      {"MODEL 3", validParameters(3.0), ellipsoidal},
      {"one failing parameter", badDay, kUndeclared},
      {"eight parameters", eight, kUndeclared},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Arguments arguments(standin::scalar(0.0), c.parameters);
    const SizesResult result = sizesCall(1, arguments.list());
    ASSERT_FALSE(result.error.has_value()) << *result.error;
    expectVector(result.vector.get(), c.expected);
  }
}

// --- With the host's record. ---

std::vector<ArrayPtr> parameterArrays(const std::vector<double>& values) {
  std::vector<ArrayPtr> arrays;
  for (double v : values) arrays.push_back(standin::scalar(v));
  return arrays;
}

// These functions serve only as recognisable addresses in the slots. There is one for each
// callback signature in use, and the tests compare them without calling them.
void sentinelCallback(BlockInstance*) {}
void sentinelPortCallback(BlockInstance*, std::int32_t, std::int32_t) {}
void sentinelSampleTimeCallback(BlockInstance*, std::int32_t, double, double) {}
void sentinelOutputs(BlockInstance*, std::int32_t) {}

// The host's slots before a sizes call: every one holds something, so a write to any shows.
BlockMethodSlots hostSlots() {
  // Slots not named below stay null. A slot added to the type needs a line here and one in
  // expectSlots(), or a write to it would go unnoticed.
  BlockMethodSlots m{};
  m.mdlDeclareSizes = sentinelCallback;
  m.mdlSetInputPortWidth = sentinelPortCallback;
  m.mdlSetOutputPortWidth = sentinelPortCallback;
  m.mdlSetInputPortDataType = sentinelPortCallback;
  m.mdlSetOutputPortDataType = sentinelPortCallback;
  m.mdlDeclareSampleTimes = sentinelCallback;
  m.mdlSetInputPortSampleTime = sentinelSampleTimeCallback;
  m.mdlSetOutputPortSampleTime = sentinelSampleTimeCallback;
  m.mdlSetWorkWidths = sentinelCallback;
  m.mdlStart = sentinelCallback;
  m.mdlCheckParameters = sentinelCallback;
  m.mdlGetTimeOfNextVarHit = sentinelCallback;
  m.mdlComputeOutputs = sentinelOutputs;
  m.mdlZeroCrossings = sentinelCallback;
  m.mdlReleaseData = sentinelCallback;
  m.mdlSetInputPortComplexSignal = sentinelPortCallback;
  m.mdlSetOutputPortComplexSignal = sentinelPortCallback;
  return m;
}

BlockExtraMethodSlots hostExtraSlots() {
  // The values are matched to the members by position, and the first member is the one that takes
  // a port callback.
  return {sentinelPortCallback, sentinelCallback, sentinelCallback, sentinelCallback};
}

// Call this before the sizes call under test: expectSlotsUntouched() compares against exactly
// these values.
void fillWithSentinels(BlockInstance* S) {
  S->methods = hostSlots();
  S->extraMethods = hostExtraSlots();
}

// Each slot is compared on its own, so a failure names the slot that differs.
void expectSlots(const BlockInstance* S, const BlockMethodSlots& m,
                 const BlockExtraMethodSlots& x) {
  const BlockMethodSlots& s = S->methods;
  EXPECT_EQ(s.mdlDeclareSizes, m.mdlDeclareSizes);
  EXPECT_EQ(s.mdlSetInputPortWidth, m.mdlSetInputPortWidth);
  EXPECT_EQ(s.mdlSetOutputPortWidth, m.mdlSetOutputPortWidth);
  EXPECT_EQ(s.mdlSetInputPortDataType, m.mdlSetInputPortDataType);
  EXPECT_EQ(s.mdlSetOutputPortDataType, m.mdlSetOutputPortDataType);
  EXPECT_EQ(s.mdlDeclareSampleTimes, m.mdlDeclareSampleTimes);
  EXPECT_EQ(s.mdlSetInputPortSampleTime, m.mdlSetInputPortSampleTime);
  EXPECT_EQ(s.mdlSetOutputPortSampleTime, m.mdlSetOutputPortSampleTime);
  EXPECT_EQ(s.mdlSetWorkWidths, m.mdlSetWorkWidths);
  EXPECT_EQ(s.mdlStart, m.mdlStart);
  EXPECT_EQ(s.mdlCheckParameters, m.mdlCheckParameters);
  EXPECT_EQ(s.mdlGetTimeOfNextVarHit, m.mdlGetTimeOfNextVarHit);
  EXPECT_EQ(s.mdlComputeOutputs, m.mdlComputeOutputs);
  EXPECT_EQ(s.mdlZeroCrossings, m.mdlZeroCrossings);
  EXPECT_EQ(s.mdlReleaseData, m.mdlReleaseData);
  EXPECT_EQ(s.mdlSetInputPortComplexSignal, m.mdlSetInputPortComplexSignal);
  EXPECT_EQ(s.mdlSetOutputPortComplexSignal, m.mdlSetOutputPortComplexSignal);
  const BlockExtraMethodSlots& e = S->extraMethods;
  EXPECT_EQ(e.mdlSetInputPortFrameData, x.mdlSetInputPortFrameData);
  EXPECT_EQ(e.mdlSetDefaultPortDimensionInfo, x.mdlSetDefaultPortDimensionInfo);
  EXPECT_EQ(e.mdlSetDefaultPortDataTypes, x.mdlSetDefaultPortDataTypes);
  EXPECT_EQ(e.mdlSetDefaultPortComplexSignals, x.mdlSetDefaultPortComplexSignals);
}

void expectSlotsUntouched(const BlockInstance* S) { expectSlots(S, hostSlots(), hostExtraSlots()); }

// The second right-hand argument as the host makes it: [address; stamp].
ArrayPtr recordArgument(const BlockInstance* S, double stamp = 5200229.0) {
  // The address travels as a double, which holds whole numbers exactly up to 2^53. User addresses
  // on common 64-bit platforms lie below that, so the pointer survives the conversion unchanged.
  return standin::doubleArray(
      2, 1, {static_cast<double>(reinterpret_cast<std::uintptr_t>(S)), stamp});
}

// The block is a model 1 block with nine valid parameters, and its slots are filled before each
// test. The session sits in the base class, so it is there before the block is built and ends
// after it.
class HostRecord : public SizesCall {
 protected:
  HostRecord() : block_("ellipsofield", "model/gravity", parameterArrays(validParameters(1.0))) {
    fillWithSentinels(block_.record());
  }

  // No parameters are passed on the right-hand side. Declared entries in the vector can therefore
  // only come from the dialog parameters of the record itself.
  SizesResult callWith(ArrayPtr second) {
    Arguments arguments(standin::scalar(0.0));
    arguments.setSecond(std::move(second));
    return sizesCall(1, arguments.list());
  }

  standin::HostBlock block_;
};

TEST_F(HostRecord, InstallsExactlyTheEightCallbacks) {
  BlockInstance* S = block_.record();
  const SizesResult result = callWith(recordArgument(S));
  ASSERT_FALSE(result.error.has_value()) << *result.error;

  // The expectation starts from the sentinels and replaces eight of the 17 slots. The other nine,
  // and the four extra slots, must still hold what the host put there.
  BlockMethodSlots installed = hostSlots();
  installed.mdlDeclareSizes = ellipsofield::mdlDeclareSizes;
  installed.mdlDeclareSampleTimes = ellipsofield::mdlDeclareSampleTimes;
  installed.mdlStart = ellipsofield::mdlStart;
  installed.mdlCheckParameters = ellipsofield::mdlCheckParameters;
  installed.mdlGetTimeOfNextVarHit = ellipsofield::mdlNoVariableSampleTime;
  installed.mdlComputeOutputs = ellipsofield::mdlComputeOutputs;
  installed.mdlZeroCrossings = ellipsofield::mdlNoZeroCrossings;
  installed.mdlReleaseData = ellipsofield::mdlReleaseData;
  expectSlots(S, installed, hostExtraSlots());
}

TEST_F(HostRecord, VectorReadsTheRecordSignedAndUnsigned) {
  BlockInstance* S = block_.record();
  // Entries 0 and 5 are read as signed and entries 15 and 16 as unsigned. In entry 15, -1 becomes
  // 2^32 - 1 = 4294967295, and in entry 16 the lowest 32-bit value becomes 2^31 = 2147483648,
  // while entry 5 keeps the same value negative.
  S->sizes[0] = -7;
  S->sizes[5] = std::numeric_limits<std::int32_t>::min();
  S->sizes[15] = -1;
  S->sizes[16] = std::numeric_limits<std::int32_t>::min();
  S->sizes[37] = 12345;
  const SizesResult result = callWith(recordArgument(S));
  ASSERT_FALSE(result.error.has_value()) << *result.error;
  ASSERT_NE(result.vector, nullptr);
  const std::vector<double> v = elementsOf(result.vector.get());
  EXPECT_EQ(v[0], -7.0);
  EXPECT_EQ(v[5], -2147483648.0);
  EXPECT_EQ(v[15], 4294967295.0);
  EXPECT_EQ(v[16], 2147483648.0);
  EXPECT_EQ(v[37], 12345.0);
  EXPECT_EQ(v[2], 1.0);
  EXPECT_EQ(v[3], 2.0);
  EXPECT_EQ(v[7], 9.0);
  EXPECT_EQ(v[19], 5200229.0);
  EXPECT_EQ(v[23], 8194.0);
  // The record keeps the stamp and the option bit the vector reports.
  EXPECT_EQ(S->sizes[BLOCK_SIZE_STAMP], 5200229);
  EXPECT_EQ(S->sizes[BLOCK_SIZE_OPTIONS], 8194);
}

TEST_F(HostRecord, DeclarationErrorStaysInTheRecord) {
  // Eight parameters instead of nine make the declaration fail. The call itself still returns a
  // vector, and the message is found in the record's error status.
  standin::HostBlock eight("ellipsofield", std::nullopt,
                           parameterArrays({1.0, 1.0, 0.0, 0.0, 1.0, 1.0, 2000.0, 0.0}));
  const SizesResult result = callWith(recordArgument(eight.record()));
  ASSERT_FALSE(result.error.has_value()) << *result.error;
  ASSERT_NE(result.vector, nullptr);
  // The vector still states nine parameters, although this block has only eight.
  EXPECT_EQ(elementsOf(result.vector.get())[7], 9.0);
  ASSERT_NE(eight.errorStatus(), nullptr);
  EXPECT_STREQ(eight.errorStatus(),
               ellipsofield::testing::kParameterCountMessage);
}

// None of these is the host's record: the call declares a stand-alone record instead and leaves
// the block's record as it was.
TEST_F(HostRecord, ArgumentsThatAreNoRecord) {
  const BlockInstance* S = block_.record();
  const double address = static_cast<double>(reinterpret_cast<std::uintptr_t>(S));
  struct Case {
    const char* label;
    ArrayPtr second;
  };
  // Most cases change one property of a valid argument: the shape, the class, the stamp or the
  // address. The 1x2 row holds the right two numbers but has one row. 2^64 is the first value
  // beyond an unsigned 64-bit integer, so it cannot be converted to an address.
  Case cases[] = {
      {"3 rows", standin::doubleArray(3, 1, {address, 5200229.0, 0.0})},
      {"stamp 5200229.5", recordArgument(S, 5200229.5)},
      {"a 1x2 row", standin::row({address, 5200229.0})},
      {"a 2x0 array", standin::doubleArray(2, 0, {})},
      {"not double", standin::numericRow(standin::ArrayClass::Uint64, {address, 5200229.0})},
      {"address 0", standin::doubleArray(2, 1, {0.0, 5200229.0})},
      {"address NaN", standin::doubleArray(2, 1, {std::nan(""), 5200229.0})},
      {"negative address", standin::doubleArray(2, 1, {-address, 5200229.0})},
      {"address 2^64", standin::doubleArray(2, 1, {18446744073709551616.0, 5200229.0})},
      {"address 1e300", standin::doubleArray(2, 1, {1e300, 5200229.0})},
      {"address inf",
       standin::doubleArray(2, 1, {std::numeric_limits<double>::infinity(), 5200229.0})},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    const SizesResult result = callWith(std::move(c.second));
    ASSERT_FALSE(result.error.has_value()) << *result.error;
    expectVector(result.vector.get(), kUndeclared);
    // The sentinels and the zero stamp below show that the call wrote to neither the slots nor the
    // stamp of the block whose address was in the argument.
    expectSlotsUntouched(S);
    EXPECT_EQ(S->sizes[BLOCK_SIZE_STAMP], 0);
  }
}

// Only the rows and the first two elements (the first column) mark the record: further columns
// are not read, and a stamp that sits in another column marks nothing.
TEST_F(HostRecord, FurtherColumnsAreNotRead) {
  BlockInstance* S = block_.record();
  const double address = static_cast<double>(reinterpret_cast<std::uintptr_t>(S));
  // Arrays are stored column by column, so the first column holds the address and the stamp. The
  // 0, -1, NaN and 7 fill the two further columns and must not matter.
  const SizesResult result =
      callWith(standin::doubleArray(2, 3, {address, 5200229.0, 0.0, -1.0, std::nan(""), 7.0}));
  ASSERT_FALSE(result.error.has_value()) << *result.error;
  EXPECT_EQ(S->methods.mdlStart, ellipsofield::mdlStart);
  EXPECT_EQ(S->sizes[BLOCK_SIZE_STAMP], 5200229);
  ASSERT_NE(result.vector, nullptr);
  // Entry 3 would be 0 for an undeclared stand-alone record, so the 2 shows that the host's record
  // was used.
  EXPECT_EQ(elementsOf(result.vector.get())[3], 2.0) << "the record's own MODEL 1 declared";

  // The first call has already installed callbacks in block_, so the untouched check needs a
  // second block with fresh sentinels.
  standin::HostBlock other("ellipsofield", std::nullopt, parameterArrays(validParameters(1.0)));
  fillWithSentinels(other.record());
  const double otherAddress = static_cast<double>(reinterpret_cast<std::uintptr_t>(other.record()));
  // The first column is the address and 0, and both stamps lie in the second column. The second
  // element is no stamp, so the argument is not taken for a record.
  const SizesResult stampElsewhere =
      callWith(standin::doubleArray(2, 2, {otherAddress, 0.0, 5200229.0, 5200229.0}));
  ASSERT_FALSE(stampElsewhere.error.has_value()) << *stampElsewhere.error;
  expectVector(stampElsewhere.vector.get(), kUndeclared);
  expectSlotsUntouched(other.record());
}

// The address is truncated to an integer, as any count the host passes would be.
TEST_F(HostRecord, FractionalAddressIsTruncatedToTheRecord) {
  BlockInstance* S = block_.record();
  const double address = static_cast<double>(reinterpret_cast<std::uintptr_t>(S));
  // The added half must be dropped before the value is used as a pointer. The installed callback
  // and the stamp show that the call still reached this very record.
  const SizesResult result = callWith(standin::doubleArray(2, 1, {address + 0.5, 5200229.0}));
  ASSERT_FALSE(result.error.has_value()) << *result.error;
  EXPECT_EQ(S->methods.mdlStart, ellipsofield::mdlStart);
  EXPECT_EQ(S->sizes[BLOCK_SIZE_STAMP], 5200229);
}

TEST_F(HostRecord, NameMustBeTheModuleNameExactly) {
  struct Case {
    const char* label;
    std::string name;
  };
  // The names catch a comparison that stops early, one that accepts a prefix and one that ignores
  // case.
  const Case cases[] = {
      {"one character more", "ellipsofieldx"},
      {"one character less", "ellipsofiel"},
      {"other case", "Ellipsofield"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    standin::HostBlock named(c.name, std::nullopt, parameterArrays(validParameters(1.0)));
    BlockInstance* S = named.record();
    fillWithSentinels(S);
    const SizesResult result = callWith(recordArgument(S));
    // A wrong name is an error, unlike an argument that is no record: the call does not fall back
    // to a stand-alone record.
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(*result.error, nameMismatch(c.name));
    EXPECT_EQ(result.vector, nullptr);
    // The name must be checked before anything is written, so the slots, the stamp and the options
    // are all as they were.
    expectSlotsUntouched(S);
    EXPECT_EQ(S->sizes[BLOCK_SIZE_STAMP], 0);
    EXPECT_EQ(S->sizes[BLOCK_SIZE_OPTIONS], 0);
  }
}

TEST_F(HostRecord, NullNameFailsTheCheck) {
  BlockInstance* S = block_.record();
  S->modelName = nullptr;
  const SizesResult result = callWith(recordArgument(S));
  ASSERT_TRUE(result.error.has_value());
  // The message for a null name is the one for an empty name, so the null pointer must not be read
  // as text.
  EXPECT_EQ(*result.error, nameMismatch(""));
  expectSlotsUntouched(S);
}

// A name of any length: the message stops at the 256-character buffer (255 and the NUL).
TEST_F(HostRecord, LongNameMessageIsBoundedByTheBuffer) {
  // The name alone is far longer than the buffer, so the closing part of the message is cut off
  // together with the rest of the name.
  const std::string name(10000, 'n');
  standin::HostBlock named(name, std::nullopt, parameterArrays(validParameters(1.0)));
  const SizesResult result = callWith(recordArgument(named.record()));
  ASSERT_TRUE(result.error.has_value());
  // The expected text is the full message cut to its first 255 characters, which checks both the
  // length and the content up to the cut.
  EXPECT_EQ(*result.error, nameMismatch(name).substr(0, 255));
}

}  // namespace
