#include "mylib/mylib.h"

#include <cmath>
#include <cstddef>

#include "blas_pieces/blas_pieces.h"
#include "fp_rules.h"

// The length checks are part of the interface: they stay active in Release too.
#undef NDEBUG
#include <cassert>

double scalar(const std::vector<double>& x, const std::vector<double>& y) {
  assert(x.size() == y.size());
  const std::size_t N = x.size();
  double sum = 0.0;
  for (std::size_t i = 0; i < N; ++i) {
    sum = x[i] * y[i] + sum;
  }
  return sum;
}

// The BLAS-backed products compare the element counts in full, never as
// truncated 32-bit lengths, and hand longer vectors over in pieces.
double scalar_cblas(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t asize = x.size();
  const std::size_t bsize = y.size();
  assert(asize == bsize);
  return dot_in_pieces(x.data(), y.data(), asize, max_blas_length, blas_ddot);
}

float scalar_cblas(const std::vector<float>& x, const std::vector<float>& y) {
  const std::size_t asize = x.size();
  const std::size_t bsize = y.size();
  assert(asize == bsize);
  return dot_in_pieces(x.data(), y.data(), asize, max_blas_length, blas_sdot);
}

double norm(const std::vector<double>& x) {
  const std::size_t N = x.size();
  double sum = 0.0;
  for (std::size_t i = 0; i < N; ++i) {
    sum = x[i] * x[i] + sum;
  }
  return std::sqrt(sum);
}
