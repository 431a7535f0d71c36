// Doubles side by side in one vector register: one on its own (a plain double), two (Pair, SSE2,
// which every x86-64 processor has) or, in code compiled for AVX, four (Quad). Each operation is
// one IEEE double operation per lane, rounded exactly as its scalar form, so a formula written
// once over a lane type gives every element the bits of the same formula written with doubles.
// There is no fused multiply-add among them. A double on either side of an arithmetic operator
// stands for that double in every lane.
//
// Every lane type has the arithmetic, the root, the absolute value, comparisons that give a mask
// (combined with |, tested by anyOf), and the loads and stores of the input buffering: splat,
// load, loadUnaligned, gather through an array of element pointers, store and storeUnaligned,
// each named as a function of the lane type (load<V>(address)). Pair alone offers, for the
// grouping of library calls by magnitude, a minimum and a conversion to whole numbers;
// ByteCounters holds sixteen byte-wide counters in one register.
//
// Built with ELLIPSOFIELD_ONE_LANE there is only the plain double, and nothing here uses an
// instruction beyond the C++ language.
#pragma once

#include <type_traits>

#ifndef ELLIPSOFIELD_ONE_LANE
#include <immintrin.h>
#endif

#include "models/instruction_set.h"

namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET {

// ---- The lane type's interface, as functions of it ----

template <typename V>
struct LaneTraits;

// The number of lanes of V.
template <typename V>
inline constexpr int kWidth = LaneTraits<V>::kWidth;

template <typename V>
[[gnu::always_inline]] inline V splat(double value) {
  return LaneTraits<V>::splat(value);
}
// `address` aligned to the vector's size.
template <typename V>
[[gnu::always_inline]] inline V load(const double* address) {
  return LaneTraits<V>::load(address);
}
template <typename V>
[[gnu::always_inline]] inline V loadUnaligned(const double* address) {
  return LaneTraits<V>::loadUnaligned(address);
}
// The doubles that elements[0..kWidth−1] point at.
template <typename V>
[[gnu::always_inline]] inline V gather(const double* const* elements) {
  return LaneTraits<V>::gather(elements);
}
template <typename V>
[[gnu::always_inline]] inline void store(V value, double* address) {
  LaneTraits<V>::store(value, address);
}
template <typename V>
[[gnu::always_inline]] inline void storeUnaligned(V value, double* address) {
  LaneTraits<V>::storeUnaligned(value, address);
}

// ---- One double ----

template <>
struct LaneTraits<double> {
  static constexpr int kWidth = 1;
  static double splat(double value) { return value; }
  static double load(const double* address) { return *address; }
  static double loadUnaligned(const double* address) { return *address; }
  static double gather(const double* const* elements) { return *elements[0]; }
  static void store(double value, double* address) { *address = value; }
  static void storeUnaligned(double value, double* address) { *address = value; }
};

// The root and the absolute value of one double, found by unqualified calls in this namespace as
// the wider lanes' are. The root is the instruction itself, as the wider lanes use it: no library
// call for a negative.
inline double sqrt(double value) {
#ifdef ELLIPSOFIELD_ONE_LANE
  return __builtin_sqrt(value);
#else
  return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(value)));
#endif
}
inline double abs(double value) { return __builtin_fabs(value); }
// A mask of one double is a bool; | combines two without short-circuit, so that a test of
// several comparisons takes one branch.
inline bool anyOf(bool mask) { return mask; }

#ifndef ELLIPSOFIELD_ONE_LANE

// ---- Wider lanes: the operators with a double on either side ----

template <typename V>
inline constexpr bool kIsWideLanes = false;

template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator+(V lhs, double rhs) {
  return lhs + splat<V>(rhs);
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator+(double lhs, V rhs) {
  return splat<V>(lhs) + rhs;
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator-(V lhs, double rhs) {
  return lhs - splat<V>(rhs);
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator-(double lhs, V rhs) {
  return splat<V>(lhs) - rhs;
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator*(V lhs, double rhs) {
  return lhs * splat<V>(rhs);
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator*(double lhs, V rhs) {
  return splat<V>(lhs) * rhs;
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator/(V lhs, double rhs) {
  return lhs / splat<V>(rhs);
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator/(double lhs, V rhs) {
  return splat<V>(lhs) / rhs;
}
// Comparisons are ordered: a lane with a NaN compares false, as in scalar code.
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline auto operator<(V lhs, double rhs) {
  return lhs < splat<V>(rhs);
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline auto operator>(V lhs, double rhs) {
  return lhs > splat<V>(rhs);
}

// ---- Two doubles (SSE2) ----

struct Pair {
  __m128d xmm;
};
struct PairMask {
  __m128d xmm;
};
template <>
inline constexpr bool kIsWideLanes<Pair> = true;

template <>
struct LaneTraits<Pair> {
  static constexpr int kWidth = 2;
  static Pair splat(double value) { return {_mm_set1_pd(value)}; }
  static Pair load(const double* address) { return {_mm_load_pd(address)}; }
  static Pair loadUnaligned(const double* address) { return {_mm_loadu_pd(address)}; }
  static Pair gather(const double* const* elements) {
    return {_mm_set_pd(*elements[1], *elements[0])};
  }
  static void store(Pair value, double* address) { _mm_store_pd(address, value.xmm); }
  static void storeUnaligned(Pair value, double* address) { _mm_storeu_pd(address, value.xmm); }
};

inline Pair operator+(Pair lhs, Pair rhs) { return {_mm_add_pd(lhs.xmm, rhs.xmm)}; }
inline Pair operator-(Pair lhs, Pair rhs) { return {_mm_sub_pd(lhs.xmm, rhs.xmm)}; }
inline Pair operator*(Pair lhs, Pair rhs) { return {_mm_mul_pd(lhs.xmm, rhs.xmm)}; }
inline Pair operator/(Pair lhs, Pair rhs) { return {_mm_div_pd(lhs.xmm, rhs.xmm)}; }
// Flips the sign bit only, as scalar negation does (NaN included).
inline Pair operator-(Pair value) { return {_mm_xor_pd(value.xmm, _mm_set1_pd(-0.0))}; }
inline Pair sqrt(Pair value) { return {_mm_sqrt_pd(value.xmm)}; }
inline Pair abs(Pair value) { return {_mm_andnot_pd(_mm_set1_pd(-0.0), value.xmm)}; }
inline PairMask operator<(Pair lhs, Pair rhs) { return {_mm_cmplt_pd(lhs.xmm, rhs.xmm)}; }
inline PairMask operator>(Pair lhs, Pair rhs) { return {_mm_cmpgt_pd(lhs.xmm, rhs.xmm)}; }
inline PairMask operator|(PairMask lhs, PairMask rhs) { return {_mm_or_pd(lhs.xmm, rhs.xmm)}; }
inline bool anyOf(PairMask mask) { return _mm_movemask_pd(mask.xmm) != 0; }
// The lesser of lhs and rhs in each lane; rhs where a lane of lhs is NaN.
inline Pair minimum(Pair lhs, Pair rhs) { return {_mm_min_pd(lhs.xmm, rhs.xmm)}; }
// Each lane truncated towards zero to an int, into address[0] and address[1].
inline void storeTruncated(Pair value, int* address) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(address), _mm_cvttpd_epi32(value.xmm));
}

// Sixteen counters of one byte each, side by side in one SSE2 register, so that a loop that
// counts into them keeps its counts out of memory: no count waits on the one before it through
// a store and a load. A counter wraps past 255.
struct ByteCounters {
  static constexpr int kCount = 16;
  __m128i xmm = _mm_setzero_si128();

  // Adds one to counter `slot` (0..15): subtracts the 16 bytes read at kMarker + 15 − slot, all
  // zero but one 0xff, at byte `slot`.
  void increment(int slot) {
    xmm = _mm_sub_epi8(xmm, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kMarker + 15 - slot)));
  }
  // Each counter's sum of the counters below it; counter 0 gets 0.
  ByteCounters sumsBelow() const {
    __m128i sums = _mm_slli_si128(xmm, 1);
    sums = _mm_add_epi8(sums, _mm_slli_si128(sums, 1));
    sums = _mm_add_epi8(sums, _mm_slli_si128(sums, 2));
    sums = _mm_add_epi8(sums, _mm_slli_si128(sums, 4));
    sums = _mm_add_epi8(sums, _mm_slli_si128(sums, 8));
    return {sums};
  }
  void store(unsigned char* address) const {
    _mm_store_si128(reinterpret_cast<__m128i*>(address), xmm);
  }

  alignas(16) static constexpr unsigned char kMarker[31] = {0, 0, 0, 0, 0,    0, 0, 0, 0, 0, 0,
                                                            0, 0, 0, 0, 0xff, 0, 0, 0, 0, 0, 0,
                                                            0, 0, 0, 0, 0,    0, 0, 0, 0};
};

#ifdef __AVX__
// ---- Four doubles (AVX) ----

struct Quad {
  __m256d ymm;
};
struct QuadMask {
  __m256d ymm;
};
template <>
inline constexpr bool kIsWideLanes<Quad> = true;

template <>
struct LaneTraits<Quad> {
  static constexpr int kWidth = 4;
  static Quad splat(double value) { return {_mm256_set1_pd(value)}; }
  static Quad load(const double* address) { return {_mm256_load_pd(address)}; }
  static Quad loadUnaligned(const double* address) { return {_mm256_loadu_pd(address)}; }
  static Quad gather(const double* const* elements) {
    return {_mm256_set_pd(*elements[3], *elements[2], *elements[1], *elements[0])};
  }
  static void store(Quad value, double* address) { _mm256_store_pd(address, value.ymm); }
  static void storeUnaligned(Quad value, double* address) { _mm256_storeu_pd(address, value.ymm); }
};

inline Quad operator+(Quad lhs, Quad rhs) { return {_mm256_add_pd(lhs.ymm, rhs.ymm)}; }
inline Quad operator-(Quad lhs, Quad rhs) { return {_mm256_sub_pd(lhs.ymm, rhs.ymm)}; }
inline Quad operator*(Quad lhs, Quad rhs) { return {_mm256_mul_pd(lhs.ymm, rhs.ymm)}; }
inline Quad operator/(Quad lhs, Quad rhs) { return {_mm256_div_pd(lhs.ymm, rhs.ymm)}; }
inline Quad operator-(Quad value) { return {_mm256_xor_pd(value.ymm, _mm256_set1_pd(-0.0))}; }
inline Quad sqrt(Quad value) { return {_mm256_sqrt_pd(value.ymm)}; }
inline Quad abs(Quad value) { return {_mm256_andnot_pd(_mm256_set1_pd(-0.0), value.ymm)}; }
inline QuadMask operator<(Quad lhs, Quad rhs) {
  return {_mm256_cmp_pd(lhs.ymm, rhs.ymm, _CMP_LT_OQ)};
}
inline QuadMask operator>(Quad lhs, Quad rhs) {
  return {_mm256_cmp_pd(lhs.ymm, rhs.ymm, _CMP_GT_OQ)};
}
inline QuadMask operator|(QuadMask lhs, QuadMask rhs) { return {_mm256_or_pd(lhs.ymm, rhs.ymm)}; }
inline bool anyOf(QuadMask mask) { return _mm256_movemask_pd(mask.ymm) != 0; }

// The widest lanes of this instruction set.
using Widest = Quad;
#else
using Widest = Pair;
#endif

#else   // ELLIPSOFIELD_ONE_LANE
using Widest = double;
#endif  // ELLIPSOFIELD_ONE_LANE

}  // namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET
