// The stand-in host's array library. Arrays are zero-filled when made; a creation whose byte
// count would not fit a size_t, or that the heap refuses, throws HostError("Out of memory"),
// which ends a module's call like mexErrMsgTxt. mxCalloc instead returns null. Every query
// takes a null array: 0, false or null, and NaN from mxGetScalar.
#include "platform/host_arrays.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>

#include "platform/host_messages.h"
#include "platform/host_session_state.h"

struct mxArray {
  standin::ArrayClass arrayClass;
  std::size_t rows;
  std::size_t columns;
  bool complex;                                // kept by an empty array too, which holds no data
  std::unique_ptr<unsigned char[]> real;       // null when the array is empty
  std::unique_ptr<unsigned char[]> imaginary;  // null when real or empty
};

namespace {

using standin::ArrayClass;

// Calls visit(T{}) with T the element type in which `arrayClass` stores its values. Logical
// is stored as one byte per element, char as 16-bit code units.
template <typename Visit>
decltype(auto) visitElementType(ArrayClass arrayClass, Visit&& visit) {
  switch (arrayClass) {
    case ArrayClass::Logical:
    case ArrayClass::Uint8:
      return visit(std::uint8_t{});
    case ArrayClass::Char:
    case ArrayClass::Uint16:
      return visit(std::uint16_t{});
    case ArrayClass::Single:
      return visit(float{});
    case ArrayClass::Int8:
      return visit(std::int8_t{});
    case ArrayClass::Int16:
      return visit(std::int16_t{});
    case ArrayClass::Int32:
      return visit(std::int32_t{});
    case ArrayClass::Uint32:
      return visit(std::uint32_t{});
    case ArrayClass::Int64:
      return visit(std::int64_t{});
    case ArrayClass::Uint64:
      return visit(std::uint64_t{});
    case ArrayClass::Double:
      break;
  }
  return visit(double{});
}

bool isKnownClass(std::int32_t classId) {
  switch (static_cast<ArrayClass>(classId)) {
    case ArrayClass::Logical:
    case ArrayClass::Char:
    case ArrayClass::Double:
    case ArrayClass::Single:
    case ArrayClass::Int8:
    case ArrayClass::Uint8:
    case ArrayClass::Int16:
    case ArrayClass::Uint16:
    case ArrayClass::Int32:
    case ArrayClass::Uint32:
    case ArrayClass::Int64:
    case ArrayClass::Uint64:
      return true;
  }
  return false;
}

std::size_t elementSize(ArrayClass arrayClass) {
  return visitElementType(arrayClass, [](auto element) { return sizeof element; });
}

// a × b, or false when the product does not fit a size_t.
bool multiplyWithoutWrap(std::size_t a, std::size_t b, std::size_t& product) {
  if (b != 0 && a > std::numeric_limits<std::size_t>::max() / b) return false;
  product = a * b;
  return true;
}

std::unique_ptr<unsigned char[]> zeroedBytes(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  unsigned char* data = new (std::nothrow) unsigned char[bytes]();
  if (data == nullptr) throw standin::HostError("Out of memory");
  return std::unique_ptr<unsigned char[]>(data);
}

std::size_t elementCount(const mxArray& array) { return array.rows * array.columns; }

// Converts a double to an integer element: toward zero, saturating, NaN to 0.
template <typename Integer>
Integer saturatingInteger(double value) {
  using Limits = std::numeric_limits<Integer>;
  if (std::isnan(value)) return 0;
  // Both limits are compared as doubles: the minimum is exact, and a maximum that rounds up
  // (2^63 - 1, 2^64 - 1) rounds to the first value that no longer fits.
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  return static_cast<Integer>(value);
}

template <typename Element>
Element toElement(double value) {
  if constexpr (std::is_floating_point_v<Element>) {
    return static_cast<Element>(value);
  } else {
    return saturatingInteger<Element>(value);
  }
}

// A 1 × length char array of the bytes of `characters`; length 0 gives 0 × 0.
mxArray* createCharRow(const char* characters, std::size_t length) {
  mxArray* array = mxCreateNumericMatrix(length == 0 ? 0 : 1, length,
                                         static_cast<std::int32_t>(ArrayClass::Char), 0);
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint16_t unit = static_cast<unsigned char>(characters[i]);
    std::memcpy(array->real.get() + i * sizeof unit, &unit, sizeof unit);
  }
  return array;
}

}  // namespace

extern "C" {

mxArray* mxCreateNumericMatrix(std::size_t m, std::size_t n, std::int32_t classId, int complexity) {
  if (!isKnownClass(classId)) return nullptr;
  const auto arrayClass = static_cast<ArrayClass>(classId);
  std::size_t elements = 0;
  std::size_t bytes = 0;
  if (!multiplyWithoutWrap(m, n, elements) ||
      !multiplyWithoutWrap(elements, elementSize(arrayClass), bytes)) {
    throw standin::HostError("Out of memory");
  }
  auto* array = new (std::nothrow) mxArray{arrayClass, m, n, complexity != 0, nullptr, nullptr};
  if (array == nullptr) throw standin::HostError("Out of memory");
  standin::ArrayPtr owner(array);
  array->real = zeroedBytes(bytes);
  if (complexity != 0) array->imaginary = zeroedBytes(bytes);
  return owner.release();
}

mxArray* mxCreateDoubleMatrix(std::size_t m, std::size_t n, int complexity) {
  return mxCreateNumericMatrix(m, n, static_cast<std::int32_t>(ArrayClass::Double), complexity);
}

mxArray* mxCreateString(const char* text) {
  if (text == nullptr) return nullptr;
  return createCharRow(text, std::strlen(text));
}

void mxDestroyArray(mxArray* array) { delete array; }

double mxGetScalar(const mxArray* array) {
  if (array == nullptr) return std::numeric_limits<double>::quiet_NaN();
  // A block reads a double parameter at every step, some once per element: that class skips the
  // class switch. An empty array holds no data, so it still reads as 0 below.
  if (array->arrayClass == ArrayClass::Double && array->real != nullptr) {
    double value;
    std::memcpy(&value, array->real.get(), sizeof value);
    return value;
  }
  if (elementCount(*array) == 0) return 0.0;
  return visitElementType(array->arrayClass, [array](auto element) {
    std::memcpy(&element, array->real.get(), sizeof element);
    return static_cast<double>(element);
  });
}

std::int32_t mxGetClassID(const mxArray* array) {
  return array == nullptr ? 0 : static_cast<std::int32_t>(array->arrayClass);
}

bool mxIsNumeric(const mxArray* array) {
  return array != nullptr && array->arrayClass != ArrayClass::Logical &&
         array->arrayClass != ArrayClass::Char;
}

bool mxIsComplex(const mxArray* array) { return array != nullptr && array->complex; }

bool mxIsEmpty(const mxArray* array) { return array == nullptr || elementCount(*array) == 0; }

std::size_t mxGetM(const mxArray* array) { return array == nullptr ? 0 : array->rows; }

std::size_t mxGetN(const mxArray* array) { return array == nullptr ? 0 : array->columns; }

std::size_t mxGetNumberOfElements(const mxArray* array) {
  return array == nullptr ? 0 : elementCount(*array);
}

// As hosts commonly answer it: the real data of an array of any class, whatever its element
// type, and null only for an empty array. The data is allocated at its exact size, so a block
// that reads it as doubles reads beyond it for every class narrower than double.
double* mxGetPr(const mxArray* array) {
  if (array == nullptr) return nullptr;
  return reinterpret_cast<double*>(array->real.get());
}

void* mxGetData(const mxArray* array) { return array == nullptr ? nullptr : array->real.get(); }

void* mxGetImagData(const mxArray* array) {
  return array == nullptr ? nullptr : array->imaginary.get();
}

void* mxCalloc(std::size_t n, std::size_t size) {
  std::size_t bytes = 0;
  if (!multiplyWithoutWrap(n, size, bytes)) return nullptr;
  return standin::SessionAccess::current().allocateZeroed(bytes);
}

}  // extern "C"

namespace standin {

ArrayPtr doubleArray(std::size_t m, std::size_t n, const std::vector<double>& values) {
  std::size_t elements = 0;
  if (!multiplyWithoutWrap(m, n, elements) || values.size() != elements) {
    throw std::invalid_argument("doubleArray: values do not fill the shape");
  }
  ArrayPtr array(mxCreateDoubleMatrix(m, n, 0));
  if (elements != 0) std::memcpy(array->real.get(), values.data(), elements * sizeof(double));
  return array;
}

ArrayPtr scalar(double value) { return doubleArray(1, 1, {value}); }

ArrayPtr row(const std::vector<double>& values) { return doubleArray(1, values.size(), values); }

ArrayPtr emptyArray() { return ArrayPtr(mxCreateDoubleMatrix(0, 0, 0)); }

ArrayPtr complexScalar(double real, double imaginary) {
  ArrayPtr array(mxCreateDoubleMatrix(1, 1, 1));
  std::memcpy(array->real.get(), &real, sizeof real);
  std::memcpy(array->imaginary.get(), &imaginary, sizeof imaginary);
  return array;
}

ArrayPtr text(const std::string& characters) {
  return ArrayPtr(createCharRow(characters.data(), characters.size()));
}

ArrayPtr numericRow(ArrayClass arrayClass, const std::vector<double>& values) {
  ArrayPtr array(mxCreateNumericMatrix(1, values.size(), static_cast<std::int32_t>(arrayClass), 0));
  if (array == nullptr) throw std::invalid_argument("numericRow: unknown array class");
  visitElementType(arrayClass, [&](auto element) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Logical keeps only whether the value is non-zero (NaN is).
      const double value =
          arrayClass == ArrayClass::Logical ? (values[i] != 0.0 ? 1.0 : 0.0) : values[i];
      element = toElement<decltype(element)>(value);
      std::memcpy(array->real.get() + i * sizeof element, &element, sizeof element);
    }
  });
  return array;
}

}  // namespace standin
