// The Fortran BLAS names (column-major, arguments by reference, 32-bit
// integers), each checked as the reference BLAS checks it, quick returns
// included, and then computed by plainbits.
#include <cstdint>

#include "blas_errors.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using plainbits_blas::fortran_error;
using plainbits_blas::letter_is;

namespace {

// A transpose letter as plainbits takes it; 0 for none of N, T and C.
int transpose_of(char letter) {
  if (letter_is(letter, 'N')) return PLAINBITS_NO_TRANS;
  if (letter_is(letter, 'T') || letter_is(letter, 'C')) return PLAINBITS_TRANS;
  return 0;
}

int at_least_one(int value) { return value > 1 ? value : 1; }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) double ddot_(const int* n, const double* x, const int* incx, const double* y,
                                                   const int* incy) {
  double result = 0.0;
  if (*n > 0) plainbits_ddot(*n, x, *incx, y, *incy, &result);
  return result;
}

__attribute__((visibility("default"))) void daxpy_(const int* n, const double* alpha, const double* x, const int* incx,
                                                  double* y, const int* incy) {
  if (*n > 0) plainbits_daxpy(*n, *alpha, x, *incx, y, *incy);
}

__attribute__((visibility("default"))) void dgemv_(const char* trans, const int* m, const int* n, const double* alpha,
                                                  const double* A, const int* lda, const double* x, const int* incx,
                                                  const double* beta, double* y, const int* incy) {
  const int t = transpose_of(*trans);
  int info = 0;
  if (t == 0) info = 1;
  else if (*m < 0) info = 2;
  else if (*n < 0) info = 3;
  else if (*lda < at_least_one(*m)) info = 6;
  else if (*incx == 0) info = 8;
  else if (*incy == 0) info = 11;
  if (info != 0) return fortran_error("DGEMV ", info, __builtin_return_address(0));
  if (*m == 0 || *n == 0 || (*alpha == 0.0 && *beta == 1.0)) return;
  plainbits_dgemv(PLAINBITS_COL_MAJOR, t, *m, *n, *alpha, A, *lda, x, *incx, *beta, y, *incy);
}

}  // extern "C"
