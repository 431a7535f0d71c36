/*
 * Builds host arrays from fuzz bytes: a header byte picks class, complexity and shape, shape bytes
 * may follow, and for all but text number() then supplies the elements. Values pass through a
 * one-element host array on the way in, so the host's own conversion decides what a narrow class
 * stores. decodeParameter chooses between a plain scalar and a whole array, and defuseRecordStamp
 * edits a finished array in place.
 */
#include "fuzz/host_array_decoder.h"

#include <cstring>
#include <limits>

namespace ellipsofield::fuzz {

using standin::ArrayClass;
using standin::ArrayPtr;

const ArrayClass kArrayClasses[kArrayClassCount] = {
    ArrayClass::Logical, ArrayClass::Char,  ArrayClass::Double, ArrayClass::Single,
    ArrayClass::Int8,    ArrayClass::Uint8, ArrayClass::Int16,  ArrayClass::Uint16,
    ArrayClass::Int32,   ArrayClass::Uint32, ArrayClass::Int64, ArrayClass::Uint64};

namespace {

// Serves storeElement both as stride and as copy length, so it must match the host's storage: Char
// takes two bytes, and default covers Double, Int64 and Uint64.
std::size_t elementSize(ArrayClass arrayClass) {
  switch (arrayClass) {
    case ArrayClass::Logical:
    case ArrayClass::Int8:
    case ArrayClass::Uint8: return 1;
    case ArrayClass::Char:
    case ArrayClass::Int16:
    case ArrayClass::Uint16: return 2;
    case ArrayClass::Single:
    case ArrayClass::Int32:
    case ArrayClass::Uint32: return 4;
    default: return 8;
  }
}

// Element `index` becomes `value` as the host converts a double into the class: through a
// one-element array of the host's own making.
void storeElement(ArrayClass arrayClass, void* data, std::size_t index, double value) {
  const ArrayPtr element = standin::numericRow(arrayClass, {value});
  const std::size_t size = elementSize(arrayClass);
  std::memcpy(static_cast<unsigned char*>(data) + index * size, mxGetData(element.get()), size);
}

template <typename Element>
double load(const void* data, std::size_t index) {
  Element element;
  std::memcpy(&element, static_cast<const unsigned char*>(data) + index * sizeof(Element),
              sizeof element);
  return static_cast<double>(element);
}

// Element `index` of a numeric class wide enough to hold the stamp; NaN for the others.
double loadWideElement(ArrayClass arrayClass, const void* data, std::size_t index) {
  switch (arrayClass) {
    case ArrayClass::Double: return load<double>(data, index);
    case ArrayClass::Single: return load<float>(data, index);
    case ArrayClass::Int32: return load<std::int32_t>(data, index);
    case ArrayClass::Uint32: return load<std::uint32_t>(data, index);
    case ArrayClass::Int64: return load<std::int64_t>(data, index);
    case ArrayClass::Uint64: return load<std::uint64_t>(data, index);
    default: return std::numeric_limits<double>::quiet_NaN();
  }
}

}  // namespace

ArrayPtr decodeHostArray(FuzzInput& in) {
  const std::uint8_t header = in.byte();
  const std::uint8_t classBits = header & 0x0f;
  const ArrayClass arrayClass =
      kArrayClasses[classBits < kArrayClassCount ? classBits : kDoubleClassIndex];
  const bool complex = (header & kComplexBit) != 0;
  std::size_t m = 1;
  std::size_t n = 1;
  // Three bits give 0 to 7, and each value has an enumerator. Header 0x52 is a complex double row;
  // a next byte of 20 gives n = 20 % 17 = 3, so six numbers follow.
  switch (static_cast<ArrayShape>(header >> 5)) {
    case kScalarShape: break;
    case kEmptyShape: m = n = 0; break;
    case kRowShape: n = in.byte() % 17; break;
    case kColumnShape: m = in.byte() % 17; break;
    case kMatrixShape:
      m = in.byte() % 32;
      n = in.byte() % 32;
      break;
    case kPairShape: m = 2; break;
    // c_str() ends the array at the first NUL, though the input has moved past the full stated
    // length.
    case kTextShape: return ArrayPtr(mxCreateString(in.text().c_str()));
    case kEmptyWithExtentShape: {
      // Extent 5 has bit 0 set, so m = 0 and n = (5 >> 1) % 8 + 1 = 3.
      const std::uint8_t extent = in.byte();
      (extent & 1 ? m : n) = 0;
      (extent & 1 ? n : m) = (extent >> 1) % 8 + 1;
      break;
    }
  }
  ArrayPtr array(mxCreateNumericMatrix(m, n, static_cast<std::int32_t>(arrayClass),
                                       complex ? 1 : 0));
  const std::size_t count = m * n;
  void* real = mxGetData(array.get());
  for (std::size_t i = 0; i < count; ++i) storeElement(arrayClass, real, i, in.number());
  if (void* imaginary = mxGetImagData(array.get())) {
    for (std::size_t i = 0; i < count; ++i) storeElement(arrayClass, imaginary, i, in.number());
  }
  return array;
}

ArrayPtr decodeParameter(FuzzInput& in) {
  if (in.byte() < kArrayParameterCode) return standin::scalar(in.number());
  return decodeHostArray(in);
}

void defuseRecordStamp(mxArray* array) {
  // The count test rejects 2x0, which has no element 1 to read.
  if (mxGetM(array) != 2 || mxGetNumberOfElements(array) < 2) return;
  const auto arrayClass = static_cast<ArrayClass>(mxGetClassID(array));
  void* data = mxGetData(array);
  // Classes of one or two bytes load as NaN, which equals nothing, so they leave here.
  if (loadWideElement(arrayClass, data, 1) != BLOCK_RECORD_STAMP) return;
  // A near miss: half a unit off where the class holds it, else one below.
  const bool floating = arrayClass == ArrayClass::Double || arrayClass == ArrayClass::Single;
  // Single spaces its values 0.5 apart at this size, so 5200229.5 is exact in it; integer classes
  // get 5200228.
  storeElement(arrayClass, data, 1, floating ? BLOCK_RECORD_STAMP + 0.5 : BLOCK_RECORD_STAMP - 1.0);
}

}  // namespace ellipsofield::fuzz
