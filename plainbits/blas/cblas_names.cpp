// The CBLAS names, each argument checked and a refused one reported as the
// reference CBLAS reports it, quick returns as the reference BLAS makes them,
// and then computed by plainbits, which takes CBLAS's layouts and transposes
// as they are. The reference computes a row-major product as the
// column-major product of the transposes, and so checks a row-major call's
// sizes the other way round: gemv's N before M (the Level 3 names are in
// level3_cblas.cpp). A refused argument is named by its place in the CBLAS call and
// by its place in that Fortran call (blas_errors.h), and the caller's
// address says where its own handler may be.
#include "blas_errors.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using plainbits_blas::CblasCall;

namespace {

bool valid_layout(int layout) { return layout == PLAINBITS_ROW_MAJOR || layout == PLAINBITS_COL_MAJOR; }
// The conjugate transpose is accepted for these real routines too; the size checks below treat it
// as a plain transpose.
bool valid_transpose(int trans) {
  return trans == PLAINBITS_NO_TRANS || trans == PLAINBITS_TRANS || trans == PLAINBITS_CONJ_TRANS;
}
// A leading dimension must be at least 1 even for an empty matrix, so lda = 0 is refused with m =
// n = 0.
int at_least_one(int value) { return value > 1 ? value : 1; }

// The width a leading dimension spans: a row's (row-major) or a column's.
int width(int layout, int rows, int columns) { return at_least_one(layout == PLAINBITS_ROW_MAJOR ? columns : rows); }

}  // namespace

extern "C" {

// No argument is refused here: n <= 0 gives +0.0 without reading x or y, and the increments go on
// as given, zero or negative.
__attribute__((visibility("default"))) double cblas_ddot(int n, const double* x, int incx, const double* y, int incy) {
  double result = 0.0;
  if (n > 0) plainbits_ddot(n, x, incx, y, incy, &result);
  return result;
}

// With n <= 0, y stays as it was.
__attribute__((visibility("default"))) void cblas_daxpy(int n, double alpha, const double* x, int incx, double* y,
                                                       int incy) {
  if (n > 0) plainbits_daxpy(n, alpha, x, incx, y, incy);
}

__attribute__((visibility("default"))) void cblas_dgemv(int layout, int trans, int m, int n, double alpha,
                                                       const double* A, int lda, const double* x, int incx,
                                                       double beta, double* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_dgemv", "DGEMV ", row_major, __builtin_return_address(0)};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_transpose(trans)) return call.refuse({2, 1}, "Illegal TransA setting, %d\n", trans);
  if (row_major && n < 0) return call.refuse({4, 2}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({3, row_major ? 3 : 2}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({4, 3}, "N < 0: %d\n", n);
  if (lda < width(layout, m, n)) return call.refuse({7, 6}, "lda too small: %d\n", lda);
  if (incx == 0) return call.refuse({9, 8}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({12, 11}, "incY cannot be zero\n");
  if (m == 0 || n == 0 || (alpha == 0.0 && beta == 1.0)) return;
  plainbits_dgemv(layout, trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
}

}  // extern "C"
