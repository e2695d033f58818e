// syrk: the triangle asked for, carried on by op(A) op(A)^T a band of rows
// at a time (drivers/triangle.cpp), each element gemm's chain.
#include <cstdint>

#include "api/arguments.h"
#include "chain.h"
#include "drivers/triangle.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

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
  // Each element's start value in C (none to write for beta 0 or 1), then
  // op(A) op(A)^T's terms carried on from it.
  if (start.kind != Scalar<double>::zero && start.kind != Scalar<double>::one) {
    for (std::int64_t i = 0; i < n; ++i) {
      for (std::int64_t j = 0; j < n; ++j) {
        if (in_triangle(i, j)) c_at(i, j) = start_value(start, c_at(i, j));
      }
    }
  }
  const Strided a = operand(A, lda, row_major != t);
  const Output c{C, row_major ? static_cast<std::ptrdiff_t>(ldc) : 1, row_major ? 1 : static_cast<std::ptrdiff_t>(ldc)};
  triangle_product(a, a, lower, static_cast<std::size_t>(n), static_cast<std::size_t>(k), alpha,
                   start.kind != Scalar<double>::zero, c);
  return PLAINBITS_OK;
}

}  // extern "C"
