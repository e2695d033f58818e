// The CBLAS names of trmv, trsv and their band and packed forms, in s, d, c
// and z. The reference CBLAS checks the layout, uplo, trans and diag itself
// and leaves n, k, lda and incx to the Fortran routine it calls (on the
// transposed matrix, for a row-major call: the other uplo, N and T
// exchanged), whose refusals reach cblas_xerbla one position on, with no
// message; the sizes of a row-major call are checked as they are, none
// exchanged. Its row-major tbmv reports an invalid diag as "Illegal Uplo
// setting" with the uplo's value, and so does this one.
#include "cblas_arguments.h"
#include "fortran_arguments.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using namespace plainbits_blas;

namespace {

// The enumerations' checks every form makes first; false where one is
// refused (and reported).
bool enumerations_valid(const CblasCall& call, int layout, int uplo, int trans, int diag, bool band) {
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout), false;
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo), false;
  if (!valid_transpose(trans)) return call.refuse({3, 2}, "Illegal TransA setting, %d\n", trans), false;
  if (!valid_diag(diag)) {
    if (band && call.row_major) return call.refuse({4, 3}, "Illegal Uplo setting, %d\n", uplo), false;
    return call.refuse({4, 3}, "Illegal Diag setting, %d\n", diag), false;
  }
  return true;
}

// The Fortran routine's checks, each at its CBLAS position (the Fortran one
// plus one); true where they pass.
bool full_valid(const CblasCall& call, int n, int lda, int incx) {
  if (n < 0) return call.refuse({5, 4}, ""), false;
  if (lda < cblas_at_least_one(n)) return call.refuse({7, 6}, ""), false;
  if (incx == 0) return call.refuse({9, 8}, ""), false;
  return true;
}
bool band_valid(const CblasCall& call, int n, int k, int lda, int incx) {
  if (n < 0) return call.refuse({5, 4}, ""), false;
  if (k < 0) return call.refuse({6, 5}, ""), false;
  if (lda <= k) return call.refuse({8, 7}, ""), false;  // lda < k + 1
  if (incx == 0) return call.refuse({10, 9}, ""), false;
  return true;
}
bool packed_valid(const CblasCall& call, int n, int incx) {
  if (n < 0) return call.refuse({5, 4}, ""), false;
  if (incx == 0) return call.refuse({8, 7}, ""), false;
  return true;
}

}  // namespace

#define PLAINBITS_TRIANGULAR_CBLAS(prefix, NAME, T)                                                                    \
  PLAINBITS_BLAS_NAME void cblas_##prefix##trmv(int layout, int uplo, int trans, int diag, int n, const T* A, int lda, \
                                                T* x, int incx) {                                                      \
    const CblasCall call{"cblas_" #prefix "trmv", NAME "TRMV ", layout == PLAINBITS_ROW_MAJOR,                         \
                         __builtin_return_address(0)};                                                                 \
    if (!enumerations_valid(call, layout, uplo, trans, diag, false) || !full_valid(call, n, lda, incx)) return;        \
    if (n > 0) plainbits_##prefix##trmv(layout, uplo, trans, diag, n, A, lda, x, incx);                                \
  }                                                                                                                    \
  PLAINBITS_BLAS_NAME void cblas_##prefix##trsv(int layout, int uplo, int trans, int diag, int n, const T* A, int lda, \
                                                T* x, int incx) {                                                      \
    const CblasCall call{"cblas_" #prefix "trsv", NAME "TRSV ", layout == PLAINBITS_ROW_MAJOR,                         \
                         __builtin_return_address(0)};                                                                 \
    if (!enumerations_valid(call, layout, uplo, trans, diag, false) || !full_valid(call, n, lda, incx)) return;        \
    if (n > 0) plainbits_##prefix##trsv(layout, uplo, trans, diag, n, A, lda, x, incx);                                \
  }                                                                                                                    \
  PLAINBITS_BLAS_NAME void cblas_##prefix##tbmv(int layout, int uplo, int trans, int diag, int n, int k, const T* A,   \
                                                int lda, T* x, int incx) {                                             \
    const CblasCall call{"cblas_" #prefix "tbmv", NAME "TBMV ", layout == PLAINBITS_ROW_MAJOR,                         \
                         __builtin_return_address(0)};                                                                 \
    if (!enumerations_valid(call, layout, uplo, trans, diag, true) || !band_valid(call, n, k, lda, incx)) return;      \
    if (n > 0) plainbits_##prefix##tbmv(layout, uplo, trans, diag, n, k, A, lda, x, incx);                             \
  }                                                                                                                    \
  PLAINBITS_BLAS_NAME void cblas_##prefix##tbsv(int layout, int uplo, int trans, int diag, int n, int k, const T* A,   \
                                                int lda, T* x, int incx) {                                             \
    const CblasCall call{"cblas_" #prefix "tbsv", NAME "TBSV ", layout == PLAINBITS_ROW_MAJOR,                         \
                         __builtin_return_address(0)};                                                                 \
    if (!enumerations_valid(call, layout, uplo, trans, diag, false) || !band_valid(call, n, k, lda, incx)) return;     \
    if (n > 0) plainbits_##prefix##tbsv(layout, uplo, trans, diag, n, k, A, lda, x, incx);                             \
  }                                                                                                                    \
  PLAINBITS_BLAS_NAME void cblas_##prefix##tpmv(int layout, int uplo, int trans, int diag, int n, const T* Ap, T* x,   \
                                                int incx) {                                                            \
    const CblasCall call{"cblas_" #prefix "tpmv", NAME "TPMV ", layout == PLAINBITS_ROW_MAJOR,                         \
                         __builtin_return_address(0)};                                                                 \
    if (!enumerations_valid(call, layout, uplo, trans, diag, false) || !packed_valid(call, n, incx)) return;           \
    if (n > 0) plainbits_##prefix##tpmv(layout, uplo, trans, diag, n, Ap, x, incx);                                    \
  }                                                                                                                    \
  PLAINBITS_BLAS_NAME void cblas_##prefix##tpsv(int layout, int uplo, int trans, int diag, int n, const T* Ap, T* x,   \
                                                int incx) {                                                            \
    const CblasCall call{"cblas_" #prefix "tpsv", NAME "TPSV ", layout == PLAINBITS_ROW_MAJOR,                         \
                         __builtin_return_address(0)};                                                                 \
    if (!enumerations_valid(call, layout, uplo, trans, diag, false) || !packed_valid(call, n, incx)) return;           \
    if (n > 0) plainbits_##prefix##tpsv(layout, uplo, trans, diag, n, Ap, x, incx);                                    \
  }

PLAINBITS_TRIANGULAR_CBLAS(s, "S", float)
PLAINBITS_TRIANGULAR_CBLAS(d, "D", double)
PLAINBITS_TRIANGULAR_CBLAS(c, "C", void)
PLAINBITS_TRIANGULAR_CBLAS(z, "Z", void)
