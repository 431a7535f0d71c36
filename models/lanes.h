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
// each named as a function of the lane type (load<V>(p)). Pair alone offers, for the grouping of
// library calls by magnitude, a minimum and a conversion to whole numbers; ByteCounters holds
// sixteen byte-wide counters in one register.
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
[[gnu::always_inline]] inline V splat(double x) {
  return LaneTraits<V>::splat(x);
}
// p aligned to the vector's size.
template <typename V>
[[gnu::always_inline]] inline V load(const double* p) {
  return LaneTraits<V>::load(p);
}
template <typename V>
[[gnu::always_inline]] inline V loadUnaligned(const double* p) {
  return LaneTraits<V>::loadUnaligned(p);
}
// The doubles that elements[0..kWidth−1] point at.
template <typename V>
[[gnu::always_inline]] inline V gather(const double* const* elements) {
  return LaneTraits<V>::gather(elements);
}
template <typename V>
[[gnu::always_inline]] inline void store(V a, double* p) {
  LaneTraits<V>::store(a, p);
}
template <typename V>
[[gnu::always_inline]] inline void storeUnaligned(V a, double* p) {
  LaneTraits<V>::storeUnaligned(a, p);
}

// ---- One double ----

template <>
struct LaneTraits<double> {
  static constexpr int kWidth = 1;
  static double splat(double x) { return x; }
  static double load(const double* p) { return *p; }
  static double loadUnaligned(const double* p) { return *p; }
  static double gather(const double* const* elements) { return *elements[0]; }
  static void store(double a, double* p) { *p = a; }
  static void storeUnaligned(double a, double* p) { *p = a; }
};

// The root and the absolute value of one double, found by unqualified calls in this namespace as
// the wider lanes' are. The root is the instruction itself, as the wider lanes use it: no library
// call for a negative.
inline double sqrt(double a) {
#ifdef ELLIPSOFIELD_ONE_LANE
  return __builtin_sqrt(a);
#else
  return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(a)));
#endif
}
inline double abs(double a) { return __builtin_fabs(a); }
// A mask of one double is a bool; | combines two without short-circuit, so that a test of
// several comparisons takes one branch.
inline bool anyOf(bool mask) { return mask; }

#ifndef ELLIPSOFIELD_ONE_LANE

// ---- Wider lanes: the operators with a double on either side ----

template <typename V>
inline constexpr bool kIsWideLanes = false;

template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator+(V a, double b) {
  return a + splat<V>(b);
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator+(double a, V b) {
  return splat<V>(a) + b;
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator-(V a, double b) {
  return a - splat<V>(b);
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator-(double a, V b) {
  return splat<V>(a) - b;
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator*(V a, double b) {
  return a * splat<V>(b);
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator*(double a, V b) {
  return splat<V>(a) * b;
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator/(V a, double b) {
  return a / splat<V>(b);
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline V operator/(double a, V b) {
  return splat<V>(a) / b;
}
// Comparisons are ordered: a lane with a NaN compares false, as in scalar code.
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline auto operator<(V a, double b) {
  return a < splat<V>(b);
}
template <typename V, typename = std::enable_if_t<kIsWideLanes<V>>>
[[gnu::always_inline]] inline auto operator>(V a, double b) {
  return a > splat<V>(b);
}

// ---- Two doubles (SSE2) ----

struct Pair {
  __m128d v;
};
struct PairMask {
  __m128d v;
};
template <>
inline constexpr bool kIsWideLanes<Pair> = true;

template <>
struct LaneTraits<Pair> {
  static constexpr int kWidth = 2;
  static Pair splat(double x) { return {_mm_set1_pd(x)}; }
  static Pair load(const double* p) { return {_mm_load_pd(p)}; }
  static Pair loadUnaligned(const double* p) { return {_mm_loadu_pd(p)}; }
  static Pair gather(const double* const* elements) {
    return {_mm_set_pd(*elements[1], *elements[0])};
  }
  static void store(Pair a, double* p) { _mm_store_pd(p, a.v); }
  static void storeUnaligned(Pair a, double* p) { _mm_storeu_pd(p, a.v); }
};

inline Pair operator+(Pair a, Pair b) { return {_mm_add_pd(a.v, b.v)}; }
inline Pair operator-(Pair a, Pair b) { return {_mm_sub_pd(a.v, b.v)}; }
inline Pair operator*(Pair a, Pair b) { return {_mm_mul_pd(a.v, b.v)}; }
inline Pair operator/(Pair a, Pair b) { return {_mm_div_pd(a.v, b.v)}; }
// Flips the sign bit only, as scalar negation does (NaN included).
inline Pair operator-(Pair a) { return {_mm_xor_pd(a.v, _mm_set1_pd(-0.0))}; }
inline Pair sqrt(Pair a) { return {_mm_sqrt_pd(a.v)}; }
inline Pair abs(Pair a) { return {_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)}; }
inline PairMask operator<(Pair a, Pair b) { return {_mm_cmplt_pd(a.v, b.v)}; }
inline PairMask operator>(Pair a, Pair b) { return {_mm_cmpgt_pd(a.v, b.v)}; }
inline PairMask operator|(PairMask a, PairMask b) { return {_mm_or_pd(a.v, b.v)}; }
inline bool anyOf(PairMask mask) { return _mm_movemask_pd(mask.v) != 0; }
// The lesser of a and b in each lane; b where a lane of a is NaN.
inline Pair minimum(Pair a, Pair b) { return {_mm_min_pd(a.v, b.v)}; }
// Each lane truncated towards zero to an int, into p[0] and p[1].
inline void storeTruncated(Pair a, int* p) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_cvttpd_epi32(a.v));
}

// Sixteen counters of one byte each, side by side in one SSE2 register, so that a loop that
// counts into them keeps its counts out of memory: no count waits on the one before it through
// a store and a load. A counter wraps past 255.
struct ByteCounters {
  static constexpr int kCount = 16;
  __m128i v = _mm_setzero_si128();

  // Adds one to counter `slot` (0..15): subtracts the 16 bytes read at kMarker + 15 − slot, all
  // zero but one 0xff, at byte `slot`.
  void increment(int slot) {
    v = _mm_sub_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kMarker + 15 - slot)));
  }
  // Each counter's sum of the counters below it; counter 0 gets 0.
  ByteCounters sumsBelow() const {
    __m128i s = _mm_slli_si128(v, 1);
    s = _mm_add_epi8(s, _mm_slli_si128(s, 1));
    s = _mm_add_epi8(s, _mm_slli_si128(s, 2));
    s = _mm_add_epi8(s, _mm_slli_si128(s, 4));
    s = _mm_add_epi8(s, _mm_slli_si128(s, 8));
    return {s};
  }
  void store(unsigned char* p) const { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }

  alignas(16) static constexpr unsigned char kMarker[31] = {0, 0, 0, 0, 0,    0, 0, 0, 0, 0, 0,
                                                            0, 0, 0, 0, 0xff, 0, 0, 0, 0, 0, 0,
                                                            0, 0, 0, 0, 0,    0, 0, 0, 0};
};

#ifdef __AVX__
// ---- Four doubles (AVX) ----

struct Quad {
  __m256d v;
};
struct QuadMask {
  __m256d v;
};
template <>
inline constexpr bool kIsWideLanes<Quad> = true;

template <>
struct LaneTraits<Quad> {
  static constexpr int kWidth = 4;
  static Quad splat(double x) { return {_mm256_set1_pd(x)}; }
  static Quad load(const double* p) { return {_mm256_load_pd(p)}; }
  static Quad loadUnaligned(const double* p) { return {_mm256_loadu_pd(p)}; }
  static Quad gather(const double* const* elements) {
    return {_mm256_set_pd(*elements[3], *elements[2], *elements[1], *elements[0])};
  }
  static void store(Quad a, double* p) { _mm256_store_pd(p, a.v); }
  static void storeUnaligned(Quad a, double* p) { _mm256_storeu_pd(p, a.v); }
};

inline Quad operator+(Quad a, Quad b) { return {_mm256_add_pd(a.v, b.v)}; }
inline Quad operator-(Quad a, Quad b) { return {_mm256_sub_pd(a.v, b.v)}; }
inline Quad operator*(Quad a, Quad b) { return {_mm256_mul_pd(a.v, b.v)}; }
inline Quad operator/(Quad a, Quad b) { return {_mm256_div_pd(a.v, b.v)}; }
inline Quad operator-(Quad a) { return {_mm256_xor_pd(a.v, _mm256_set1_pd(-0.0))}; }
inline Quad sqrt(Quad a) { return {_mm256_sqrt_pd(a.v)}; }
inline Quad abs(Quad a) { return {_mm256_andnot_pd(_mm256_set1_pd(-0.0), a.v)}; }
inline QuadMask operator<(Quad a, Quad b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)}; }
inline QuadMask operator>(Quad a, Quad b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_GT_OQ)}; }
inline QuadMask operator|(QuadMask a, QuadMask b) { return {_mm256_or_pd(a.v, b.v)}; }
inline bool anyOf(QuadMask mask) { return _mm256_movemask_pd(mask.v) != 0; }

// The widest lanes of this instruction set.
using Widest = Quad;
#else
using Widest = Pair;
#endif

#else   // ELLIPSOFIELD_ONE_LANE
using Widest = double;
#endif  // ELLIPSOFIELD_ONE_LANE

}  // namespace ellipsofield::ELLIPSOFIELD_INSTRUCTION_SET
