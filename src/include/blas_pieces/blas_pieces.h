#pragma once
// The CBLAS interface takes 32-bit signed lengths. Longer vectors are handed to
// it in pieces, and the pieces' dot products are summed in order, so that no
// length is ever truncated.
#include <algorithm>
#include <cstddef>

#include <cblas.h>

// The longest piece that a blasint length can describe.
constexpr std::size_t max_blas_length = 2147483647;

// dot(length, x, y) computes one piece. A vector of at most `piece` elements,
// the empty one included, is a single call, exactly as calling the BLAS directly.
template <class T, class Dot>
T dot_in_pieces(const T* x, const T* y, std::size_t n, std::size_t piece, Dot dot) {
  const std::size_t first = std::min(n, piece);
  T sum = dot(static_cast<blasint>(first), x, y);
  for (std::size_t done = first; done < n; done += piece) {
    const std::size_t length = std::min(n - done, piece);
    sum += dot(static_cast<blasint>(length), x + done, y + done);
  }
  return sum;
}

// One piece through the BLAS, both increments 1.
inline double blas_ddot(blasint n, const double* x, const double* y) { return cblas_ddot(n, x, 1, y, 1); }
inline float blas_sdot(blasint n, const float* x, const float* y) { return cblas_sdot(n, x, 1, y, 1); }
