// The Level 3 Fortran BLAS names (column-major, arguments by reference,
// 32-bit integers), each checked as the reference BLAS 3.11 checks it
// (gemmtr, of 3.12, as 3.12 does), in its order and with its argument
// positions, quick returns included, and then computed by plainbits.
#include <type_traits>

#include "fortran_arguments.h"
#include "face_scalars.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using plainbits_blas::at_least_one;
using plainbits_blas::diag_of;
using plainbits_blas::fortran_error;
using plainbits_blas::side_of;
using plainbits_blas::transpose_of;
using plainbits_blas::uplo_of;
using plainbits_blas::is_one;
using plainbits_blas::is_zero;
using plainbits_blas::scalar;
using CF = plainbits_complex_float;
using CD = plainbits_complex_double;

namespace {


// The transposes a rank-k update takes: real N, T, C; complex symmetric
// N, T; hermitian N, C.
enum class Update { real, symmetric, hermitian };
// Also judges the transposes for syrk and syr2k. A letter transpose_of does not know arrives as 0,
// matches none of the three constants and gives false, so an unknown letter and a transpose wrong
// for the kind share one error: csyrk with C and cherk with T both end as info 2.
bool update_takes(Update kind, int trans) {
  if (trans == PLAINBITS_CONJ_TRANS) return kind != Update::symmetric;
  if (trans == PLAINBITS_TRANS) return kind != Update::hermitian;
  return trans == PLAINBITS_NO_TRANS;
}

// Takes the computing routine as a parameter, so one body of checks serves the four element types.
// Option letters, sizes and leading dimensions are read through their pointers with no null test,
// so the caller must pass real addresses even for an empty product. The array reference fixes the
// length of the name: six characters and the terminator.
template <class T, class F>
void gemm(F compute, const char (&name)[7], const char* transa, const char* transb, const int* m, const int* n,
          const int* k, const T* alpha, const T* A, const int* lda, const T* B, const int* ldb, const T* beta, T* C,
          const int* ldc, const void* caller) {
  // Only the first character of each option is read. The result is a plainbits constant, or 0 for
  // a letter that is not an option, which the chain below relies on.
  const int ta = transpose_of(*transa), tb = transpose_of(*transb);
  int info = 0;
  // The first failing test wins, so the order of the branches decides which error is reported when
  // several arguments are bad. Each number is the argument's position in the Fortran call, counted
  // from 1 with alpha and the arrays included, hence the jump from 5 (k) to 8 (lda). A leading
  // dimension is held against the rows of the matrix as stored, before transposing: with transa T,
  // m = 4 and k = 2, A is stored 2 by 4 and lda = 2 is enough.
  if (ta == 0) info = 1;
  else if (tb == 0) info = 2;
  else if (*m < 0) info = 3;
  else if (*n < 0) info = 4;
  else if (*k < 0) info = 5;
  else if (*lda < at_least_one(ta == PLAINBITS_NO_TRANS ? *m : *k)) info = 8;
  else if (*ldb < at_least_one(tb == PLAINBITS_NO_TRANS ? *k : *n)) info = 10;
  else if (*ldc < at_least_one(*m)) info = 13;
  // Must come before the quick return: a call with m = 0 and a bad ldc is still an error.
  // Returning here also keeps compute from seeing refused arguments.
  if (info != 0) return fortran_error(name, info, caller);
  // Leaves C untouched and A and B unread, so a NaN in A does not reach C when alpha is 0 and beta
  // is 1. With k = 0 and beta = 0.5 the test fails and the call goes on, because C still has to be
  // scaled.
  if (*m == 0 || *n == 0 || ((is_zero(alpha) || *k == 0) && is_one(beta))) return;
  compute(PLAINBITS_COL_MAJOR, ta, tb, *m, *n, *k, scalar(alpha), A, *lda, B, *ldb, scalar(beta), C, *ldc);
}

// Differs from gemm in that C is n by n with one triangle named by uplo, so n stands wherever gemm
// has m. The name has seven letters, which is why the array here is one longer.
template <class T, class F>
void gemmtr(F compute, const char (&name)[8], const char* uplo, const char* transa, const char* transb, const int* n,
            const int* k, const T* alpha, const T* A, const int* lda, const T* B, const int* ldb, const T* beta, T* C,
            const int* ldc, const void* caller) {
  const int u = uplo_of(*uplo), ta = transpose_of(*transa), tb = transpose_of(*transb);
  int info = 0;
  // uplo comes first and m is gone, so the transposes move to positions 2 and 3 while n, k and the
  // leading dimensions keep gemm's 4, 5, 8, 10 and 13.
  if (u == 0) info = 1;
  else if (ta == 0) info = 2;
  else if (tb == 0) info = 3;
  else if (*n < 0) info = 4;
  else if (*k < 0) info = 5;
  else if (*lda < at_least_one(ta == PLAINBITS_NO_TRANS ? *n : *k)) info = 8;
  else if (*ldb < at_least_one(tb == PLAINBITS_NO_TRANS ? *k : *n)) info = 10;
  else if (*ldc < at_least_one(*n)) info = 13;
  if (info != 0) return fortran_error(name, info, caller);
  if (*n == 0 || ((is_zero(alpha) || *k == 0) && is_one(beta))) return;
  compute(PLAINBITS_COL_MAJOR, u, ta, tb, *n, *k, scalar(alpha), A, *lda, B, *ldb, scalar(beta), C, *ldc);
}

// Serves hemm as well as symm: the arguments and checks are the same, and only the compute passed
// in tells the two apart.
template <class T, class F>
void symm(F compute, const char (&name)[7], const char* side, const char* uplo, const int* m, const int* n,
          const T* alpha, const T* A, const int* lda, const T* B, const int* ldb, const T* beta, T* C, const int* ldc,
          const void* caller) {
  const int s = side_of(*side), u = uplo_of(*uplo);
  int info = 0;
  // A is square and its order follows the side it multiplies from: m on the left, n on the right.
  // For m = 5 and n = 3 on the right, lda = 3 passes, while ldb and ldc must be at least 5.
  if (s == 0) info = 1;
  else if (u == 0) info = 2;
  else if (*m < 0) info = 3;
  else if (*n < 0) info = 4;
  else if (*lda < at_least_one(s == PLAINBITS_LEFT ? *m : *n)) info = 7;
  else if (*ldb < at_least_one(*m)) info = 9;
  else if (*ldc < at_least_one(*m)) info = 12;
  if (info != 0) return fortran_error(name, info, caller);
  // There is no k here, so only a zero alpha can make the product vanish.
  if (*m == 0 || *n == 0 || (is_zero(alpha) && is_one(beta))) return;
  compute(PLAINBITS_COL_MAJOR, s, u, *m, *n, scalar(alpha), A, *lda, B, *ldb, scalar(beta), C, *ldc);
}

// syrk and herk (S the scalars' type: herk's are real).
template <class T, class S, class F>
void syrk(F compute, Update kind, const char (&name)[7], const char* uplo, const char* trans, const int* n,
          const int* k, const S* alpha, const T* A, const int* lda, const S* beta, T* C, const int* ldc,
          const void* caller) {
  const int u = uplo_of(*uplo), t = transpose_of(*trans);
  int info = 0;
  // The transpose is tested against the kind and not merely for being known. Past that test t is N
  // or a transposed form, so the lda test needs just two cases: n rows for N, k rows otherwise.
  if (u == 0) info = 1;
  else if (!update_takes(kind, t)) info = 2;
  else if (*n < 0) info = 3;
  else if (*k < 0) info = 4;
  else if (*lda < at_least_one(t == PLAINBITS_NO_TRANS ? *n : *k)) info = 7;
  else if (*ldc < at_least_one(*n)) info = 10;
  if (info != 0) return fortran_error(name, info, caller);
  // For herk too this returns before compute, so C stays exactly as it was, the imaginary parts of
  // its diagonal included.
  if (*n == 0 || ((is_zero(alpha) || *k == 0) && is_one(beta))) return;
  compute(PLAINBITS_COL_MAJOR, u, t, *n, *k, scalar(alpha), A, *lda, scalar(beta), C, *ldc);
}

// syr2k and her2k (R beta's type: her2k's is real).
template <class T, class R, class F>
void syr2k(F compute, Update kind, const char (&name)[7], const char* uplo, const char* trans, const int* n,
           const int* k, const T* alpha, const T* A, const int* lda, const T* B, const int* ldb, const R* beta, T* C,
           const int* ldc, const void* caller) {
  const int u = uplo_of(*uplo), t = transpose_of(*trans);
  // A and B have the same shape, so one row count serves both leading dimensions. It is worked out
  // before t is checked, which does no harm: for a refused t the chain stops at info 2 and never
  // uses it.
  const int rows = t == PLAINBITS_NO_TRANS ? *n : *k;
  int info = 0;
  if (u == 0) info = 1;
  else if (!update_takes(kind, t)) info = 2;
  else if (*n < 0) info = 3;
  else if (*k < 0) info = 4;
  else if (*lda < at_least_one(rows)) info = 7;
  else if (*ldb < at_least_one(rows)) info = 9;
  else if (*ldc < at_least_one(*n)) info = 12;
  if (info != 0) return fortran_error(name, info, caller);
  if (*n == 0 || ((is_zero(alpha) || *k == 0) && is_one(beta))) return;
  compute(PLAINBITS_COL_MAJOR, u, t, *n, *k, scalar(alpha), A, *lda, B, *ldb, scalar(beta), C, *ldc);
}

// trmm and trsm.
template <class T, class F>
void triangular(F compute, const char (&name)[7], const char* side, const char* uplo, const char* transa,
                const char* diag, const int* m, const int* n, const T* alpha, const T* A, const int* lda, T* B,
                const int* ldb, const void* caller) {
  const int s = side_of(*side), u = uplo_of(*uplo), t = transpose_of(*transa), d = diag_of(*diag);
  int info = 0;
  // Four options come first, so the sizes start at position 5. A is square of order m on the left
  // and n on the right, while B is m by n on either side.
  if (s == 0) info = 1;
  else if (u == 0) info = 2;
  else if (t == 0) info = 3;
  else if (d == 0) info = 4;
  else if (*m < 0) info = 5;
  else if (*n < 0) info = 6;
  else if (*lda < at_least_one(s == PLAINBITS_LEFT ? *m : *n)) info = 9;
  else if (*ldb < at_least_one(*m)) info = 11;
  if (info != 0) return fortran_error(name, info, caller);
  // A zero alpha is no reason to return here, unlike in the routines with a beta: B is both input
  // and result and has to be overwritten with zeros, so that case goes on to compute.
  if (*m == 0 || *n == 0) return;
  compute(PLAINBITS_COL_MAJOR, s, u, t, d, *m, *n, scalar(alpha), A, *lda, B, *ldb);
}

}  // namespace

// A macro and not a function, because the builtin gives the return address of the function it is
// expanded in. Expanded in the exported entry points, it names the place in the program that
// called BLAS; inside the templates it could name an entry point here instead.
#define HERE __builtin_return_address(0)

// Pasting gives both names from one: GEMM(sgemm, ...) defines sgemm_, with the trailing underscore
// common Fortran compilers add, and hands plainbits_sgemm to the template. The macros further down
// follow the same pattern; SYRK and SYR2K also take the Update kind, and a second type for the
// scalars that are real in the hermitian routines.
#define GEMM(name, NAME, T)                                                                                         \
  PLAINBITS_BLAS_NAME void name##_(const char* transa, const char* transb, const int* m, const int* n, const int* k, \
                                   const T* alpha, const T* A, const int* lda, const T* B, const int* ldb,          \
                                   const T* beta, T* C, const int* ldc) {                                          \
    gemm(plainbits_##name, NAME, transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc, HERE);               \
  }
// Five-letter names carry a trailing blank to fill six characters. Without it the literal would
// not match the template's array of 7 and the line would not compile.
GEMM(sgemm, "SGEMM ", float)
GEMM(dgemm, "DGEMM ", double)
GEMM(cgemm, "CGEMM ", CF)
GEMM(zgemm, "ZGEMM ", CD)

#define GEMMTR(name, NAME, T)                                                                                      \
  PLAINBITS_BLAS_NAME void name##_(const char* uplo, const char* transa, const char* transb, const int* n,          \
                                   const int* k, const T* alpha, const T* A, const int* lda, const T* B,            \
                                   const int* ldb, const T* beta, T* C, const int* ldc) {                          \
    gemmtr(plainbits_##name, NAME, uplo, transa, transb, n, k, alpha, A, lda, B, ldb, beta, C, ldc, HERE);          \
  }
GEMMTR(sgemmtr, "SGEMMTR", float)
GEMMTR(dgemmtr, "DGEMMTR", double)
GEMMTR(cgemmtr, "CGEMMTR", CF)
GEMMTR(zgemmtr, "ZGEMMTR", CD)

#define SYMM(name, NAME, T)                                                                                     \
  PLAINBITS_BLAS_NAME void name##_(const char* side, const char* uplo, const int* m, const int* n, const T* alpha, \
                                   const T* A, const int* lda, const T* B, const int* ldb, const T* beta, T* C,    \
                                   const int* ldc) {                                                            \
    symm(plainbits_##name, NAME, side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc, HERE);                   \
  }
SYMM(ssymm, "SSYMM ", float)
SYMM(dsymm, "DSYMM ", double)
SYMM(csymm, "CSYMM ", CF)
SYMM(zsymm, "ZSYMM ", CD)
SYMM(chemm, "CHEMM ", CF)
SYMM(zhemm, "ZHEMM ", CD)

#define SYRK(name, NAME, kind, T, S)                                                                                \
  PLAINBITS_BLAS_NAME void name##_(const char* uplo, const char* trans, const int* n, const int* k, const S* alpha, \
                                   const T* A, const int* lda, const S* beta, T* C, const int* ldc) {              \
    syrk(plainbits_##name, Update::kind, NAME, uplo, trans, n, k, alpha, A, lda, beta, C, ldc, HERE);              \
  }
SYRK(ssyrk, "SSYRK ", real, float, float)
SYRK(dsyrk, "DSYRK ", real, double, double)
SYRK(csyrk, "CSYRK ", symmetric, CF, CF)
SYRK(zsyrk, "ZSYRK ", symmetric, CD, CD)
SYRK(cherk, "CHERK ", hermitian, CF, float)
SYRK(zherk, "ZHERK ", hermitian, CD, double)

#define SYR2K(name, NAME, kind, T, R)                                                                               \
  PLAINBITS_BLAS_NAME void name##_(const char* uplo, const char* trans, const int* n, const int* k, const T* alpha, \
                                   const T* A, const int* lda, const T* B, const int* ldb, const R* beta, T* C,    \
                                   const int* ldc) {                                                               \
    syr2k(plainbits_##name, Update::kind, NAME, uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc, HERE);     \
  }
SYR2K(ssyr2k, "SSYR2K", real, float, float)
SYR2K(dsyr2k, "DSYR2K", real, double, double)
SYR2K(csyr2k, "CSYR2K", symmetric, CF, CF)
SYR2K(zsyr2k, "ZSYR2K", symmetric, CD, CD)
SYR2K(cher2k, "CHER2K", hermitian, CF, float)
SYR2K(zher2k, "ZHER2K", hermitian, CD, double)

#define TRIANGULAR(name, NAME, T)                                                                                \
  PLAINBITS_BLAS_NAME void name##_(const char* side, const char* uplo, const char* transa, const char* diag,      \
                                   const int* m, const int* n, const T* alpha, const T* A, const int* lda, T* B, \
                                   const int* ldb) {                                                             \
    triangular(plainbits_##name, NAME, side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb, HERE);             \
  }
TRIANGULAR(strmm, "STRMM ", float)
TRIANGULAR(dtrmm, "DTRMM ", double)
TRIANGULAR(ctrmm, "CTRMM ", CF)
TRIANGULAR(ztrmm, "ZTRMM ", CD)
TRIANGULAR(strsm, "STRSM ", float)
TRIANGULAR(dtrsm, "DTRSM ", double)
TRIANGULAR(ctrsm, "CTRSM ", CF)
TRIANGULAR(ztrsm, "ZTRSM ", CD)
