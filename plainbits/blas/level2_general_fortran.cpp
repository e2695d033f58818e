// The Fortran names of the Level 2 routines on general, symmetric and
// hermitian matrices: each argument checked in the reference BLAS's order
// and a refusal reported at its position, quick returns as the reference
// makes them, and then the column-major call of plainbits.
#include <cstdint>

#include "fortran_arguments.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using namespace plainbits_blas;

namespace {

// A scalar's value tests, real or complex (re, im).
bool zero(const float* a) { return *a == 0; }
// Equality follows the usual floating-point rules: -0.0 counts as zero, and a NaN compares unequal
// to everything. A NaN alpha is therefore never taken for zero, and the call goes on to the
// computation instead of returning early.
bool zero(const double* a) { return *a == 0; }
bool one(const float* a) { return *a == 1; }
bool one(const double* a) { return *a == 1; }
// Both parts must be zero: 0+1i is not zero, so a purely imaginary alpha still leads to the
// computation. The overloads let the wrappers below write the same test for real and complex
// scalars.
bool zero(const plainbits_complex_float* a) { return a->re == 0 && a->im == 0; }
bool zero(const plainbits_complex_double* a) { return a->re == 0 && a->im == 0; }
// A complex one is exactly 1+0i. A beta of 1+2i fails on its imaginary part, so y still gets
// scaled.
bool one(const plainbits_complex_float* a) { return a->re == 1 && a->im == 0; }
bool one(const plainbits_complex_double* a) { return a->re == 1 && a->im == 0; }

// The first refused argument's position (0: none), in the reference's order.
int product_info(int t, int m, int n, int lda, int incx, int incy) {
  // The positions count the Fortran argument list of the gemv routines: trans 1, m 2, n 3, alpha
  // 4, A 5, lda 6, x 7, incx 8, beta 9, y 10, incy 11. The scalars and arrays have no check, which
  // is why the returned numbers jump. A t of 0 is how an unaccepted trans letter arrives here.
  if (t == 0) return 1;
  if (m < 0) return 2;
  if (n < 0) return 3;
  // The bound uses m whatever t is, because the stored matrix keeps m rows per column even when
  // its transpose is applied. It comes after the sign test on m, so a negative m is reported as 2
  // and not as a leading dimension problem.
  if (lda < at_least_one(m)) return 6;
  // Only a stride of zero is refused; negative strides pass and reach the plainbits call
  // unchanged.
  if (incx == 0) return 8;
  if (incy == 0) return 11;
  return 0;
}
// Same scheme as product_info, with kl and ku inserted at positions 4 and 5, so that each later
// position moves up by two: lda 8, incx 10, incy 13.
int band_info(int t, int m, int n, int kl, int ku, int lda, int incx, int incy) {
  if (t == 0) return 1;
  if (m < 0) return 2;
  if (n < 0) return 3;
  if (kl < 0) return 4;
  if (ku < 0) return 5;
  // A band column holds kl subdiagonals, the diagonal and ku superdiagonals, so the least lda
  // depends on the bandwidth and not on m. With kl = 2 and ku = 1, an lda of 3 gives 8 and an lda
  // of 4 passes. Both widths are already known to be non-negative here; otherwise kl = -1 could
  // hide behind a large ku.
  if (lda < kl + ku + 1) return 8;
  if (incx == 0) return 10;
  if (incy == 0) return 13;
  return 0;
}
// In the ger routines A and lda close the argument list, so lda is tested last and reported as 9.
// When incx is 0 and lda is too small as well, the answer is 5: the lowest bad position wins, and
// reordering these tests would change what the caller is told.
int rank_one_info(int m, int n, int incx, int incy, int lda) {
  if (m < 0) return 1;
  if (n < 0) return 2;
  if (incx == 0) return 5;
  if (incy == 0) return 7;
  if (lda < at_least_one(m)) return 9;
  return 0;
}
// symv, hemv (full, lda), sbmv, hbmv (k, lda), spmv, hpmv: positions shift
// with k and with lda.
int symmetric_info(int uplo, int n, const int* k, const int* lda, int incx, int incy) {
  // Each optional argument that is present stands before x and moves incx and incy one place on.
  // Packed routines have shift 0, giving 6 and 9; full ones have 1, giving 7 and 10; band ones
  // have 2, giving 8 and 11.
  const int shift = (k != nullptr ? 1 : 0) + (lda != nullptr ? 1 : 0);
  if (uplo == 0) return 1;
  if (n < 0) return 2;
  if (k != nullptr && *k < 0) return 3;
  // Band storage needs k + 1 rows per column, the diagonal and k others, while full storage needs
  // n. With n = 5 and k = 1, an lda of 2 is accepted for a band matrix but refused for a full one.
  // The position is 5 for full storage and 6 for band storage, where k comes earlier in the list.
  if (lda != nullptr && *lda < (k != nullptr ? *k + 1 : at_least_one(n))) return 5 + (k != nullptr ? 1 : 0);
  if (incx == 0) return 6 + shift;
  if (incy == 0) return 9 + shift;
  return 0;
}
// syr, her, spr, hpr (y absent: incy null), syr2, her2, spr2, hpr2.
int update_info(int uplo, int n, int incx, const int* incy, const int* lda) {
  if (uplo == 0) return 1;
  if (n < 0) return 2;
  if (incx == 0) return 5;
  if (incy != nullptr && *incy == 0) return 7;
  // Without y the list runs uplo, n, alpha, x, incx, A, lda, which puts lda at 7. With y and incy
  // ahead of A it moves to 9. Packed routines pass null and skip the test, since a packed triangle
  // has no leading dimension.
  if (lda != nullptr && *lda < at_least_one(n)) return incy != nullptr ? 9 : 7;
  return 0;
}

using CF = plainbits_complex_float;
using CD = plainbits_complex_double;

}  // namespace

// The return address of the exported name: where the caller's own handler may be.
#define CALLER __builtin_return_address(0)

// Fortran passes arguments by reference, so even the sizes and strides are pointers. Those and the
// first character of trans are read before any early return, so they must be valid even for an
// empty matrix. The wrappers that follow keep this sequence: decode the letter if there is one,
// check, return early, compute.
PLAINBITS_BLAS_NAME void sgemv_(const char* trans, const int* m, const int* n, const float* alpha, const float* A,
                                const int* lda, const float* x, const int* incx, const float* beta, float* y,
                                const int* incy) {
  const int t = transpose_of(*trans);
  // A nonzero info both enters the branch and is the position to report; after the report nothing
  // is computed and y stays as it was. The name is filled with blanks to six characters. CALLER
  // has to be expanded here, in the exported function itself: inside a separate helper function it
  // would give that helper's return address instead.
  if (const int info = product_info(t, *m, *n, *lda, *incx, *incy)) return fortran_error("SGEMV ", info, CALLER);
  // This must follow the checks, so that a bad lda is still reported when m is 0. A zero alpha
  // alone is not enough to stop: with beta = 0.5 y must still be halved, and only beta = 1 leaves
  // it unchanged. An empty matrix returns whatever beta is, so with m = 0, n = 3 and a transposed
  // product the three elements of y are not even scaled.
  if (*m == 0 || *n == 0 || (zero(alpha) && one(beta))) return;
  // The code t from transpose_of is handed on as it is, so the values that function returns must
  // be the ones plainbits_sgemv takes for its transpose argument.
  plainbits_sgemv(PLAINBITS_COL_MAJOR, t, *m, *n, *alpha, A, *lda, x, *incx, *beta, y, *incy);
}

PLAINBITS_BLAS_NAME void dgemv_(const char* trans, const int* m, const int* n, const double* alpha, const double* A,
                                const int* lda, const double* x, const int* incx, const double* beta, double* y,
                                const int* incy) {
  const int t = transpose_of(*trans);
  if (const int info = product_info(t, *m, *n, *lda, *incx, *incy)) return fortran_error("DGEMV ", info, CALLER);
  if (*m == 0 || *n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_dgemv(PLAINBITS_COL_MAJOR, t, *m, *n, *alpha, A, *lda, x, *incx, *beta, y, *incy);
}

// The arrays are untyped here, while alpha and beta keep their complex type so that zero and one
// can look at both parts. Unlike in the real versions, the scalars are passed on as pointers and
// not by value.
PLAINBITS_BLAS_NAME void cgemv_(const char* trans, const int* m, const int* n, const CF* alpha, const void* A,
                                const int* lda, const void* x, const int* incx, const CF* beta, void* y,
                                const int* incy) {
  const int t = transpose_of(*trans);
  if (const int info = product_info(t, *m, *n, *lda, *incx, *incy)) return fortran_error("CGEMV ", info, CALLER);
  if (*m == 0 || *n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_cgemv(PLAINBITS_COL_MAJOR, t, *m, *n, alpha, A, *lda, x, *incx, beta, y, *incy);
}

PLAINBITS_BLAS_NAME void zgemv_(const char* trans, const int* m, const int* n, const CD* alpha, const void* A,
                                const int* lda, const void* x, const int* incx, const CD* beta, void* y,
                                const int* incy) {
  const int t = transpose_of(*trans);
  if (const int info = product_info(t, *m, *n, *lda, *incx, *incy)) return fortran_error("ZGEMV ", info, CALLER);
  if (*m == 0 || *n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_zgemv(PLAINBITS_COL_MAJOR, t, *m, *n, alpha, A, *lda, x, *incx, beta, y, *incy);
}

// The band widths take part in the check and in the final call but not in the early return: kl =
// ku = 0 is a plain diagonal matrix and still has to be computed.
PLAINBITS_BLAS_NAME void sgbmv_(const char* trans, const int* m, const int* n, const int* kl, const int* ku,
                                const float* alpha, const float* A, const int* lda, const float* x, const int* incx,
                                const float* beta, float* y, const int* incy) {
  const int t = transpose_of(*trans);
  // band_info replaces product_info because the two extra arguments change the reported positions
  // and the rule for lda. Using the wrong one would refuse valid band arrays whose lda is smaller
  // than m.
  if (const int info = band_info(t, *m, *n, *kl, *ku, *lda, *incx, *incy)) return fortran_error("SGBMV ", info, CALLER);
  if (*m == 0 || *n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_sgbmv(PLAINBITS_COL_MAJOR, t, *m, *n, *kl, *ku, *alpha, A, *lda, x, *incx, *beta, y, *incy);
}

PLAINBITS_BLAS_NAME void dgbmv_(const char* trans, const int* m, const int* n, const int* kl, const int* ku,
                                const double* alpha, const double* A, const int* lda, const double* x, const int* incx,
                                const double* beta, double* y, const int* incy) {
  const int t = transpose_of(*trans);
  if (const int info = band_info(t, *m, *n, *kl, *ku, *lda, *incx, *incy)) return fortran_error("DGBMV ", info, CALLER);
  if (*m == 0 || *n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_dgbmv(PLAINBITS_COL_MAJOR, t, *m, *n, *kl, *ku, *alpha, A, *lda, x, *incx, *beta, y, *incy);
}

// As in cgemv_, the complex scalars stay pointers up to the plainbits call, while the widths,
// sizes and strides are passed by value.
PLAINBITS_BLAS_NAME void cgbmv_(const char* trans, const int* m, const int* n, const int* kl, const int* ku,
                                const CF* alpha, const void* A, const int* lda, const void* x, const int* incx,
                                const CF* beta, void* y, const int* incy) {
  const int t = transpose_of(*trans);
  if (const int info = band_info(t, *m, *n, *kl, *ku, *lda, *incx, *incy)) return fortran_error("CGBMV ", info, CALLER);
  if (*m == 0 || *n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_cgbmv(PLAINBITS_COL_MAJOR, t, *m, *n, *kl, *ku, alpha, A, *lda, x, *incx, beta, y, *incy);
}

PLAINBITS_BLAS_NAME void zgbmv_(const char* trans, const int* m, const int* n, const int* kl, const int* ku,
                                const CD* alpha, const void* A, const int* lda, const void* x, const int* incx,
                                const CD* beta, void* y, const int* incy) {
  const int t = transpose_of(*trans);
  if (const int info = band_info(t, *m, *n, *kl, *ku, *lda, *incx, *incy)) return fortran_error("ZGBMV ", info, CALLER);
  if (*m == 0 || *n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_zgbmv(PLAINBITS_COL_MAJOR, t, *m, *n, *kl, *ku, alpha, A, *lda, x, *incx, beta, y, *incy);
}

// The update is added to A and there is no beta, so a zero alpha is by itself enough to leave A
// unchanged.
PLAINBITS_BLAS_NAME void sger_(const int* m, const int* n, const float* alpha, const float* x, const int* incx,
                               const float* y, const int* incy, float* A, const int* lda) {
  // A four-letter name takes two blanks to reach six characters, where the five-letter ones take
  // one.
  if (const int info = rank_one_info(*m, *n, *incx, *incy, *lda)) return fortran_error("SGER  ", info, CALLER);
  if (*m == 0 || *n == 0 || zero(alpha)) return;
  plainbits_sger(PLAINBITS_COL_MAJOR, *m, *n, *alpha, x, *incx, y, *incy, A, *lda);
}

PLAINBITS_BLAS_NAME void dger_(const int* m, const int* n, const double* alpha, const double* x, const int* incx,
                               const double* y, const int* incy, double* A, const int* lda) {
  if (const int info = rank_one_info(*m, *n, *incx, *incy, *lda)) return fortran_error("DGER  ", info, CALLER);
  if (*m == 0 || *n == 0 || zero(alpha)) return;
  plainbits_dger(PLAINBITS_COL_MAJOR, *m, *n, *alpha, x, *incx, y, *incy, A, *lda);
}

// cgeru_ and cgerc_ share checks and early return and differ only in the name reported and the
// routine called. This one uses y as it is, the other its conjugate, so exchanging the two calls
// would compile and give wrong results only for a y with nonzero imaginary parts.
PLAINBITS_BLAS_NAME void cgeru_(const int* m, const int* n, const CF* alpha, const void* x, const int* incx,
                                const void* y, const int* incy, void* A, const int* lda) {
  if (const int info = rank_one_info(*m, *n, *incx, *incy, *lda)) return fortran_error("CGERU ", info, CALLER);
  if (*m == 0 || *n == 0 || zero(alpha)) return;
  plainbits_cgeru(PLAINBITS_COL_MAJOR, *m, *n, alpha, x, *incx, y, *incy, A, *lda);
}

PLAINBITS_BLAS_NAME void cgerc_(const int* m, const int* n, const CF* alpha, const void* x, const int* incx,
                                const void* y, const int* incy, void* A, const int* lda) {
  if (const int info = rank_one_info(*m, *n, *incx, *incy, *lda)) return fortran_error("CGERC ", info, CALLER);
  if (*m == 0 || *n == 0 || zero(alpha)) return;
  plainbits_cgerc(PLAINBITS_COL_MAJOR, *m, *n, alpha, x, *incx, y, *incy, A, *lda);
}

// The double precision pair follows the same split: zgeru_ takes y unconjugated and zgerc_
// conjugates it, with that difference left to the plainbits routine.
PLAINBITS_BLAS_NAME void zgeru_(const int* m, const int* n, const CD* alpha, const void* x, const int* incx,
                                const void* y, const int* incy, void* A, const int* lda) {
  if (const int info = rank_one_info(*m, *n, *incx, *incy, *lda)) return fortran_error("ZGERU ", info, CALLER);
  if (*m == 0 || *n == 0 || zero(alpha)) return;
  plainbits_zgeru(PLAINBITS_COL_MAJOR, *m, *n, alpha, x, *incx, y, *incy, A, *lda);
}

PLAINBITS_BLAS_NAME void zgerc_(const int* m, const int* n, const CD* alpha, const void* x, const int* incx,
                                const void* y, const int* incy, void* A, const int* lda) {
  if (const int info = rank_one_info(*m, *n, *incx, *incy, *lda)) return fortran_error("ZGERC ", info, CALLER);
  if (*m == 0 || *n == 0 || zero(alpha)) return;
  plainbits_zgerc(PLAINBITS_COL_MAJOR, *m, *n, alpha, x, *incx, y, *incy, A, *lda);
}

// The matrix is square, so a single size n takes the place of m and n, and uplo tells which
// triangle of A is to be read.
PLAINBITS_BLAS_NAME void ssymv_(const char* uplo, const int* n, const float* alpha, const float* A, const int* lda,
                                const float* x, const int* incx, const float* beta, float* y, const int* incy) {
  const int u = uplo_of(*uplo);
  // The null stands for the absent k, and lda is passed as the pointer itself and not its value.
  // That selects the full layout in symmetric_info, with lda at position 5, incx at 7 and incy at
  // 10.
  if (const int info = symmetric_info(u, *n, nullptr, lda, *incx, *incy)) return fortran_error("SSYMV ", info, CALLER);
  // The same rule as for the general product, with one size to test: alpha = 0 with beta other
  // than 1 still goes on, because y has to be scaled.
  if (*n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_ssymv(PLAINBITS_COL_MAJOR, u, *n, *alpha, A, *lda, x, *incx, *beta, y, *incy);
}

PLAINBITS_BLAS_NAME void dsymv_(const char* uplo, const int* n, const double* alpha, const double* A, const int* lda,
                                const double* x, const int* incx, const double* beta, double* y, const int* incy) {
  const int u = uplo_of(*uplo);
  if (const int info = symmetric_info(u, *n, nullptr, lda, *incx, *incy)) return fortran_error("DSYMV ", info, CALLER);
  if (*n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_dsymv(PLAINBITS_COL_MAJOR, u, *n, *alpha, A, *lda, x, *incx, *beta, y, *incy);
}

// The hermitian product uses the same checks as the symmetric one, since the argument lists match.
// Both alpha and beta are complex here, unlike the real alpha of cher_ below.
PLAINBITS_BLAS_NAME void chemv_(const char* uplo, const int* n, const CF* alpha, const void* A, const int* lda,
                                const void* x, const int* incx, const CF* beta, void* y, const int* incy) {
  const int u = uplo_of(*uplo);
  if (const int info = symmetric_info(u, *n, nullptr, lda, *incx, *incy)) return fortran_error("CHEMV ", info, CALLER);
  if (*n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_chemv(PLAINBITS_COL_MAJOR, u, *n, alpha, A, *lda, x, *incx, beta, y, *incy);
}

PLAINBITS_BLAS_NAME void zhemv_(const char* uplo, const int* n, const CD* alpha, const void* A, const int* lda,
                                const void* x, const int* incx, const CD* beta, void* y, const int* incy) {
  const int u = uplo_of(*uplo);
  if (const int info = symmetric_info(u, *n, nullptr, lda, *incx, *incy)) return fortran_error("ZHEMV ", info, CALLER);
  if (*n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_zhemv(PLAINBITS_COL_MAJOR, u, *n, alpha, A, *lda, x, *incx, beta, y, *incy);
}

// k is the number of diagonals stored beside the main one. k = 0 is valid and describes a diagonal
// matrix, so it does not appear in the early return.
PLAINBITS_BLAS_NAME void ssbmv_(const char* uplo, const int* n, const int* k, const float* alpha, const float* A,
                                const int* lda, const float* x, const int* incx, const float* beta, float* y,
                                const int* incy) {
  const int u = uplo_of(*uplo);
  // With both pointers given, symmetric_info uses the band layout: k at 3, lda at 6 and at least k
  // + 1, incx at 8, incy at 11.
  if (const int info = symmetric_info(u, *n, k, lda, *incx, *incy)) return fortran_error("SSBMV ", info, CALLER);
  if (*n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_ssbmv(PLAINBITS_COL_MAJOR, u, *n, *k, *alpha, A, *lda, x, *incx, *beta, y, *incy);
}

PLAINBITS_BLAS_NAME void dsbmv_(const char* uplo, const int* n, const int* k, const double* alpha, const double* A,
                                const int* lda, const double* x, const int* incx, const double* beta, double* y,
                                const int* incy) {
  const int u = uplo_of(*uplo);
  if (const int info = symmetric_info(u, *n, k, lda, *incx, *incy)) return fortran_error("DSBMV ", info, CALLER);
  if (*n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_dsbmv(PLAINBITS_COL_MAJOR, u, *n, *k, *alpha, A, *lda, x, *incx, *beta, y, *incy);
}

PLAINBITS_BLAS_NAME void chbmv_(const char* uplo, const int* n, const int* k, const CF* alpha, const void* A,
                                const int* lda, const void* x, const int* incx, const CF* beta, void* y,
                                const int* incy) {
  const int u = uplo_of(*uplo);
  if (const int info = symmetric_info(u, *n, k, lda, *incx, *incy)) return fortran_error("CHBMV ", info, CALLER);
  if (*n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_chbmv(PLAINBITS_COL_MAJOR, u, *n, *k, alpha, A, *lda, x, *incx, beta, y, *incy);
}

PLAINBITS_BLAS_NAME void zhbmv_(const char* uplo, const int* n, const int* k, const CD* alpha, const void* A,
                                const int* lda, const void* x, const int* incx, const CD* beta, void* y,
                                const int* incy) {
  const int u = uplo_of(*uplo);
  if (const int info = symmetric_info(u, *n, k, lda, *incx, *incy)) return fortran_error("ZHBMV ", info, CALLER);
  if (*n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_zhbmv(PLAINBITS_COL_MAJOR, u, *n, *k, alpha, A, *lda, x, *incx, beta, y, *incy);
}

// Ap holds one triangle packed column by column, n(n+1)/2 elements, so n = 4 takes 10. There is no
// lda to pass or check.
PLAINBITS_BLAS_NAME void sspmv_(const char* uplo, const int* n, const float* alpha, const float* Ap, const float* x,
                                const int* incx, const float* beta, float* y, const int* incy) {
  const int u = uplo_of(*uplo);
  // Two nulls select the packed layout, without any shift: a zero incx is reported as 6 and a zero
  // incy as 9.
  if (const int info = symmetric_info(u, *n, nullptr, nullptr, *incx, *incy))
    return fortran_error("SSPMV ", info, CALLER);
  if (*n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_sspmv(PLAINBITS_COL_MAJOR, u, *n, *alpha, Ap, x, *incx, *beta, y, *incy);
}

PLAINBITS_BLAS_NAME void dspmv_(const char* uplo, const int* n, const double* alpha, const double* Ap, const double* x,
                                const int* incx, const double* beta, double* y, const int* incy) {
  const int u = uplo_of(*uplo);
  if (const int info = symmetric_info(u, *n, nullptr, nullptr, *incx, *incy))
    return fortran_error("DSPMV ", info, CALLER);
  if (*n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_dspmv(PLAINBITS_COL_MAJOR, u, *n, *alpha, Ap, x, *incx, *beta, y, *incy);
}

PLAINBITS_BLAS_NAME void chpmv_(const char* uplo, const int* n, const CF* alpha, const void* Ap, const void* x,
                                const int* incx, const CF* beta, void* y, const int* incy) {
  const int u = uplo_of(*uplo);
  if (const int info = symmetric_info(u, *n, nullptr, nullptr, *incx, *incy))
    return fortran_error("CHPMV ", info, CALLER);
  if (*n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_chpmv(PLAINBITS_COL_MAJOR, u, *n, alpha, Ap, x, *incx, beta, y, *incy);
}

PLAINBITS_BLAS_NAME void zhpmv_(const char* uplo, const int* n, const CD* alpha, const void* Ap, const void* x,
                                const int* incx, const CD* beta, void* y, const int* incy) {
  const int u = uplo_of(*uplo);
  if (const int info = symmetric_info(u, *n, nullptr, nullptr, *incx, *incy))
    return fortran_error("ZHPMV ", info, CALLER);
  if (*n == 0 || (zero(alpha) && one(beta))) return;
  plainbits_zhpmv(PLAINBITS_COL_MAJOR, u, *n, alpha, Ap, x, *incx, beta, y, *incy);
}

// A rank-one update from a single vector: x serves on both sides, so there is no y and no incy.
PLAINBITS_BLAS_NAME void ssyr_(const char* uplo, const int* n, const float* alpha, const float* x, const int* incx,
                               float* A, const int* lda) {
  const int u = uplo_of(*uplo);
  // The first null says that y is absent, which makes update_info report a bad lda as 7. Passing
  // another pointer, such as incx, would move it to 9.
  if (const int info = update_info(u, *n, *incx, nullptr, lda)) {
    return fortran_error("SSYR  ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_ssyr(PLAINBITS_COL_MAJOR, u, *n, *alpha, x, *incx, A, *lda);
}

PLAINBITS_BLAS_NAME void dsyr_(const char* uplo, const int* n, const double* alpha, const double* x, const int* incx,
                               double* A, const int* lda) {
  const int u = uplo_of(*uplo);
  if (const int info = update_info(u, *n, *incx, nullptr, lda)) {
    return fortran_error("DSYR  ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_dsyr(PLAINBITS_COL_MAJOR, u, *n, *alpha, x, *incx, A, *lda);
}

// alpha is real although x and A are complex, because a real factor is what keeps the updated
// matrix hermitian. The call to zero therefore resolves to the float overload, and alpha goes on
// by value.
PLAINBITS_BLAS_NAME void cher_(const char* uplo, const int* n, const float* alpha, const void* x, const int* incx,
                               void* A, const int* lda) {
  const int u = uplo_of(*uplo);
  if (const int info = update_info(u, *n, *incx, nullptr, lda)) {
    return fortran_error("CHER  ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_cher(PLAINBITS_COL_MAJOR, u, *n, *alpha, x, *incx, A, *lda);
}

PLAINBITS_BLAS_NAME void zher_(const char* uplo, const int* n, const double* alpha, const void* x, const int* incx,
                               void* A, const int* lda) {
  const int u = uplo_of(*uplo);
  if (const int info = update_info(u, *n, *incx, nullptr, lda)) {
    return fortran_error("ZHER  ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_zher(PLAINBITS_COL_MAJOR, u, *n, *alpha, x, *incx, A, *lda);
}

// The packed form of ssyr_: with neither incy nor lda, the only positions that can be reported are
// 1, 2 and 5.
PLAINBITS_BLAS_NAME void sspr_(const char* uplo, const int* n, const float* alpha, const float* x, const int* incx,
                               float* Ap) {
  const int u = uplo_of(*uplo);
  if (const int info = update_info(u, *n, *incx, nullptr, nullptr)) {
    return fortran_error("SSPR  ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_sspr(PLAINBITS_COL_MAJOR, u, *n, *alpha, x, *incx, Ap);
}

PLAINBITS_BLAS_NAME void dspr_(const char* uplo, const int* n, const double* alpha, const double* x, const int* incx,
                               double* Ap) {
  const int u = uplo_of(*uplo);
  if (const int info = update_info(u, *n, *incx, nullptr, nullptr)) {
    return fortran_error("DSPR  ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_dspr(PLAINBITS_COL_MAJOR, u, *n, *alpha, x, *incx, Ap);
}

// alpha is real here for the same reason as in cher_; only the storage of the matrix differs.
PLAINBITS_BLAS_NAME void chpr_(const char* uplo, const int* n, const float* alpha, const void* x, const int* incx,
                               void* Ap) {
  const int u = uplo_of(*uplo);
  if (const int info = update_info(u, *n, *incx, nullptr, nullptr)) {
    return fortran_error("CHPR  ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_chpr(PLAINBITS_COL_MAJOR, u, *n, *alpha, x, *incx, Ap);
}

PLAINBITS_BLAS_NAME void zhpr_(const char* uplo, const int* n, const double* alpha, const void* x, const int* incx,
                               void* Ap) {
  const int u = uplo_of(*uplo);
  if (const int info = update_info(u, *n, *incx, nullptr, nullptr)) {
    return fortran_error("ZHPR  ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_zhpr(PLAINBITS_COL_MAJOR, u, *n, *alpha, x, *incx, Ap);
}

PLAINBITS_BLAS_NAME void ssyr2_(const char* uplo, const int* n, const float* alpha, const float* x, const int* incx,
                                const float* y, const int* incy, float* A, const int* lda) {
  const int u = uplo_of(*uplo);
  // incy is passed as a pointer, which tells update_info that y exists. A zero behind it gives 7
  // and too small an lda gives 9; if both are wrong, 7 is reported.
  if (const int info = update_info(u, *n, *incx, incy, lda)) {
    return fortran_error("SSYR2 ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_ssyr2(PLAINBITS_COL_MAJOR, u, *n, *alpha, x, *incx, y, *incy, A, *lda);
}

PLAINBITS_BLAS_NAME void dsyr2_(const char* uplo, const int* n, const double* alpha, const double* x, const int* incx,
                                const double* y, const int* incy, double* A, const int* lda) {
  const int u = uplo_of(*uplo);
  if (const int info = update_info(u, *n, *incx, incy, lda)) {
    return fortran_error("DSYR2 ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_dsyr2(PLAINBITS_COL_MAJOR, u, *n, *alpha, x, *incx, y, *incy, A, *lda);
}

// The two-vector hermitian update takes a complex alpha, unlike cher_: its second term uses the
// conjugate of alpha, so the sum stays hermitian. The early return then needs both parts of alpha
// to be zero.
PLAINBITS_BLAS_NAME void cher2_(const char* uplo, const int* n, const CF* alpha, const void* x, const int* incx,
                                const void* y, const int* incy, void* A, const int* lda) {
  const int u = uplo_of(*uplo);
  if (const int info = update_info(u, *n, *incx, incy, lda)) {
    return fortran_error("CHER2 ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_cher2(PLAINBITS_COL_MAJOR, u, *n, alpha, x, *incx, y, *incy, A, *lda);
}

PLAINBITS_BLAS_NAME void zher2_(const char* uplo, const int* n, const CD* alpha, const void* x, const int* incx,
                                const void* y, const int* incy, void* A, const int* lda) {
  const int u = uplo_of(*uplo);
  if (const int info = update_info(u, *n, *incx, incy, lda)) {
    return fortran_error("ZHER2 ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_zher2(PLAINBITS_COL_MAJOR, u, *n, alpha, x, *incx, y, *incy, A, *lda);
}

PLAINBITS_BLAS_NAME void sspr2_(const char* uplo, const int* n, const float* alpha, const float* x, const int* incx,
                                const float* y, const int* incy, float* Ap) {
  const int u = uplo_of(*uplo);
  // y is present and lda is not, so the last position that can be reported is 7, for incy.
  if (const int info = update_info(u, *n, *incx, incy, nullptr)) {
    return fortran_error("SSPR2 ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_sspr2(PLAINBITS_COL_MAJOR, u, *n, *alpha, x, *incx, y, *incy, Ap);
}

PLAINBITS_BLAS_NAME void dspr2_(const char* uplo, const int* n, const double* alpha, const double* x, const int* incx,
                                const double* y, const int* incy, double* Ap) {
  const int u = uplo_of(*uplo);
  if (const int info = update_info(u, *n, *incx, incy, nullptr)) {
    return fortran_error("DSPR2 ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_dspr2(PLAINBITS_COL_MAJOR, u, *n, *alpha, x, *incx, y, *incy, Ap);
}

// This combines the complex alpha of cher2_, passed on as a pointer, with the packed storage of
// chpr_, so the plainbits call ends at Ap without a leading dimension.
PLAINBITS_BLAS_NAME void chpr2_(const char* uplo, const int* n, const CF* alpha, const void* x, const int* incx,
                                const void* y, const int* incy, void* Ap) {
  const int u = uplo_of(*uplo);
  if (const int info = update_info(u, *n, *incx, incy, nullptr)) {
    return fortran_error("CHPR2 ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_chpr2(PLAINBITS_COL_MAJOR, u, *n, alpha, x, *incx, y, *incy, Ap);
}

PLAINBITS_BLAS_NAME void zhpr2_(const char* uplo, const int* n, const CD* alpha, const void* x, const int* incx,
                                const void* y, const int* incy, void* Ap) {
  const int u = uplo_of(*uplo);
  if (const int info = update_info(u, *n, *incx, incy, nullptr)) {
    return fortran_error("ZHPR2 ", info, CALLER);
  }
  if (*n == 0 || zero(alpha)) return;
  plainbits_zhpr2(PLAINBITS_COL_MAJOR, u, *n, alpha, x, *incx, y, *incy, Ap);
}
