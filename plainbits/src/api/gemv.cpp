// gemv: each element of y a chain, started as beta says, of its products
// along A's rows or down its columns, split into strips of y's elements
// over the threads.
#include <cstdint>

#include "api/arguments.h"
#include "chain.h"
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
  const Scalar<double> start(beta);
  if (alpha == 0.0 || N == 0) {
    for (std::size_t i = 0; i < M; ++i) ys[i] = start_value(start, ys[i]);
    return PLAINBITS_OK;
  }
  if (M == 0) return PLAINBITS_OK;
  const Terms terms = terms_for(alpha);
  const Strided a = operand(A, lda, row_major != t);
  const Elements xs(x, x_length, incx);
  // x contiguous (negated for alpha = -1, whose terms are then fl(a * -x),
  // -fl(a * x) exactly), and the chains carried on in y itself where it is
  // contiguous.
  const bool copied = incx != 1 || terms == Terms::subtracted;
  Scratch x_copy(copied ? N : 0);
  Scratch sums(incy == 1 ? 0 : M);
  if (terms == Terms::scaled || (copied && x_copy.get() == nullptr) || (incy != 1 && sums.get() == nullptr)) {
    // op(A) (M x N) times x as a column, into y as one: the same chains
    // without scratch.
    product_without_scratch(a, {xs.first, xs.inc, 0}, {ys.first, ys.inc, 0}, M, 1, N, alpha, beta);
    return PLAINBITS_OK;
  }
  const double* x_used = x;
  if (copied) {
    for (std::size_t j = 0; j < N; ++j) x_copy.get()[j] = terms == Terms::subtracted ? -xs[j] : xs[j];
    x_used = x_copy.get();
  }
  double* s = incy == 1 ? y : sums.get();
  const bool from_y = start.kind != Scalar<double>::zero;
  if (from_y && (incy != 1 || start.kind != Scalar<double>::one)) {
    for (std::size_t i = 0; i < M; ++i) s[i] = start_value(start, ys[i]);
  }
  // y's elements run along A's rows (row-major, no transpose; column-major,
  // transposed) or down its columns.
  matrix_vector(active_path().f64, row_major != t, A, static_cast<std::size_t>(lda), x_used, s, M, N, from_y);
  if (incy != 1) {
    for (std::size_t i = 0; i < M; ++i) ys[i] = s[i];
  }
  return PLAINBITS_OK;
}

}  // extern "C"
