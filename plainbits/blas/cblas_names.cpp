// The CBLAS names, each argument checked and a refused one reported as the
// reference CBLAS reports it, quick returns as the reference BLAS makes them,
// and then computed by plainbits, which takes CBLAS's layouts and transposes
// as they are. The reference computes a row-major product as the
// column-major product of the transposes, and so checks a row-major call's
// sizes the other way round: gemv's N before M, gemm's N before M and ldb
// before lda. A refused argument is named by its place in the CBLAS call and
// by its place in that Fortran call (blas_errors.h), and the caller's
// address says where its own handler may be.
#include "blas_errors.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using plainbits_blas::CblasCall;

namespace {

bool valid_layout(int layout) { return layout == PLAINBITS_ROW_MAJOR || layout == PLAINBITS_COL_MAJOR; }
bool valid_transpose(int trans) {
  return trans == PLAINBITS_NO_TRANS || trans == PLAINBITS_TRANS || trans == PLAINBITS_CONJ_TRANS;
}
int at_least_one(int value) { return value > 1 ? value : 1; }

// The width a leading dimension spans: a row's (row-major) or a column's.
int width(int layout, int rows, int columns) { return at_least_one(layout == PLAINBITS_ROW_MAJOR ? columns : rows); }

}  // namespace

extern "C" {

}

__attribute__((visibility("default"))) void cblas_dgemm(int layout, int transa, int transb, int m, int n, int k,
                                                       double alpha, const double* A, int lda, const double* B,
                                                       int ldb, double beta, double* C, int ldc) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_dgemm", "DGEMM ", row_major, __builtin_return_address(0)};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_transpose(transa)) return call.refuse({2, row_major ? 2 : 1}, "Illegal TransA setting, %d\n", transa);
  if (!valid_transpose(transb)) return call.refuse({3, row_major ? 1 : 2}, "Illegal TransB setting, %d\n", transb);
  if (row_major && n < 0) return call.refuse({5, 3}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({4, row_major ? 4 : 3}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({5, 4}, "N < 0: %d\n", n);
  if (k < 0) return call.refuse({6, 5}, "K < 0: %d\n", k);
  const bool ta = transa != PLAINBITS_NO_TRANS, tb = transb != PLAINBITS_NO_TRANS;
  const bool lda_fits = lda >= width(layout, ta ? k : m, ta ? m : k), ldb_fits = ldb >= width(layout, tb ? n : k, tb ? k : n);
  if (row_major && !ldb_fits) return call.refuse({11, 8}, "ldb too small: %d\n", ldb);
  if (!lda_fits) return call.refuse({9, row_major ? 10 : 8}, "lda too small: %d\n", lda);
  if (!ldb_fits) return call.refuse({11, 10}, "ldb too small: %d\n", ldb);
  if (ldc < width(layout, m, n)) return call.refuse({14, 13}, "ldc too small: %d\n", ldc);
  if (m == 0 || n == 0 || ((alpha == 0.0 || k == 0) && beta == 1.0)) return;
  plainbits_dgemm(layout, transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}

__attribute__((visibility("default"))) void cblas_dsyrk(int layout, int uplo, int trans, int n, int k, double alpha,
                                                       const double* A, int lda, double beta, double* C, int ldc) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_dsyrk", "DSYRK ", row_major, __builtin_return_address(0)};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (uplo != PLAINBITS_UPPER && uplo != PLAINBITS_LOWER) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (!valid_transpose(trans)) return call.refuse({3, 2}, "Illegal Trans setting, %d\n", trans);
  if (n < 0) return call.refuse({4, 3}, "N < 0: %d\n", n);
  if (k < 0) return call.refuse({5, 4}, "K < 0: %d\n", k);
  const bool t = trans != PLAINBITS_NO_TRANS;
  if (lda < width(layout, t ? k : n, t ? n : k)) return call.refuse({8, 7}, "lda too small: %d\n", lda);
  if (ldc < at_least_one(n)) return call.refuse({11, 10}, "ldc too small: %d\n", ldc);
  if (n == 0 || ((alpha == 0.0 || k == 0) && beta == 1.0)) return;
  plainbits_dsyrk(layout, uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
}

}  // extern "C"
