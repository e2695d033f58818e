#pragma once
// Horner's scheme at many points.
#include "vectors.h"

namespace {

// Horner, one point at a time: the points before the first whole group (see
// horner) and those after the last.
template <class T>
inline T horner_point(const T* coeff, std::size_t count, T x) {
  T y = coeff[count - 1];
  for (std::size_t j = count - 1; j-- > 0;) y = y * x + coeff[j];
  return y;
}

// Horner: Vectors * lanes points advance together, each lane one point's
// chain; the points that remain go one at a time. With PointsReread, only
// the chains live in registers: the points are read from L1 as the
// multiplies' operands at every step, so that a path with few registers
// holds as many chains as the latency asks for, and nothing is spilled.
// Those reads are aligned to the vector: the points before the first
// aligned one go one at a time (a read across two cache lines at every step
// made AVX's groups 1.4 times as slow, on the Zen 5 guest). Without
// PointsReread, the points are loaded once into registers of their own.
// placement of horner: aligned, no-spill
template <class Vec, std::size_t Vectors, bool PointsReread>
__attribute__((flatten)) void horner(const element_of<Vec>* coeff, std::size_t count, const element_of<Vec>* x, element_of<Vec>* y,
            std::size_t N) {
  using T = element_of<Vec>;
  constexpr std::size_t Points = Vectors * lanes<Vec>;
  const T leading = coeff[count - 1];
  std::size_t i = 0;
  if constexpr (PointsReread) {
    const std::size_t past_alignment = reinterpret_cast<std::uintptr_t>(x) % sizeof(Vec) / sizeof(T);
    for (const std::size_t lead = past_alignment == 0 ? 0 : lanes<Vec> - past_alignment; i < lead && i < N; ++i) {
      y[i] = horner_point(coeff, count, x[i]);
    }
  }
  for (; i + Points <= N; i += Points) {
    const T* xi = x + i;
    Vec yi[Vectors];
    unrolled<Vectors>([&](std::size_t v) { yi[v] = splat<Vec>(leading); });
    for (std::size_t j = count - 1; j-- > 0;) {
      // The points' address made opaque to the optimizer at each step: their
      // loads stay in the loop instead of being hoisted into registers that
      // the chains need (and spilled).
      if constexpr (PointsReread) xi = opaque(xi);
      const Vec c = splat<Vec>(coeff[j]);
      unrolled<Vectors>([&](std::size_t v) { yi[v] = yi[v] * load<Vec>(xi + v * lanes<Vec>) + c; });
    }
    unrolled<Vectors>([&](std::size_t v) { store(y + i + v * lanes<Vec>, yi[v]); });
  }
  for (; i < N; ++i) y[i] = horner_point(coeff, count, x[i]);
}

}  // namespace
