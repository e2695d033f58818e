#pragma once
// The ceilings of one instruction set's vectors, written once and compiled
// per instruction set (paths/): how many vector multiply-then-add pairs the
// core issues without fusing (what plainbits' loops may do), the same fused
// (what their fixed order forbids), and how fast it reads with its widest
// loads.
#include <cstddef>
#include <cstdint>

#include "probes/probe_path.h"

namespace {

template <class Vec>
constexpr std::size_t lanes = sizeof(Vec) / sizeof(double);

// Every lane holds value.
template <class Vec>
inline Vec splat(double value) {
  Vec v;
  for (std::size_t lane = 0; lane < lanes<Vec>; ++lane) v[lane] = value;
  return v;
}

template <class Vec>
inline Vec load(const double* from) {
  Vec v;
  __builtin_memcpy(&v, from, sizeof v);
  return v;
}

template <class Vec>
inline double sum_of_lanes(const Vec& v) {
  double total = 0.0;
#pragma GCC unroll 8
  for (std::size_t lane = 0; lane < lanes<Vec>; ++lane) total += v[lane];
  return total;
}

// The sum of the first Width vectors of v, added pairwise: a tree of depth
// log2(Width), so that a short read ends in a few dependent additions, not
// a chain of one per sum. Every index is a constant.
template <std::size_t Width, class Vec, std::size_t N>
inline Vec pairwise_sum(Vec (&v)[N]) {
  if constexpr (Width == 1) {
    return v[0];
  } else {
    constexpr std::size_t Half = (Width + 1) / 2;
#pragma GCC unroll 32
    for (std::size_t i = 0; i < Width - Half; ++i) v[i] += v[i + Half];
    return pairwise_sum<Half>(v);
  }
}

// Chains independent chains of s = Step::apply(s, a, b), `steps` steps each,
// all in registers, started at 1, 2, ..., Chains. For |a| < 1 they converge
// to b / (1 - a) and stay in the normal range. Returns the sum of every lane.
template <class Vec, std::size_t Chains, class Step>
__attribute__((always_inline)) inline double run_chains(double a, double b, std::uint64_t steps) {
  const Vec va = splat<Vec>(a), vb = splat<Vec>(b);
  Vec s[Chains];
#pragma GCC unroll 32
  for (std::size_t c = 0; c < Chains; ++c) s[c] = splat<Vec>(1.0 + static_cast<double>(c));
  for (std::uint64_t i = 0; i < steps; ++i) {
#pragma GCC unroll 32
    for (std::size_t c = 0; c < Chains; ++c) s[c] = Step::apply(s[c], va, vb);
  }
  double total = 0.0;  // every index a constant, so that the chains never live in an array
#pragma GCC unroll 32
  for (std::size_t c = 0; c < Chains; ++c) total += sum_of_lanes(s[c]);
  return total;
}

// Chains independent pairs of chains, `steps` steps each, all in registers:
// each step multiplies a product by a (p = p * a) and adds it to a sum (s = s
// + p), each rounded. The multiply is off the sum's chain, as in the
// schedules, where the products come from loads: a chain of s = s * a + b
// instead holds a multiply's and an add's latency per step, and with the
// registers there are, too few chains cover it to issue a pair a cycle on
// every core. Products start at 1, 2, ..., Chains and sums at b; with a = -1
// they keep their magnitude, never subnormal. Returns the sum of every lane
// of every product and sum.
// placement of vector_mul_add: aligned
template <class Vec, std::size_t Chains>
double vector_mul_add(double a, double b, std::uint64_t steps) {
  const Vec va = splat<Vec>(a);
  Vec p[Chains], s[Chains];
#pragma GCC unroll 32
  for (std::size_t c = 0; c < Chains; ++c) {
    p[c] = splat<Vec>(1.0 + static_cast<double>(c));
    s[c] = splat<Vec>(b);
  }
  for (std::uint64_t i = 0; i < steps; ++i) {
#pragma GCC unroll 32
    for (std::size_t c = 0; c < Chains; ++c) {
      p[c] = p[c] * va;
      s[c] = s[c] + p[c];
    }
  }
  double total = 0.0;  // every index a constant, so that the chains never live in an array
#pragma GCC unroll 32
  for (std::size_t c = 0; c < Chains; ++c) total += sum_of_lanes(s[c] + p[c]);
  return total;
}

// The same with one fused multiply-add a step, through Fused::apply(s, a, b),
// which the instruction set's unit supplies. On x86-64 FMA3 is an extension beyond
// AVX and SSE2: this loop alone is compiled with it (and run only where the
// processor has it), so that fma is inlined into it.
#if defined(__x86_64__)
#define FUSED_MUL_ADD_TARGET __attribute__((target("fma")))
#else
#define FUSED_MUL_ADD_TARGET
#endif

// placement of vector_fused_mul_add: aligned
template <class Vec, std::size_t Chains, class Fused>
FUSED_MUL_ADD_TARGET double vector_fused_mul_add(double a, double b, std::uint64_t steps) {
  return run_chains<Vec, Chains, Fused>(a, b, steps);
}

// total plus values[from], ..., values[count - 1], one by one. A function of
// its own, so that the compiler keeps one copy of this loop, not a second
// one, unaligned, for reads too short for a whole step.
__attribute__((noinline)) double sum_one_by_one(double total, const double* values, std::size_t from,
                                                std::size_t count) {
  for (std::size_t i = from; i < count; ++i) total += values[i];
  return total;
}

// The sum of count doubles, read with this vector's loads into Sums
// independent sums, in Streams parts side by side: each step loads
// Sums / Streams vectors from each part, so that the core prefetches Streams
// places at once (one stream reads a working set in the shared L3 or in
// memory at two thirds of what several get on the Zen 3 EPYC guest of
// docs/results). Every loop over the sums is
// unrolled whole, so that each sum is a register of its own, never an array
// in memory. The doubles past the parts' last whole steps are added one by one.
// Exact for small whole numbers.
// placement of read_all: aligned
template <class Vec, std::size_t Sums, std::size_t Streams>
double read_all(const double* values, std::size_t count) {
  static_assert(Sums % Streams == 0, "as many sums for every stream");
  constexpr std::size_t PerStream = Sums / Streams;
  constexpr std::size_t Step = PerStream * lanes<Vec>;
  const std::size_t part = count / Streams / Step * Step;
  Vec sum[Sums];
#pragma GCC unroll 32
  for (std::size_t s = 0; s < Sums; ++s) sum[s] = Vec{};
  for (std::size_t i = 0; i < part; i += Step) {
#pragma GCC unroll 32
    for (std::size_t s = 0; s < Sums; ++s) {
      sum[s] += load<Vec>(values + (s / PerStream) * part + i + (s % PerStream) * lanes<Vec>);
    }
  }
  return sum_one_by_one(sum_of_lanes(pairwise_sum<Sums>(sum)), values, Streams * part, count);
}

}  // namespace
