// The C API: every argument checked before anything is written, the layouts
// and transposes brought to one row-major product, alpha and beta applied as
// the contract states, and the loops of the active path.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "blocking.h"
#include "combine.h"
#include "dispatch.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "product.h"
#include "scratch.h"
#include "threads.h"
#include "without_scratch.h"

namespace plainbits {
namespace {

bool valid_transpose(int trans) {
  return trans == PLAINBITS_NO_TRANS || trans == PLAINBITS_TRANS || trans == PLAINBITS_CONJ_TRANS;
}

// The index one past the last element of `outer` runs of `inner` elements,
// `stride` apart (0 for no elements), or false where it overflows.
bool extent(std::int64_t outer, std::int64_t inner, std::int64_t stride, std::int64_t& end) {
  if (outer == 0 || inner == 0) return end = 0, true;
  std::int64_t span = 0;
  return !__builtin_mul_overflow(outer - 1, stride, &span) && !__builtin_add_overflow(span, inner, &end);
}

// A vector of n elements `inc` apart: its extent (false where it overflows),
// and its element i in BLAS's order.
bool vector_extent(std::int64_t n, std::int64_t inc, std::int64_t& end) {
  if (inc == INT64_MIN) return false;  // its step, -inc, is no int64_t
  return extent(n, 1, inc < 0 ? -inc : inc, end);
}
struct Elements {
  double* first;  // element 0
  std::ptrdiff_t inc;
  Elements(const double* data, std::int64_t n, std::int64_t increment)
      : first(const_cast<double*>(data) + (increment < 0 && n > 0 ? (n - 1) * -increment : 0)), inc(increment) {}
  double& operator[](std::size_t i) const { return first[static_cast<std::ptrdiff_t>(i) * inc]; }
};

Strided operand(const double* data, std::int64_t ld, bool rows_contiguous) {
  const auto stride = static_cast<std::ptrdiff_t>(ld);
  return rows_contiguous ? Strided{data, stride, 1} : Strided{data, 1, stride};
}

// Single-thread rates that estimate a call's time, for the choice to split
// it (on the Zen 5 guest: gemv's and Horner's pairs from memory).
constexpr double gemv_pairs_per_ns = 4.0, horner_pairs_per_ns = 20.0;

// The product on the active path, with its blocking on this machine.
int active_product(const Strided& A, const Strided& B, double* C, std::size_t ldc, std::size_t M, std::size_t N,
                   std::size_t K) {
  const Path& path = active_path();
  return product(path.f64, machine_blocking(path), A, B, C, ldc, M, N, K);
}

}  // namespace
}  // namespace plainbits

using namespace plainbits;

extern "C" {

int plainbits_dgemm(int layout, int transa, int transb, int64_t m, int64_t n, int64_t k, double alpha,
                    const double* A, int64_t lda, const double* B, int64_t ldb, double beta, double* C,
                    int64_t ldc) {
  if (layout != PLAINBITS_ROW_MAJOR && layout != PLAINBITS_COL_MAJOR) return PLAINBITS_ERR_LAYOUT;
  if (!valid_transpose(transa) || !valid_transpose(transb)) return PLAINBITS_ERR_TRANSPOSE;
  if (m < 0 || n < 0 || k < 0) return PLAINBITS_ERR_DIMENSION;
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const bool ta = transa != PLAINBITS_NO_TRANS, tb = transb != PLAINBITS_NO_TRANS;
  // Each matrix as stored: its rows and columns, its leading dimension
  // spanning the row width (row-major) or the column height.
  const std::int64_t a_rows = ta ? k : m, a_columns = ta ? m : k, b_rows = tb ? n : k, b_columns = tb ? k : n;
  const auto least = [&](std::int64_t rows, std::int64_t columns) {
    const std::int64_t width = row_major ? columns : rows;
    return width > 1 ? width : 1;
  };
  if (lda < least(a_rows, a_columns) || ldb < least(b_rows, b_columns) || ldc < least(m, n)) {
    return PLAINBITS_ERR_LEADING_DIMENSION;
  }
  std::int64_t end = 0;
  const auto fits = [&](std::int64_t rows, std::int64_t columns, std::int64_t ld) {
    return row_major ? extent(rows, columns, ld, end) : extent(columns, rows, ld, end);
  };
  if (!fits(a_rows, a_columns, lda) || !fits(b_rows, b_columns, ldb) || !fits(m, n, ldc)) {
    return PLAINBITS_ERR_OVERFLOW;
  }
  if ((A == nullptr && m > 0 && k > 0) || (B == nullptr && k > 0 && n > 0) || (C == nullptr && m > 0 && n > 0)) {
    return PLAINBITS_ERR_NULL_POINTER;
  }
  if (m == 0 || n == 0) return PLAINBITS_OK;

  // C as row-major (M x N, rows ldc apart): C itself, or C transposed for a
  // column-major C, whose product is B^T A^T. The same products in the same
  // order: a(i, k) * b(k, j) is b(k, j) * a(i, k).
  const Strided a = operand(A, lda, row_major != ta), b = operand(B, ldb, row_major != tb);
  const Strided left = row_major ? a : Strided{b.data, b.column_stride, b.row_stride};
  const Strided right = row_major ? b : Strided{a.data, a.column_stride, a.row_stride};
  const auto M = static_cast<std::size_t>(row_major ? m : n), N = static_cast<std::size_t>(row_major ? n : m);
  const auto K = static_cast<std::size_t>(k), ldc_ = static_cast<std::size_t>(ldc);

  if (alpha == 0.0 || K == 0) {
    for (std::size_t i = 0; i < M; ++i) {
      for (std::size_t j = 0; j < N; ++j) C[i * ldc_ + j] = without_products(beta, C[i * ldc_ + j]);
    }
    return PLAINBITS_OK;
  }
  // Where the product's scratch cannot be had, the same bits without it.
  const Output c{C, static_cast<std::ptrdiff_t>(ldc_), 1};
  if (alpha == 1.0 && beta == 0.0) {
    if (active_product(left, right, C, ldc_, M, N, K) != PLAINBITS_OK) {
      product_without_scratch(left, right, c, M, N, K, false, alpha, beta);
    }
    return PLAINBITS_OK;
  }
  Scratch sums(M * N);
  if (sums.get() == nullptr || active_product(left, right, sums.get(), N, M, N, K) != PLAINBITS_OK) {
    product_without_scratch(left, right, c, M, N, K, true, alpha, beta);
    return PLAINBITS_OK;
  }
  for (std::size_t i = 0; i < M; ++i) {
    for (std::size_t j = 0; j < N; ++j) C[i * ldc_ + j] = combined(alpha, sums.get()[i * N + j], beta, C[i * ldc_ + j]);
  }
  return PLAINBITS_OK;
}

int plainbits_dgemv(int layout, int trans, int64_t m, int64_t n, double alpha, const double* A, int64_t lda,
                    const double* x, int64_t incx, double beta, double* y, int64_t incy) {
  if (layout != PLAINBITS_ROW_MAJOR && layout != PLAINBITS_COL_MAJOR) return PLAINBITS_ERR_LAYOUT;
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
  const Path& path = active_path();
  // y's elements run along A's rows (row-major, no transpose; column-major,
  // transposed) or down its columns.
  // Split by y's elements, in strips of 64 rows.
  const std::size_t ld = static_cast<std::size_t>(lda), strips = (M + 63) / 64, threads = thread_count();
  const std::size_t parts = strips < threads ? strips : threads;
  auto part = [&](std::size_t p, std::size_t) {
    const std::size_t first = part_start(p, parts, M, 64), last = part_start(p + 1, parts, M, 64);
    if (first == last) return;
    if (row_major != t) {
      path.f64.matrix_vector_rows(A + first * ld, ld, xs, s + first, last - first, N);
    } else {
      path.f64.matrix_vector_columns(A + first, ld, xs, s + first, last - first, N);
    }
  };
  run_parts(threads, parts, static_cast<double>(M) * static_cast<double>(N) / gemv_pairs_per_ns, part);
  if (!direct) {
    for (std::size_t i = 0; i < M; ++i) ys[i] = combined(alpha, s[i], beta, ys[i]);
  }
  return PLAINBITS_OK;
}

int plainbits_dsyrk(int layout, int uplo, int trans, int64_t n, int64_t k, double alpha, const double* A, int64_t lda,
                    double beta, double* C, int64_t ldc) {
  if (layout != PLAINBITS_ROW_MAJOR && layout != PLAINBITS_COL_MAJOR) return PLAINBITS_ERR_LAYOUT;
  if (uplo != PLAINBITS_UPPER && uplo != PLAINBITS_LOWER) return PLAINBITS_ERR_UPLO;
  if (!valid_transpose(trans)) return PLAINBITS_ERR_TRANSPOSE;
  if (n < 0 || k < 0) return PLAINBITS_ERR_DIMENSION;
  const bool row_major = layout == PLAINBITS_ROW_MAJOR, t = trans != PLAINBITS_NO_TRANS;
  const std::int64_t a_rows = t ? k : n, a_columns = t ? n : k;  // A as stored
  const std::int64_t width = row_major ? a_columns : a_rows;
  if (lda < (width > 1 ? width : 1) || ldc < (n > 1 ? n : 1)) return PLAINBITS_ERR_LEADING_DIMENSION;
  std::int64_t end = 0;
  if (!(row_major ? extent(a_rows, a_columns, lda, end) : extent(a_columns, a_rows, lda, end)) ||
      !extent(n, n, ldc, end)) {
    return PLAINBITS_ERR_OVERFLOW;
  }
  if ((A == nullptr && n > 0 && k > 0) || (C == nullptr && n > 0)) return PLAINBITS_ERR_NULL_POINTER;
  if (n == 0) return PLAINBITS_OK;
  const bool lower = uplo == PLAINBITS_LOWER;
  // c(i, j), for the triangle: row-major's (i, j) is column-major's (j, i).
  const auto c_at = [&](std::int64_t i, std::int64_t j) -> double& {
    return row_major ? C[i * ldc + j] : C[i + j * ldc];
  };
  const auto in_triangle = [&](std::int64_t i, std::int64_t j) { return lower ? j <= i : j >= i; };
  if (alpha == 0.0 || k == 0) {
    for (std::int64_t i = 0; i < n; ++i) {
      for (std::int64_t j = 0; j < n; ++j) {
        if (in_triangle(i, j)) c_at(i, j) = without_products(beta, c_at(i, j));
      }
    }
    return PLAINBITS_OK;
  }
  // A band of rows of C at a time: gemm of op(A)'s rows of the band and the
  // rows that the triangle reaches there, into scratch, then the triangle's
  // elements finished into C. Only the band's diagonal block is computed
  // beyond the triangle.
  constexpr std::int64_t band = 128;
  Scratch sums(static_cast<std::size_t>((n < band ? n : band) * n));
  if (sums.get() == nullptr) {
    // Without scratch: each row's part of the triangle, op(A)'s row i times
    // op(A)^T, the same sums as the bands'.
    const Strided a = operand(A, lda, row_major != t), a_transposed{a.data, a.column_stride, a.row_stride};
    const Output c{C, row_major ? static_cast<std::ptrdiff_t>(ldc) : 1, row_major ? 1 : static_cast<std::ptrdiff_t>(ldc)};
    const auto K = static_cast<std::size_t>(k);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
      const std::size_t j0 = lower ? 0 : i, columns = lower ? i + 1 : static_cast<std::size_t>(n) - i;
      product_without_scratch({a.address(i, 0), a.row_stride, a.column_stride},
                              {a_transposed.address(0, j0), a_transposed.row_stride, a_transposed.column_stride},
                              {&c.at(i, j0), c.row_stride, c.column_stride}, 1, columns, K, true, alpha, beta);
    }
    return PLAINBITS_OK;
  }
  const auto row_of_op = [&](std::int64_t i) {  // op(A)(i, 0)
    const std::int64_t r = t ? 0 : i, c = t ? i : 0;
    return row_major ? A + r * lda + c : A + r + c * lda;
  };
  const int transb = t ? PLAINBITS_NO_TRANS : PLAINBITS_TRANS;
  for (std::int64_t i0 = 0; i0 < n; i0 += band) {
    const std::int64_t rows = n - i0 < band ? n - i0 : band;
    const std::int64_t j0 = lower ? 0 : i0, columns = lower ? i0 + rows : n - i0;
    // sums(r, c) = c(i0 + r, j0 + c), row-major, rows `columns` apart: for a
    // column-major C the product of the same rows the other way round
    const int status = plainbits_dgemm(layout, trans, transb, row_major ? rows : columns, row_major ? columns : rows, k, 1.0,
                                       row_major ? row_of_op(i0) : row_of_op(j0), lda,
                                       row_major ? row_of_op(j0) : row_of_op(i0), lda, 0.0, sums.get(), columns);
    if (status != PLAINBITS_OK) return status;
    for (std::int64_t r = 0; r < rows; ++r) {
      for (std::int64_t c = 0; c < columns; ++c) {
        const std::int64_t i = i0 + r, j = j0 + c;
        if (in_triangle(i, j)) c_at(i, j) = combined(alpha, sums.get()[r * columns + c], beta, c_at(i, j));
      }
    }
  }
  return PLAINBITS_OK;
}

int plainbits_daxpy(int64_t n, double alpha, const double* x, int64_t incx, double* y, int64_t incy) {
  if (n < 0) return PLAINBITS_ERR_DIMENSION;
  std::int64_t end = 0;
  if (!vector_extent(n, incx, end) || !vector_extent(n, incy, end)) return PLAINBITS_ERR_OVERFLOW;
  if (n > 0 && (x == nullptr || y == nullptr)) return PLAINBITS_ERR_NULL_POINTER;
  if (alpha == 0.0) return PLAINBITS_OK;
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

int plainbits_dhorner(int64_t p, const double* coeff, int64_t n, const double* x, int64_t incx, double* y,
                      int64_t incy) {
  if (p < 0 || n < 0) return PLAINBITS_ERR_DIMENSION;
  if (incy == 0) return PLAINBITS_ERR_INCREMENT;
  std::int64_t end = 0;
  if (!vector_extent(n, incx, end) || !vector_extent(n, incy, end)) return PLAINBITS_ERR_OVERFLOW;
  if (n > 0 && ((coeff == nullptr && p > 0) || x == nullptr || y == nullptr)) return PLAINBITS_ERR_NULL_POINTER;
  const auto N = static_cast<std::size_t>(n), count = static_cast<std::size_t>(p);
  const Elements xs(x, n, incx), ys(y, n, incy);
  if (count == 0) {
    for (std::size_t i = 0; i < N; ++i) ys[i] = 0.0;
    return PLAINBITS_OK;
  }
  const Path& path = active_path();
  // Split by points, in whole chunks; strided points a chunk at a time
  // through buffers that stay in L1.
  constexpr std::size_t chunk = 480;
  const std::size_t chunks = (N + chunk - 1) / chunk, threads = thread_count();
  const std::size_t parts = chunks < threads ? chunks : threads;
  const bool contiguous = incx == 1 && incy == 1;
  auto part = [&](std::size_t index, std::size_t) {
    const std::size_t first = part_start(index, parts, N, chunk), last = part_start(index + 1, parts, N, chunk);
    if (contiguous) {
      if (first < last) path.f64.horner(coeff, count, x + first, y + first, last - first);
      return;
    }
    alignas(64) double in[chunk], out[chunk];
    for (std::size_t i0 = first; i0 < last; i0 += chunk) {
      const std::size_t points = last - i0 < chunk ? last - i0 : chunk;
      for (std::size_t i = 0; i < points; ++i) in[i] = xs[i0 + i];
      path.f64.horner(coeff, count, in, out, points);
      for (std::size_t i = 0; i < points; ++i) ys[i0 + i] = out[i];
    }
  };
  run_parts(threads, parts, static_cast<double>(N) * static_cast<double>(count) / horner_pairs_per_ns, part);
  return PLAINBITS_OK;
}

}  // extern "C"
