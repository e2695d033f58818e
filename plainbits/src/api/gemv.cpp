// gemv: the products of y's elements along A's rows or down its columns,
// split into strips of y's elements over the threads.
#include <cstdint>

#include "api/arguments.h"
#include "combine.h"
#include "dispatch.h"
#include "drivers/matrix_vector.h"
#include "drivers/without_scratch.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "scratch.h"

using namespace plainbits;

extern "C" {

int plainbits_dgemv(int layout, int trans, int64_t m, int64_t n, double alpha, const double* A, int64_t lda,
                    const double* x, int64_t incx, double beta, double* y, int64_t incy) {
  if (!valid_layout(layout)) return PLAINBITS_ERR_LAYOUT;
  if (!valid_transpose(trans)) return PLAINBITS_ERR_TRANSPOSE;
  if (m < 0 || n < 0) return PLAINBITS_ERR_DIMENSION;
  const bool row_major = layout == PLAINBITS_ROW_MAJOR, t = trans != PLAINBITS_NO_TRANS;
  const std::int64_t width = row_major ? n : m;
  if (lda < (width > 1 ? width : 1)) return PLAINBITS_ERR_LEADING_DIMENSION;
  if (incx == 0 || incy == 0) return PLAINBITS_ERR_INCREMENT;
  const std::int64_t x_length = t ? m : n, y_length = t ? n : m;
  std::int64_t end = 0;
  if (!(row_major ? extent(m, n, lda, end) : extent(n, m, lda, end)) || !vector_extent(x_length, incx, end) ||
      !vector_extent(y_length, incy, end)) {
    return PLAINBITS_ERR_OVERFLOW;
  }
  if ((A == nullptr && m > 0 && n > 0) || (x == nullptr && x_length > 0) || (y == nullptr && y_length > 0)) {
    return PLAINBITS_ERR_NULL_POINTER;
  }
  const Elements ys(y, y_length, incy);
  const auto M = static_cast<std::size_t>(y_length), N = static_cast<std::size_t>(x_length);
  if (alpha == 0.0 || N == 0) {
    for (std::size_t i = 0; i < M; ++i) ys[i] = without_products(beta, ys[i]);
    return PLAINBITS_OK;
  }
  if (M == 0) return PLAINBITS_OK;
  // x contiguous, and the sums written straight into y where nothing is
  // combined with them.
  Scratch x_copy(incx == 1 ? 0 : N);
  const bool direct = alpha == 1.0 && beta == 0.0 && incy == 1;
  Scratch sums(direct ? 0 : M);
  if ((incx != 1 && x_copy.get() == nullptr) || (!direct && sums.get() == nullptr)) {
    // op(A) (M x N) times x as a column, into y as one: the same sums
    // without scratch.
    const Elements xs(x, x_length, incx);
    product_without_scratch(operand(A, lda, row_major != t), {xs.first, xs.inc, 0}, {ys.first, ys.inc, 0}, M, 1, N,
                            !(alpha == 1.0 && beta == 0.0), alpha, beta);
    return PLAINBITS_OK;
  }
  const double* xs = x;
  if (incx != 1) {
    const Elements from(x, x_length, incx);
    for (std::size_t j = 0; j < N; ++j) x_copy.get()[j] = from[j];
    xs = x_copy.get();
  }
  double* s = direct ? y : sums.get();
  // y's elements run along A's rows (row-major, no transpose; column-major,
  // transposed) or down its columns.
  matrix_vector(active_path().f64, row_major != t, A, static_cast<std::size_t>(lda), xs, s, M, N);
  if (!direct) {
    for (std::size_t i = 0; i < M; ++i) ys[i] = combined(alpha, s[i], beta, ys[i]);
  }
  return PLAINBITS_OK;
}

}  // extern "C"
