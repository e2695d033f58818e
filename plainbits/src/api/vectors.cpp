// axpy and dot: element by element on the calling thread, in BLAS's order
// (a contiguous axpy on the path's vectors, each element alone).
#include <cstdint>

#include "api/arguments.h"
#include "dispatch.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using namespace plainbits;

extern "C" {

int plainbits_daxpy(int64_t n, double alpha, const double* x, int64_t incx, double* y, int64_t incy) {
  if (n < 0) return PLAINBITS_ERR_DIMENSION;
  std::int64_t end = 0;
  if (!vector_extent(n, incx, end) || !vector_extent(n, incy, end)) return PLAINBITS_ERR_OVERFLOW;
  if (n > 0 && (x == nullptr || y == nullptr)) return PLAINBITS_ERR_NULL_POINTER;
  if (alpha == 0.0) return PLAINBITS_OK;
  // Contiguous, the same array or apart: the path's vectors.
  const auto count = static_cast<std::size_t>(n);
  if (incx == 1 && incy == 1 && (x == y || x + count <= y || y + count <= x)) {
    active_path().f64.scaled_sum(count, alpha, x, y);
    return PLAINBITS_OK;
  }
  const Elements xs(x, n, incx), ys(y, n, incy);
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    const double scaled = alpha * xs[i];
    ys[i] = scaled + ys[i];
  }
  return PLAINBITS_OK;
}

int plainbits_ddot(int64_t n, const double* x, int64_t incx, const double* y, int64_t incy, double* result) {
  if (n < 0) return PLAINBITS_ERR_DIMENSION;
  std::int64_t end = 0;
  if (!vector_extent(n, incx, end) || !vector_extent(n, incy, end)) return PLAINBITS_ERR_OVERFLOW;
  if (result == nullptr || (n > 0 && (x == nullptr || y == nullptr))) return PLAINBITS_ERR_NULL_POINTER;
  // One chain of dependent additions: its order is the result, so it runs
  // as the plain loop, bound by the addition's latency.
  const Elements xs(x, n, incx), ys(y, n, incy);
  double sum = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) sum = xs[i] * ys[i] + sum;
  *result = sum;
  return PLAINBITS_OK;
}

}  // extern "C"
