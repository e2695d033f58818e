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

}

__attribute__((visibility("default"))) void dgemm_(const char* transa, const char* transb, const int* m, const int* n,
                                                  const int* k, const double* alpha, const double* A, const int* lda,
                                                  const double* B, const int* ldb, const double* beta, double* C,
                                                  const int* ldc) {
  const int ta = transpose_of(*transa), tb = transpose_of(*transb);
  const int a_rows = ta == PLAINBITS_NO_TRANS ? *m : *k, b_rows = tb == PLAINBITS_NO_TRANS ? *k : *n;
  int info = 0;
  if (ta == 0) info = 1;
  else if (tb == 0) info = 2;
  else if (*m < 0) info = 3;
  else if (*n < 0) info = 4;
  else if (*k < 0) info = 5;
  else if (*lda < at_least_one(a_rows)) info = 8;
  else if (*ldb < at_least_one(b_rows)) info = 10;
  else if (*ldc < at_least_one(*m)) info = 13;
  if (info != 0) return fortran_error("DGEMM ", info, __builtin_return_address(0));
  if (*m == 0 || *n == 0 || ((*alpha == 0.0 || *k == 0) && *beta == 1.0)) return;
  plainbits_dgemm(PLAINBITS_COL_MAJOR, ta, tb, *m, *n, *k, *alpha, A, *lda, B, *ldb, *beta, C, *ldc);
}

__attribute__((visibility("default"))) void dsyrk_(const char* uplo, const char* trans, const int* n, const int* k,
                                                  const double* alpha, const double* A, const int* lda,
                                                  const double* beta, double* C, const int* ldc) {
  const int t = transpose_of(*trans);
  const bool upper = letter_is(*uplo, 'U'), lower = letter_is(*uplo, 'L');
  int info = 0;
  if (!upper && !lower) info = 1;
  else if (t == 0) info = 2;
  else if (*n < 0) info = 3;
  else if (*k < 0) info = 4;
  else if (*lda < at_least_one(t == PLAINBITS_NO_TRANS ? *n : *k)) info = 7;
  else if (*ldc < at_least_one(*n)) info = 10;
  if (info != 0) return fortran_error("DSYRK ", info, __builtin_return_address(0));
  if (*n == 0 || ((*alpha == 0.0 || *k == 0) && *beta == 1.0)) return;
  plainbits_dsyrk(PLAINBITS_COL_MAJOR, upper ? PLAINBITS_UPPER : PLAINBITS_LOWER, t, *n, *k, *alpha, A, *lda, *beta, C,
                  *ldc);
}

}  // extern "C"
