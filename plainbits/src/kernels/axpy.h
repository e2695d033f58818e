#pragma once
// axpy's loop, and ger's column: y[i] = fl(y[i] + fl(s * x[i])), x and y
// contiguous; and rot's. Each element alone (lanes hold independent
// elements, none a part of a sum).
#include "vectors.h"

namespace {

// Vectors * lanes elements a step, the rest one by one. x and y are the
// same array or do not overlap.
// placement of scaled_sum: aligned
template <class Vec, std::size_t Vectors>
void scaled_sum(std::size_t n, element_of<Vec> s, const element_of<Vec>* x, element_of<Vec>* y) {
  constexpr std::size_t Step = Vectors * lanes<Vec>;
  const Vec scale = splat<Vec>(s);
  std::size_t i = 0;
  for (; i + Step <= n; i += Step) {
    unrolled<Vectors>([&](std::size_t v) {
      const std::size_t at = i + v * lanes<Vec>;
      store(y + at, load<Vec>(y + at) + scale * load<Vec>(x + at));
    });
  }
  for (; i < n; ++i) y[i] = y[i] + s * x[i];
}

// rot's loop: (x[i], y[i]) = (fl(fl(c * x[i]) + fl(s * y[i])), fl(fl(c *
// y[i]) - fl(s * x[i]))), x and y contiguous, the same array or apart.
// placement of rotation: aligned
template <class Vec, std::size_t Vectors>
void rotation(std::size_t n, element_of<Vec> c, element_of<Vec> s, element_of<Vec>* x, element_of<Vec>* y) {
  constexpr std::size_t Step = Vectors * lanes<Vec>;
  const Vec cs = splat<Vec>(c), ss = splat<Vec>(s);
  std::size_t i = 0;
  for (; i + Step <= n; i += Step) {
    unrolled<Vectors>([&](std::size_t v) {
      const std::size_t at = i + v * lanes<Vec>;
      const Vec u = load<Vec>(x + at), w = load<Vec>(y + at);
      store(y + at, cs * w - ss * u);
      store(x + at, cs * u + ss * w);
    });
  }
  for (; i < n; ++i) {
    const element_of<Vec> u = x[i], w = y[i];
    y[i] = c * w - s * u;
    x[i] = c * u + s * w;
  }
}

}  // namespace
