// The Fortran names of trmv, trsv and their band and packed forms, in s, d,
// c and z: each checked as the reference BLAS checks it (uplo, trans, diag,
// n, k, lda, incx, in that order, at the reference's positions), n = 0
// returning at once, and then computed by plainbits on the column-major
// matrix.
#include "fortran_arguments.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using namespace plainbits_blas;

namespace {

// The letters' checks every form makes first: 0 where they pass, or the
// refused argument's position. The letters' values are set where valid.
int letters(char uplo_letter, char trans_letter, char diag_letter, int& uplo, int& trans, int& diag) {
  // All three outputs are written before the tests, so after a refusal they may hold a mix of
  // usable values and zeros; the entry points read them only once info has stayed 0.
  uplo = uplo_of(uplo_letter);
  trans = transpose_of(trans_letter);
  diag = diag_of(diag_letter);
  // A conversion's 0 means its letter was refused. The tests follow the argument order, so a call
  // with several bad letters reports the first: uplo and diag both wrong gives 1, not 3.
  if (uplo == 0) return 1;
  if (trans == 0) return 2;
  if (diag == 0) return 3;
  return 0;
}

// The checks trmv and trsv share, run only after letters has returned 0. The numbers count the
// arguments of (uplo, trans, diag, n, A, lda, x, incx): n is 4, lda 6, incx 8. The arrays at 5 and
// 7 are not checked.
int full_checks(int n, int lda, int incx) {
  if (n < 0) return 4;
  // With n = 0 the least lda is still 1, so lda = 0 is refused even for an empty matrix.
  if (lda < at_least_one(n)) return 6;
  // A negative increment passes, since it walks x backwards; zero would put all the elements of x
  // in one place.
  if (incx == 0) return 8;
  return 0;
}
// The checks tbmv and tbsv share. Here k stands fifth, which moves lda to 7 and incx to 9, one
// further than in full_checks.
int band_checks(int n, int k, int lda, int incx) {
  if (n < 0) return 4;
  if (k < 0) return 5;
  // Comparing with k itself avoids computing k + 1, which would overflow for the largest int. A
  // band of k off-diagonals keeps k + 1 entries a column: k = 2 needs lda = 3, and lda = 2 is
  // refused. As k is not negative by now, an lda that passes is at least 1, whatever n is.
  if (lda <= k) return 7;  // lda < k + 1
  if (incx == 0) return 9;
  return 0;
}
// The checks tpmv and tpsv share. Packed storage has no lda, so incx follows Ap and x directly as
// argument 7.
int packed_checks(int n, int incx) {
  if (n < 0) return 4;
  if (incx == 0) return 7;
  return 0;
}

}  // namespace

// Defines the six entry points of one precision. The size checks run only while info is 0, so the
// first refused position is the one reported, and the n = 0 return comes after them: n = 0 with
// incx = 0 is still an error. The return address has to be taken in the entry point itself, as a
// helper would see its own caller instead. Scalars arrive by pointer, as Fortran passes them, and
// just the first character of each letter argument is read.
#define PLAINBITS_TRIANGULAR_FORTRAN(prefix, NAME, T)                                                         \
  PLAINBITS_BLAS_NAME void prefix##trmv_(const char* uplo, const char* trans, const char* diag, const int* n, \
                                         const T* A, const int* lda, T* x, const int* incx) {                 \
    int u = 0, t = 0, d = 0, info = letters(*uplo, *trans, *diag, u, t, d);                                   \
    if (info == 0) info = full_checks(*n, *lda, *incx);                                                       \
    if (info != 0) return fortran_error(NAME "TRMV ", info, __builtin_return_address(0));                     \
    if (*n == 0) return;                                                                                      \
    plainbits_##prefix##trmv(PLAINBITS_COL_MAJOR, u, t, d, *n, A, *lda, x, *incx);                            \
  }                                                                                                           \
  PLAINBITS_BLAS_NAME void prefix##trsv_(const char* uplo, const char* trans, const char* diag, const int* n, \
                                         const T* A, const int* lda, T* x, const int* incx) {                 \
    int u = 0, t = 0, d = 0, info = letters(*uplo, *trans, *diag, u, t, d);                                   \
    if (info == 0) info = full_checks(*n, *lda, *incx);                                                       \
    if (info != 0) return fortran_error(NAME "TRSV ", info, __builtin_return_address(0));                     \
    if (*n == 0) return;                                                                                      \
    plainbits_##prefix##trsv(PLAINBITS_COL_MAJOR, u, t, d, *n, A, *lda, x, *incx);                            \
  }                                                                                                           \
  PLAINBITS_BLAS_NAME void prefix##tbmv_(const char* uplo, const char* trans, const char* diag, const int* n, \
                                         const int* k, const T* A, const int* lda, T* x, const int* incx) {   \
    int u = 0, t = 0, d = 0, info = letters(*uplo, *trans, *diag, u, t, d);                                   \
    if (info == 0) info = band_checks(*n, *k, *lda, *incx);                                                   \
    if (info != 0) return fortran_error(NAME "TBMV ", info, __builtin_return_address(0));                     \
    if (*n == 0) return;                                                                                      \
    plainbits_##prefix##tbmv(PLAINBITS_COL_MAJOR, u, t, d, *n, *k, A, *lda, x, *incx);                        \
  }                                                                                                           \
  PLAINBITS_BLAS_NAME void prefix##tbsv_(const char* uplo, const char* trans, const char* diag, const int* n, \
                                         const int* k, const T* A, const int* lda, T* x, const int* incx) {   \
    int u = 0, t = 0, d = 0, info = letters(*uplo, *trans, *diag, u, t, d);                                   \
    if (info == 0) info = band_checks(*n, *k, *lda, *incx);                                                   \
    if (info != 0) return fortran_error(NAME "TBSV ", info, __builtin_return_address(0));                     \
    if (*n == 0) return;                                                                                      \
    plainbits_##prefix##tbsv(PLAINBITS_COL_MAJOR, u, t, d, *n, *k, A, *lda, x, *incx);                        \
  }                                                                                                           \
  PLAINBITS_BLAS_NAME void prefix##tpmv_(const char* uplo, const char* trans, const char* diag, const int* n, \
                                         const T* Ap, T* x, const int* incx) {                                \
    int u = 0, t = 0, d = 0, info = letters(*uplo, *trans, *diag, u, t, d);                                   \
    if (info == 0) info = packed_checks(*n, *incx);                                                           \
    if (info != 0) return fortran_error(NAME "TPMV ", info, __builtin_return_address(0));                     \
    if (*n == 0) return;                                                                                      \
    plainbits_##prefix##tpmv(PLAINBITS_COL_MAJOR, u, t, d, *n, Ap, x, *incx);                                 \
  }                                                                                                           \
  PLAINBITS_BLAS_NAME void prefix##tpsv_(const char* uplo, const char* trans, const char* diag, const int* n, \
                                         const T* Ap, T* x, const int* incx) {                                \
    int u = 0, t = 0, d = 0, info = letters(*uplo, *trans, *diag, u, t, d);                                   \
    if (info == 0) info = packed_checks(*n, *incx);                                                           \
    if (info != 0) return fortran_error(NAME "TPSV ", info, __builtin_return_address(0));                     \
    if (*n == 0) return;                                                                                      \
    plainbits_##prefix##tpsv(PLAINBITS_COL_MAJOR, u, t, d, *n, Ap, x, *incx);                                 \
  }

// The prefix is pasted into both names, so s gives strmv_ calling plainbits_strmv, while the
// quoted letter begins the reported name, "STRMV ", padded to six characters. The complex lines
// pass void for T, so their arrays go through as untyped pointers.
PLAINBITS_TRIANGULAR_FORTRAN(s, "S", float)
PLAINBITS_TRIANGULAR_FORTRAN(d, "D", double)
PLAINBITS_TRIANGULAR_FORTRAN(c, "C", void)
PLAINBITS_TRIANGULAR_FORTRAN(z, "Z", void)
