// syrk: the triangle asked for, a band of rows at a time, each band a gemm
// of the same sums.
#include <cstdint>

#include "api/arguments.h"
#include "chain.h"
#include "drivers/without_scratch.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "scratch.h"
#include "tuning.h"

using namespace plainbits;

extern "C" {

int plainbits_dsyrk(int layout, int uplo, int trans, int64_t n, int64_t k, double alpha, const double* A, int64_t lda,
                    double beta, double* C, int64_t ldc) {
  if (!valid_layout(layout)) return PLAINBITS_ERR_LAYOUT;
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
  const Scalar<double> start(beta);
  if (alpha == 0.0 || k == 0) {
    for (std::int64_t i = 0; i < n; ++i) {
      for (std::int64_t j = 0; j < n; ++j) {
        if (in_triangle(i, j)) c_at(i, j) = start_value(start, c_at(i, j));
      }
    }
    return PLAINBITS_OK;
  }
  // A band of rows of C at a time: the triangle's start values of the band
  // in scratch, the gemm of op(A)'s rows of the band and the rows that the
  // triangle reaches there carried on from them, then the triangle's
  // elements back into C. Only the band's diagonal block is computed beyond
  // the triangle.
  constexpr auto band = static_cast<std::int64_t>(tuning::syrk_band_rows);
  Scratch sums(static_cast<std::size_t>((n < band ? n : band) * n));
  if (sums.get() == nullptr) {
    // Without scratch: each row's part of the triangle, op(A)'s row i times
    // op(A)^T, the same sums as the bands'.
    const Strided a = operand(A, lda, row_major != t), a_transposed{a.data, a.column_stride, a.row_stride};
    const Output c{C, row_major ? static_cast<std::ptrdiff_t>(ldc) : 1,
                   row_major ? 1 : static_cast<std::ptrdiff_t>(ldc)};
    const auto K = static_cast<std::size_t>(k);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
      const std::size_t j0 = lower ? 0 : i, columns = lower ? i + 1 : static_cast<std::size_t>(n) - i;
      product_without_scratch({a.address(i, 0), a.row_stride, a.column_stride},
                              {a_transposed.address(0, j0), a_transposed.row_stride, a_transposed.column_stride},
                              {&c.at(i, j0), c.row_stride, c.column_stride}, 1, columns, K, alpha, beta);
    }
    return PLAINBITS_OK;
  }
  const auto row_of_op = [&](std::int64_t i) {  // op(A)(i, 0)
    const std::int64_t r = t ? 0 : i, c = t ? i : 0;
    return row_major ? A + r * lda + c : A + r + c * lda;
  };
  const int transb = t ? PLAINBITS_NO_TRANS : PLAINBITS_TRANS;
  const bool from_c = start.kind != Scalar<double>::zero;
  for (std::int64_t i0 = 0; i0 < n; i0 += band) {
    const std::int64_t rows = n - i0 < band ? n - i0 : band;
    const std::int64_t j0 = lower ? 0 : i0, columns = lower ? i0 + rows : n - i0;
    for (std::int64_t r = 0; from_c && r < rows; ++r) {
      for (std::int64_t c = 0; c < columns; ++c) {
        const std::int64_t i = i0 + r, j = j0 + c;
        sums.get()[r * columns + c] = in_triangle(i, j) ? start_value(start, c_at(i, j)) : 0.0;
      }
    }
    // sums(r, c) = c(i0 + r, j0 + c), row-major, rows `columns` apart: for a
    // column-major C the product of the same rows the other way round
    const int status = plainbits_dgemm(layout, trans, transb, row_major ? rows : columns, row_major ? columns : rows, k,
                                       alpha, row_major ? row_of_op(i0) : row_of_op(j0), lda,
                                       row_major ? row_of_op(j0) : row_of_op(i0), lda, from_c ? 1.0 : 0.0, sums.get(),
                                       columns);
    if (status != PLAINBITS_OK) return status;
    for (std::int64_t r = 0; r < rows; ++r) {
      for (std::int64_t c = 0; c < columns; ++c) {
        const std::int64_t i = i0 + r, j = j0 + c;
        if (in_triangle(i, j)) c_at(i, j) = sums.get()[r * columns + c];
      }
    }
  }
  return PLAINBITS_OK;
}

}  // extern "C"
