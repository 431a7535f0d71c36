// The stand-in host's arrays: classes, shapes, complexity, text, and the queries a block makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/host_arrays.h"
#include "platform/host_messages.h"

namespace {

using standin::ArrayClass;
using standin::ArrayPtr;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row per array class. elementSize is the number of bytes per element that the zero check
// multiplies by 6, and numeric is the answer expected from mxIsNumeric.
struct ClassCase {
  const char* label;
  ArrayClass arrayClass;
  std::size_t elementSize;
  bool numeric;
};

// Logical and char are the two rows that must not count as numeric, although their elements can be
// read as numbers. Char takes 2 bytes because its elements are 16-bit code units.
const ClassCase kClasses[] = {
    {"logical", ArrayClass::Logical, 1, false}, {"char", ArrayClass::Char, 2, false},
    {"double", ArrayClass::Double, 8, true},    {"single", ArrayClass::Single, 4, true},
    {"int8", ArrayClass::Int8, 1, true},        {"uint8", ArrayClass::Uint8, 1, true},
    {"int16", ArrayClass::Int16, 2, true},      {"uint16", ArrayClass::Uint16, 2, true},
    {"int32", ArrayClass::Int32, 4, true},      {"uint32", ArrayClass::Uint32, 4, true},
    {"int64", ArrayClass::Int64, 8, true},      {"uint64", ArrayClass::Uint64, 8, true},
};

TEST(HostArrayClasses, EveryClassIsMadeZeroedWithItsQueries) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.label);
    const auto id = static_cast<std::int32_t>(c.arrayClass);
    ArrayPtr array(mxCreateNumericMatrix(3, 2, id, 0));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(mxGetClassID(array.get()), id);
    EXPECT_EQ(mxGetM(array.get()), 3u);
    EXPECT_EQ(mxGetN(array.get()), 2u);
    EXPECT_EQ(mxGetNumberOfElements(array.get()), 6u);
    EXPECT_EQ(mxIsNumeric(array.get()), c.numeric);
    EXPECT_FALSE(mxIsComplex(array.get()));
    EXPECT_FALSE(mxIsEmpty(array.get()));
    EXPECT_EQ(mxGetImagData(array.get()), nullptr);
    EXPECT_EQ(mxGetScalar(array.get()), 0.0);
    // Comparing raw bytes covers all 3 x 2 = 6 elements without a branch per element type: 12
    // bytes for int16, 48 for double.
    const std::vector<unsigned char> zeros(6 * c.elementSize, 0);
    // This has to be an ASSERT, because the memcmp below must not be handed a null pointer.
    ASSERT_NE(mxGetData(array.get()), nullptr);
    EXPECT_EQ(std::memcmp(mxGetData(array.get()), zeros.data(), zeros.size()), 0);
    EXPECT_EQ(static_cast<void*>(mxGetPr(array.get())), mxGetData(array.get()))
        << "mxGetPr answers with the data of every class, as hosts commonly do";
  }
}

// An unknown id is answered with a null pointer, whereas a size that is too large throws HostError
// (see HostArrayOverflow). Callers have to handle both ways of failing.
TEST(HostArrayClasses, UnknownClassIdGivesNoArray) {
  for (std::int32_t id : {0, 1, 2, 5, 16, -6}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(mxCreateNumericMatrix(1, 1, id, 0), nullptr);
  }
}

struct ScalarCase {
  const char* label;
  ArrayClass arrayClass;
  double stored;
  double expected;  // mxGetScalar of a row holding `stored` first
};

// Integer classes truncate toward zero, clamp to their range and turn NaN into 0. So 4294967296
// (2^32) becomes 4294967295 in uint32. In the int64 row the expected literal is itself rounded to
// 2^63 when read as a double, so it equals the stored value even though the largest int64 is 2^63
// - 1. For logical, NaN counts as non-zero.
const ScalarCase kScalars[] = {
    {"double keeps every bit", ArrayClass::Double, 0.1, 0.1},
    {"single rounds to float", ArrayClass::Single, 0.1, static_cast<double>(0.1f)},
    {"int8 truncates toward zero", ArrayClass::Int8, -3.7, -3.0},
    {"int8 saturates high", ArrayClass::Int8, 300.0, 127.0},
    {"int8 saturates low", ArrayClass::Int8, -300.0, -128.0},
    {"uint8 saturates below zero", ArrayClass::Uint8, -0.5, 0.0},
    {"uint8 saturates high", ArrayClass::Uint8, 256.0, 255.0},
    {"int16 truncates", ArrayClass::Int16, 1234.9, 1234.0},
    {"uint16 saturates", ArrayClass::Uint16, 1e9, 65535.0},
    {"int32 low limit", ArrayClass::Int32, -kInf, -2147483648.0},
    {"int32 NaN is 0", ArrayClass::Int32, kNaN, 0.0},
    {"uint32 high limit", ArrayClass::Uint32, 4294967296.0, 4294967295.0},
    {"int64 from 2^63", ArrayClass::Int64, 9223372036854775808.0, 9223372036854775807.0},
    {"uint64 large", ArrayClass::Uint64, 1e19, 1e19},
    {"logical of a non-zero", ArrayClass::Logical, -2.5, 1.0},
    {"logical of zero", ArrayClass::Logical, 0.0, 0.0},
    {"logical of NaN", ArrayClass::Logical, kNaN, 1.0},
    {"char code unit", ArrayClass::Char, 65.0, 65.0},
};

TEST(HostArrayScalar, FirstElementAsDoublePerClass) {
  for (const ScalarCase& c : kScalars) {
    SCOPED_TRACE(c.label);
    // The second element differs, so reading anything but the first shows.
    ArrayPtr array = standin::numericRow(c.arrayClass, {c.stored, 7.0});
    // Exact equality works here because no row expects NaN, which would compare unequal even to
    // itself.
    EXPECT_EQ(mxGetScalar(array.get()), c.expected);
  }
}

TEST(HostArrayScalar, IntegerRowHoldsConvertedValuesInOrder) {
  ArrayPtr array = standin::numericRow(ArrayClass::Int16, {1.9, -2.9, 40000.0, kNaN});
  // The storage is read directly because mxGetScalar shows only the first element. The four inputs
  // cover truncation from both sides of zero, clamping at 32767 and NaN.
  const auto* values = static_cast<const std::int16_t*>(mxGetData(array.get()));
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], -2);
  EXPECT_EQ(values[2], 32767);
  EXPECT_EQ(values[3], 0);
}

struct ShapeCase {
  const char* label;
  std::size_t m, n;
};

const ShapeCase kShapes[] = {
    {"0 x 0", 0, 0}, {"0 x 5", 0, 5}, {"5 x 0", 5, 0}, {"1 x 1", 1, 1}, {"38 x 1", 38, 1},
    {"2 x 3", 2, 3},
};

TEST(HostArrayShapes, EmptyArraysHaveNoDataAndScalarZero) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.label);
    ArrayPtr array(mxCreateDoubleMatrix(c.m, c.n, 0));
    // One zero dimension is enough to make the array empty, yet 0 x 5 and 5 x 0 must still report
    // the dimensions they were made with.
    const bool empty = c.m * c.n == 0;
    EXPECT_EQ(mxGetM(array.get()), c.m);
    EXPECT_EQ(mxGetN(array.get()), c.n);
    EXPECT_EQ(mxIsEmpty(array.get()), empty);
    // Compares two booleans: the data pointer must be null exactly when the shape is empty.
    EXPECT_EQ(mxGetPr(array.get()) == nullptr, empty);
    // For a filled shape this is the zeroed first element; for an empty one there is no element to
    // read and 0.0 is the agreed answer.
    EXPECT_EQ(mxGetScalar(array.get()), 0.0);
  }
}

TEST(HostArrayShapes, DoubleArrayIsColumnOrder) {
  // The index is row + column x rows, so with two rows the value at row 0, column 1 sits at 0 + 1
  // x 2 = 2.
  ArrayPtr array = standin::doubleArray(2, 2, {1.0, 2.0, 3.0, 4.0});
  const double* values = mxGetPr(array.get());
  EXPECT_EQ(values[1], 2.0);  // row 1, column 0
  EXPECT_EQ(values[2], 3.0);  // row 0, column 1
  // The value list must match rows x columns; one value for four elements is refused rather than
  // padded.
  EXPECT_THROW(standin::doubleArray(2, 2, {1.0}), std::invalid_argument);
}

TEST(HostArrayComplex, RealAndImaginaryPartsAreSeparate) {
  ArrayPtr value = standin::complexScalar(1.5, -2.0);
  EXPECT_TRUE(mxIsComplex(value.get()));
  EXPECT_TRUE(mxIsNumeric(value.get()));
  // For a complex array the scalar is the real part alone; the imaginary part is dropped without
  // an error.
  EXPECT_EQ(mxGetScalar(value.get()), 1.5);
  ASSERT_NE(mxGetPr(value.get()), nullptr);
  EXPECT_EQ(*mxGetPr(value.get()), 1.5);
  ASSERT_NE(mxGetImagData(value.get()), nullptr);
  EXPECT_EQ(*static_cast<const double*>(mxGetImagData(value.get())), -2.0);

  // The last argument asks for complex storage. Int32 shows that an imaginary part is not limited
  // to doubles.
  ArrayPtr integers(mxCreateNumericMatrix(1, 3, static_cast<std::int32_t>(ArrayClass::Int32), 1));
  EXPECT_TRUE(mxIsComplex(integers.get()));
  ASSERT_NE(mxGetImagData(integers.get()), nullptr);
  EXPECT_NE(mxGetImagData(integers.get()), mxGetData(integers.get()));

  // With no elements there is nothing to infer complexity from, so it has to be remembered as a
  // property of the array.
  ArrayPtr empty(mxCreateDoubleMatrix(0, 0, 1));
  EXPECT_TRUE(mxIsComplex(empty.get())) << "an empty array keeps its complexity";
}

TEST(HostArrayText, CharRowOfCodeUnits) {
  ArrayPtr abc = standin::text("abc");
  EXPECT_EQ(mxGetClassID(abc.get()), static_cast<std::int32_t>(ArrayClass::Char));
  EXPECT_FALSE(mxIsNumeric(abc.get()));
  EXPECT_EQ(mxGetM(abc.get()), 1u);
  EXPECT_EQ(mxGetN(abc.get()), 3u);
  EXPECT_EQ(mxGetScalar(abc.get()), 97.0);
  const auto* units = static_cast<const std::uint16_t*>(mxGetData(abc.get()));
  EXPECT_EQ(units[1], u'b');
  EXPECT_EQ(units[2], u'c');
  EXPECT_EQ(static_cast<void*>(mxGetPr(abc.get())), mxGetData(abc.get()));

  // 0xE9 is 233. Taken as a signed char it would be -23, and widening that to a 16-bit unit would
  // give 65513.
  ArrayPtr high(mxCreateString("\xe9"));
  EXPECT_EQ(mxGetScalar(high.get()), 233.0) << "bytes are taken unsigned";

  ArrayPtr none(mxCreateString(""));
  EXPECT_EQ(mxGetM(none.get()), 0u);
  EXPECT_EQ(mxGetN(none.get()), 0u);
  // Null text yields no array at all, so the result must be checked before it is used.
  EXPECT_EQ(mxCreateString(nullptr), nullptr);
}

TEST(HostArrayNull, EveryCallToleratesANullArray) {
  // A null array reads as NaN while an empty one reads as 0.0, so a caller can tell the two apart
  // from the scalar alone.
  EXPECT_TRUE(std::isnan(mxGetScalar(nullptr)));
  // 0 is also one of the ids that mxCreateNumericMatrix refuses, so this answer cannot be mistaken
  // for the class of a real array.
  EXPECT_EQ(mxGetClassID(nullptr), 0);
  EXPECT_FALSE(mxIsNumeric(nullptr));
  EXPECT_FALSE(mxIsComplex(nullptr));
  EXPECT_TRUE(mxIsEmpty(nullptr));
  EXPECT_EQ(mxGetM(nullptr), 0u);
  EXPECT_EQ(mxGetN(nullptr), 0u);
  EXPECT_EQ(mxGetNumberOfElements(nullptr), 0u);
  EXPECT_EQ(mxGetPr(nullptr), nullptr);
  EXPECT_EQ(mxGetData(nullptr), nullptr);
  EXPECT_EQ(mxGetImagData(nullptr), nullptr);
  // There is no result to check; the test passes if the call returns.
  mxDestroyArray(nullptr);
}

// Sizes are chosen so that a 64-bit product wraps: 2^33 x 2^31 and 2^61 x 8 are both 2^64 and wrap
// to 0, while (2^63 + 1) x 2 wraps to 2. A limit check made after multiplying would see a harmless
// size.
struct OverflowCase {
  const char* label;
  std::size_t m, n;
  ArrayClass arrayClass;
};

// Each byte count wraps to a small number if computed naively.
const OverflowCase kOverflows[] = {
    {"rows x columns wraps", std::size_t{1} << 33, std::size_t{1} << 31, ArrayClass::Uint8},
    {"x 8 bytes wraps to 0", std::size_t{1} << 61, 1, ArrayClass::Double},
    {"x 4 bytes wraps to 0", 1, std::size_t{1} << 62, ArrayClass::Int32},
    {"x 2 bytes wraps to 2", (std::size_t{1} << 63) + 1, 1, ArrayClass::Char},
};

TEST(HostArrayOverflow, SizesThatWrapFailWithOutOfMemory) {
  for (const OverflowCase& c : kOverflows) {
    SCOPED_TRACE(c.label);
    try {
      ArrayPtr array(mxCreateNumericMatrix(c.m, c.n, static_cast<std::int32_t>(c.arrayClass), 0));
      // Without this line a creation that succeeds would skip the catch and the case would pass
      // unnoticed.
      ADD_FAILURE() << "made an array of " << mxGetNumberOfElements(array.get()) << " elements";
    } catch (const standin::HostError& error) {
      EXPECT_STREQ(error.what(), "Out of memory");
    }
  }
}

}  // namespace
