// The Level 3 CBLAS names, with the reference CBLAS 3.11's signatures: each
// argument checked and a refused one reported as the reference reports it
// (its position in the CBLAS call and in the column-major Fortran call the
// reference makes of it, blas_errors.h), quick returns as the reference
// BLAS makes them, and then computed by plainbits, which takes the layouts
// as they are. The reference computes a row-major call as the column-major
// call of the transposes, so a row-major call's sizes are checked the other
// way round (symm's and trmm's N before M, gemm's N before M and ldb before
// lda), and its Fortran routine refuses what it refuses after the
// reference's own swaps of trans (a complex row-major syrk takes ConjTrans
// as Trans, a row-major herk takes Trans as ConjTrans).
#include <type_traits>

#include "cblas_arguments.h"
#include "fortran_arguments.h"  // PLAINBITS_BLAS_NAME
#include "face_scalars.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using plainbits_blas::CblasCall;
using plainbits_blas::cblas_at_least_one;
using plainbits_blas::valid_diag;
using plainbits_blas::valid_layout;
using plainbits_blas::valid_side;
using plainbits_blas::valid_transpose;
using plainbits_blas::valid_uplo;
using plainbits_blas::width;
using plainbits_blas::is_one;
using plainbits_blas::is_zero;
using plainbits_blas::scalar;
using CF = plainbits_complex_float;
using CD = plainbits_complex_double;

namespace {


// The reference prints nothing more for a refusal its Fortran routine finds.
constexpr const char* found_by_fortran = "";

// Checks a gemm call and hands it to compute, the plainbits function of the matching type. Alpha
// and beta come as pointers so that real and complex names can share one body. Each refusal
// carries a pair: the argument's position in the CBLAS call, then in the column-major Fortran
// call. A refusal returns before compute, so C is left as it was.
template <class T, class F>
void gemm(F compute, const CblasCall& call, int layout, int transa, int transb, int m, int n, int k, const T* alpha,
          const T* A, int lda, const T* B, int ldb, const T* beta, T* C, int ldc) {
  // True only for the row-major value, so a false here does not prove the layout valid; the layout
  // check has to come before anything that reads false as column-major.
  const bool row_major = call.row_major;
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  // Transposing the product turns op(A) op(B) into the transposed B times the transposed A. In a
  // row-major call A is therefore the second matrix of the Fortran call, and its transpose
  // argument moves from 1 to 2.
  if (!valid_transpose(transa)) return call.refuse({2, row_major ? 2 : 1}, "Illegal TransA setting, %d\n", transa);
  // (the reference names a row-major TransB position 2)
  if (!valid_transpose(transb)) {
    // The counterpart of TransA: B comes first in the transposed product, so the Fortran position
    // is 1 for a row-major call and 2 otherwise.
    return call.refuse({row_major ? 2 : 3, row_major ? 1 : 2}, "Illegal TransB setting, %d\n", transb);
  }
  // A row-major call's n is the Fortran routine's M and so is looked at before m. With m and n
  // both negative, a row-major call reports {5, 3} and a column-major one {4, 3}.
  if (row_major && n < 0) return call.refuse({5, 3}, found_by_fortran);
  // The row-major m is the Fortran routine's N, hence position 4 in place of 3.
  if (m < 0) return call.refuse({4, row_major ? 4 : 3}, found_by_fortran);
  // Only a column-major call can still have a negative n here, so this pair needs no row-major
  // case.
  if (n < 0) return call.refuse({5, 4}, found_by_fortran);
  // k is the inner size of the product, which transposing leaves alone, so its position is the
  // same in both layouts.
  if (k < 0) return call.refuse({6, 5}, found_by_fortran);
  // ConjTrans counts as transposed as well: conjugation has no effect on the shape, which is all
  // these two flags decide.
  const bool ta = transa != PLAINBITS_NO_TRANS, tb = transb != PLAINBITS_NO_TRANS;
  // op(A) is m by k, so A as stored is m by k, or k by m when transposed. For m = 2, k = 5 and no
  // transpose, lda must be at least 2 in column-major and 5 in row-major. Both fits are worked out
  // before either is reported, because the order of reporting depends on the layout.
  const bool lda_fits = lda >= width(layout, ta ? k : m, ta ? m : k);
  // op(B) is k by n, so a transposed B is stored n by k.
  const bool ldb_fits = ldb >= width(layout, tb ? n : k, tb ? k : n);
  // B is the first matrix of a row-major call's Fortran form, so its ldb takes position 8 and is
  // reported ahead of lda. If both are too small, a row-major call names argument 11 and a
  // column-major one argument 9.
  if (row_major && !ldb_fits) return call.refuse({11, 8}, found_by_fortran);
  if (!lda_fits) return call.refuse({9, row_major ? 10 : 8}, found_by_fortran);
  // A row-major call with a short ldb has already returned, so this is the column-major report.
  if (!ldb_fits) return call.refuse({11, 10}, found_by_fortran);
  // C has no transpose argument, so its bound follows from m, n and the layout alone.
  if (ldc < width(layout, m, n)) return call.refuse({14, 13}, found_by_fortran);
  // Placed after all the checks, so an empty call with a bad argument is still refused. A zero
  // alpha or k is a quick return only when beta is one: with k = 0 and beta = 0.5, C still has to
  // be scaled, and the call goes on to compute.
  if (m == 0 || n == 0 || ((is_zero(alpha) || k == 0) && is_one(beta))) return;
  // The caller's own layout, transposes and sizes are passed on; the row-major exchange affects
  // only what is reported, not what is computed.
  compute(layout, transa, transb, m, n, k, scalar(alpha), A, lda, B, ldb, scalar(beta), C, ldc);
}

// gemmtr: the reference checks uplo, TransA and TransB itself (the same
// positions in either layout), and a row-major call's Fortran routine
// takes B for A: ldb is checked before lda.
template <class T, class F>
void gemmtr(F compute, const CblasCall& call, int layout, int uplo, int transa, int transb, int n, int k,
            const T* alpha, const T* A, int lda, const T* B, int ldb, const T* beta, T* C, int ldc) {
  const bool row_major = call.row_major;
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  // Unlike in gemm, the CBLAS positions stay 3 and 4 in both layouts; only the Fortran ones trade
  // places, A's being 3 and B's 2 for a row-major call.
  if (!valid_transpose(transa)) return call.refuse({3, row_major ? 3 : 2}, "Illegal TransA setting, %d\n", transa);
  if (!valid_transpose(transb)) return call.refuse({4, row_major ? 2 : 3}, "Illegal TransB setting, %d\n", transb);
  // C is n by n, so there is no m to exchange with n, and both size checks keep one order and one
  // position in either layout.
  if (n < 0) return call.refuse({5, 4}, found_by_fortran);
  if (k < 0) return call.refuse({6, 5}, found_by_fortran);
  const bool ta = transa != PLAINBITS_NO_TRANS, tb = transb != PLAINBITS_NO_TRANS;
  // As in gemm with n in the place of m: op(A) is n by k and op(B) is k by n.
  const bool lda_fits = lda >= width(layout, ta ? k : n, ta ? n : k);
  const bool ldb_fits = ldb >= width(layout, tb ? n : k, tb ? k : n);
  if (row_major && !ldb_fits) return call.refuse({11, 8}, found_by_fortran);
  if (!lda_fits) return call.refuse({9, row_major ? 10 : 8}, found_by_fortran);
  if (!ldb_fits) return call.refuse({11, 10}, found_by_fortran);
  // A square C needs the same ldc in either layout, so the layout does not enter.
  if (ldc < cblas_at_least_one(n)) return call.refuse({14, 13}, found_by_fortran);
  if (n == 0 || ((is_zero(alpha) || k == 0) && is_one(beta))) return;
  compute(layout, uplo, transa, transb, n, k, scalar(alpha), A, lda, B, ldb, scalar(beta), C, ldc);
}

// Also serves chemm and zhemm. Nothing here tells symmetric from Hermitian; that rests on the
// compute function passed in.
template <class T, class F>
void symm(F compute, const CblasCall& call, int layout, int side, int uplo, int m, int n, const T* alpha, const T* A,
          int lda, const T* B, int ldb, const T* beta, T* C, int ldc) {
  const bool row_major = call.row_major;
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_side(side)) return call.refuse({2, 1}, "Illegal Side setting, %d\n", side);
  if (!valid_uplo(uplo)) return call.refuse({3, 2}, "Illegal Uplo setting, %d\n", uplo);
  // The transposed call has n rows and m columns, so a row-major n is checked first and at the
  // Fortran M's position, as in gemm.
  if (row_major && n < 0) return call.refuse({5, 3}, found_by_fortran);
  if (m < 0) return call.refuse({4, row_major ? 4 : 3}, found_by_fortran);
  if (n < 0) return call.refuse({5, 4}, found_by_fortran);
  // A is square, of order m on the left and n on the right, so its bound is the same in both
  // layouts. With m = 3, n = 7 and A on the right, lda must be at least 7. The side is known to be
  // valid here, so not left means right.
  if (lda < cblas_at_least_one(side == PLAINBITS_LEFT ? m : n)) return call.refuse({8, 7}, found_by_fortran);
  // B and C are both m by n as stored: with m = 3 and n = 7 each needs a leading dimension of 3 in
  // column-major and 7 in row-major.
  if (ldb < width(layout, m, n)) return call.refuse({10, 9}, found_by_fortran);
  if (ldc < width(layout, m, n)) return call.refuse({13, 12}, found_by_fortran);
  if (m == 0 || n == 0 || (is_zero(alpha) && is_one(beta))) return;
  compute(layout, side, uplo, m, n, scalar(alpha), A, lda, B, ldb, scalar(beta), C, ldc);
}

// Selects which transposes a rank-k or rank-2k update accepts. The entry point macros fix it by
// routine: real for ssyrk, symmetric for csyrk, hermitian for cherk.
enum class Update { real, symmetric, hermitian };

// The transpose a rank-k update computes, as the reference CBLAS passes it
// on (a row-major call's, swapped, for its Fortran routine), or 0 where
// that routine refuses it.
int update_transpose(Update kind, bool row_major, int trans) {
  switch (kind) {
    // ConjTrans passes unchanged, since for real data it is the same as Trans.
    case Update::real:
      return trans;
    case Update::symmetric:
      // A complex symmetric update has no conjugated form. For ConjTrans, column-major csyrk gives
      // 0 and is refused, while row-major csyrk goes on as Trans.
      if (trans == PLAINBITS_CONJ_TRANS) return row_major ? PLAINBITS_TRANS : 0;
      return trans;
    case Update::hermitian:
      // The mirror of the symmetric case: plain Trans is what a Hermitian update lacks, so
      // column-major cherk refuses it and row-major cherk goes on as ConjTrans. NoTrans passes in
      // both kinds.
      if (trans == PLAINBITS_TRANS) return row_major ? PLAINBITS_CONJ_TRANS : 0;
      return trans;
  }
  // Reached only for a value that is none of the enumerators; the callers take 0 as a refusal.
  return 0;
}

// The position the reference gives a refused uplo: 3 in a row-major syrk,
// herk and syr2k (its row-major branches say so), 2 otherwise.
int uplo_position(bool row_major) { return row_major ? 3 : 2; }

// syrk and herk (S the scalars' type: herk's are real).
template <class T, class S, class F>
void syrk(F compute, Update kind, const CblasCall& call, int layout, int uplo, int trans, int n, int k,
          const S* alpha, const T* A, int lda, const S* beta, T* C, int ldc) {
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  // For a row-major call the first number is 3, the same as for a bad trans below; the second
  // number and the message tell the two apart.
  if (!valid_uplo(uplo)) return call.refuse({uplo_position(call.row_major), 1}, "Illegal Uplo setting, %d\n", uplo);
  if (!valid_transpose(trans)) return call.refuse({3, 2}, "Illegal Trans setting, %d\n", trans);
  // From here on t replaces trans, in the size checks and in compute, since a row-major call may
  // have had its transpose changed.
  const int t = update_transpose(kind, call.row_major, trans);
  // The value was a valid transpose but not one for this kind of update, so it is reported as the
  // Fortran routine's finding, with no message. It comes before n because trans stands before n in
  // the argument list.
  if (t == 0) return call.refuse({3, 2}, found_by_fortran);
  if (n < 0) return call.refuse({4, 3}, found_by_fortran);
  if (k < 0) return call.refuse({5, 4}, found_by_fortran);
  const bool transposed = t != PLAINBITS_NO_TRANS;
  // A is n by k, or k by n when transposed. For n = 4, k = 2 and no transpose, lda must be at
  // least 4 in column-major and 2 in row-major.
  if (lda < width(layout, transposed ? k : n, transposed ? n : k)) return call.refuse({8, 7}, found_by_fortran);
  if (ldc < cblas_at_least_one(n)) return call.refuse({11, 10}, found_by_fortran);
  // As in gemm, a zero alpha or k with beta other than one still reaches compute, because the
  // triangle of C has to be scaled.
  if (n == 0 || ((is_zero(alpha) || k == 0) && is_one(beta))) return;
  compute(layout, uplo, t, n, k, scalar(alpha), A, lda, scalar(beta), C, ldc);
}

// syr2k and her2k (R beta's type: her2k's is real).
template <class T, class R, class F>
void syr2k(F compute, Update kind, const CblasCall& call, int layout, int uplo, int trans, int n, int k,
           const T* alpha, const T* A, int lda, const T* B, int ldb, const R* beta, T* C, int ldc) {
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  // her2k keeps position 2 in both layouts, so it bypasses uplo_position, although herk in syrk
  // above does use it. A bad uplo in a row-major call is thus argument 3 for csyr2k and 2 for
  // cher2k.
  const int position = kind == Update::hermitian ? 2 : uplo_position(call.row_major);
  if (!valid_uplo(uplo)) return call.refuse({position, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (!valid_transpose(trans)) return call.refuse({3, 2}, "Illegal Trans setting, %d\n", trans);
  const int t = update_transpose(kind, call.row_major, trans);
  if (t == 0) return call.refuse({3, 2}, found_by_fortran);
  if (n < 0) return call.refuse({4, 3}, found_by_fortran);
  if (k < 0) return call.refuse({5, 4}, found_by_fortran);
  const bool transposed = t != PLAINBITS_NO_TRANS;
  // A and B have the same shape in a rank-2k update, so one bound serves both lda and ldb.
  const int least = width(layout, transposed ? k : n, transposed ? n : k);
  if (lda < least) return call.refuse({8, 7}, found_by_fortran);
  if (ldb < least) return call.refuse({10, 9}, found_by_fortran);
  if (ldc < cblas_at_least_one(n)) return call.refuse({13, 12}, found_by_fortran);
  if (n == 0 || ((is_zero(alpha) || k == 0) && is_one(beta))) return;
  compute(layout, uplo, t, n, k, scalar(alpha), A, lda, B, ldb, scalar(beta), C, ldc);
}

// trmm and trsm.
template <class T, class F>
void triangular(F compute, const CblasCall& call, int layout, int side, int uplo, int transa, int diag, int m, int n,
                const T* alpha, const T* A, int lda, T* B, int ldb) {
  // B is both input and result, so there is no beta and no C. Whether the call multiplies or
  // solves is decided solely by the compute function passed in.
  const bool row_major = call.row_major;
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_side(side)) return call.refuse({2, 1}, "Illegal Side setting, %d\n", side);
  if (!valid_uplo(uplo)) return call.refuse({3, 2}, "Illegal Uplo setting, %d\n", uplo);
  if (!valid_transpose(transa)) return call.refuse({4, 3}, "Illegal Trans setting, %d\n", transa);
  if (!valid_diag(diag)) return call.refuse({5, 4}, "Illegal Diag setting, %d\n", diag);
  // B is transposed for a row-major call, so its n is checked first, at position 5, and its m
  // second, at position 6; column-major calls keep m before n.
  if (row_major && n < 0) return call.refuse({7, 5}, found_by_fortran);
  if (m < 0) return call.refuse({6, row_major ? 6 : 5}, found_by_fortran);
  if (n < 0) return call.refuse({7, 6}, found_by_fortran);
  // The triangle's order is that of the side of B it acts on, m on the left and n on the right,
  // the same in either layout.
  if (lda < cblas_at_least_one(side == PLAINBITS_LEFT ? m : n)) return call.refuse({10, 9}, found_by_fortran);
  if (ldb < width(layout, m, n)) return call.refuse({12, 11}, found_by_fortran);
  // A zero alpha is no quick return here: B must still be overwritten with zeros, so such a call
  // goes on to compute.
  if (m == 0 || n == 0) return;
  compute(layout, side, uplo, transa, diag, m, n, scalar(alpha), A, lda, B, ldb);
}

}  // namespace

// A macro and not a function, so that the return address is taken in the cblas_ function itself
// and points into its caller. The first argument is turned into text for the CBLAS name, and NAME
// is the Fortran one, padded with a space where it is shorter than six characters.
#define CALL(name, NAME, layout) \
  CblasCall { #name, NAME, (layout) == PLAINBITS_ROW_MAJOR, __builtin_return_address(0) }

// The real names take their scalars by value and their arrays typed; the
// complex ones take both as pointers to (re, im) pairs.
#define REAL_GEMM(name, NAME, T)                                                                                    \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int transa, int transb, int m, int n, int k, T alpha,            \
                                        const T* A, int lda, const T* B, int ldb, T beta, T* C, int ldc) {           \
    gemm(plainbits_##name, CALL(cblas_##name, NAME, layout), layout, transa, transb, m, n, k, &alpha, A, lda, B, ldb, \
         &beta, C, ldc);                                                                                              \
  }
// The casts from void give the checking template its element type T, which it could not deduce
// otherwise. Alpha and beta are pointers already, so they are passed on as they are, where the
// real macro takes the address of its by-value copies.
#define COMPLEX_GEMM(name, NAME, T)                                                                                  \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int transa, int transb, int m, int n, int k, const void* alpha,  \
                                        const void* A, int lda, const void* B, int ldb, const void* beta, void* C,   \
                                        int ldc) {                                                                   \
    gemm(plainbits_##name, CALL(cblas_##name, NAME, layout), layout, transa, transb, m, n, k,                        \
         static_cast<const T*>(alpha), static_cast<const T*>(A), lda, static_cast<const T*>(B), ldb,                 \
         static_cast<const T*>(beta), static_cast<T*>(C), ldc);                                                      \
  }
// One token names both sides: sgemm defines cblas_sgemm and calls plainbits_sgemm, so a new line
// here needs a plainbits function of that name with the argument order gemm uses.
REAL_GEMM(sgemm, "SGEMM ", float)
REAL_GEMM(dgemm, "DGEMM ", double)
COMPLEX_GEMM(cgemm, "CGEMM ", CF)
COMPLEX_GEMM(zgemm, "ZGEMM ", CD)

#define REAL_GEMMTR(name, NAME, T)                                                                               \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int transa, int transb, int n, int k, T alpha,       \
                                        const T* A, int lda, const T* B, int ldb, T beta, T* C, int ldc) {          \
    gemmtr(plainbits_##name, CALL(cblas_##name, NAME, layout), layout, uplo, transa, transb, n, k, &alpha, A, lda, \
           B, ldb, &beta, C, ldc);                                                                                  \
  }
#define COMPLEX_GEMMTR(name, NAME, T)                                                                                \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int transa, int transb, int n, int k,                \
                                        const void* alpha, const void* A, int lda, const void* B, int ldb,         \
                                        const void* beta, void* C, int ldc) {                                      \
    gemmtr(plainbits_##name, CALL(cblas_##name, NAME, layout), layout, uplo, transa, transb, n, k,                 \
           static_cast<const T*>(alpha), static_cast<const T*>(A), lda, static_cast<const T*>(B), ldb,             \
           static_cast<const T*>(beta), static_cast<T*>(C), ldc);                                                  \
  }
REAL_GEMMTR(sgemmtr, "SGEMMTR", float)
REAL_GEMMTR(dgemmtr, "DGEMMTR", double)
COMPLEX_GEMMTR(cgemmtr, "CGEMMTR", CF)
COMPLEX_GEMMTR(zgemmtr, "ZGEMMTR", CD)

#define REAL_SYMM(name, NAME, T)                                                                                   \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int side, int uplo, int m, int n, T alpha, const T* A, int lda, \
                                        const T* B, int ldb, T beta, T* C, int ldc) {                               \
    symm(plainbits_##name, CALL(cblas_##name, NAME, layout), layout, side, uplo, m, n, &alpha, A, lda, B, ldb,      \
         &beta, C, ldc);                                                                                             \
  }
#define COMPLEX_SYMM(name, NAME, T)                                                                                  \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int side, int uplo, int m, int n, const void* alpha,            \
                                        const void* A, int lda, const void* B, int ldb, const void* beta, void* C,   \
                                        int ldc) {                                                                   \
    symm(plainbits_##name, CALL(cblas_##name, NAME, layout), layout, side, uplo, m, n, static_cast<const T*>(alpha), \
         static_cast<const T*>(A), lda, static_cast<const T*>(B), ldb, static_cast<const T*>(beta),                  \
         static_cast<T*>(C), ldc);                                                                                   \
  }
REAL_SYMM(ssymm, "SSYMM ", float)
REAL_SYMM(dsymm, "DSYMM ", double)
COMPLEX_SYMM(csymm, "CSYMM ", CF)
COMPLEX_SYMM(zsymm, "ZSYMM ", CD)
COMPLEX_SYMM(chemm, "CHEMM ", CF)
COMPLEX_SYMM(zhemm, "ZHEMM ", CD)

#define REAL_SYRK(name, NAME, T)                                                                                  \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int trans, int n, int k, T alpha, const T* A,       \
                                        int lda, T beta, T* C, int ldc) {                                          \
    syrk(plainbits_##name, Update::real, CALL(cblas_##name, NAME, layout), layout, uplo, trans, n, k, &alpha, A,   \
         lda, &beta, C, ldc);                                                                                       \
  }
#define COMPLEX_SYRK(name, NAME, T)                                                                                 \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int trans, int n, int k, const void* alpha,          \
                                        const void* A, int lda, const void* beta, void* C, int ldc) {               \
    syrk(plainbits_##name, Update::symmetric, CALL(cblas_##name, NAME, layout), layout, uplo, trans, n, k,         \
         static_cast<const T*>(alpha), static_cast<const T*>(A), lda, static_cast<const T*>(beta),                  \
         static_cast<T*>(C), ldc);                                                                                  \
  }
#define HERK(name, NAME, T, R)                                                                                       \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int trans, int n, int k, R alpha, const void* A,       \
                                        int lda, R beta, void* C, int ldc) {                                         \
    syrk(plainbits_##name, Update::hermitian, CALL(cblas_##name, NAME, layout), layout, uplo, trans, n, k, &alpha,   \
         static_cast<const T*>(A), lda, &beta, static_cast<T*>(C), ldc);                                             \
  }
REAL_SYRK(ssyrk, "SSYRK ", float)
REAL_SYRK(dsyrk, "DSYRK ", double)
COMPLEX_SYRK(csyrk, "CSYRK ", CF)
COMPLEX_SYRK(zsyrk, "ZSYRK ", CD)
HERK(cherk, "CHERK ", CF, float)
HERK(zherk, "ZHERK ", CD, double)

#define REAL_SYR2K(name, NAME, T)                                                                                 \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int trans, int n, int k, T alpha, const T* A,       \
                                        int lda, const T* B, int ldb, T beta, T* C, int ldc) {                     \
    syr2k(plainbits_##name, Update::real, CALL(cblas_##name, NAME, layout), layout, uplo, trans, n, k, &alpha, A,  \
          lda, B, ldb, &beta, C, ldc);                                                                              \
  }
#define COMPLEX_SYR2K(name, NAME, T)                                                                                \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int trans, int n, int k, const void* alpha,          \
                                        const void* A, int lda, const void* B, int ldb, const void* beta, void* C,  \
                                        int ldc) {                                                                  \
    syr2k(plainbits_##name, Update::symmetric, CALL(cblas_##name, NAME, layout), layout, uplo, trans, n, k,        \
          static_cast<const T*>(alpha), static_cast<const T*>(A), lda, static_cast<const T*>(B), ldb,               \
          static_cast<const T*>(beta), static_cast<T*>(C), ldc);                                                    \
  }
#define HER2K(name, NAME, T, R)                                                                                      \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int trans, int n, int k, const void* alpha,           \
                                        const void* A, int lda, const void* B, int ldb, R beta, void* C, int ldc) {  \
    syr2k(plainbits_##name, Update::hermitian, CALL(cblas_##name, NAME, layout), layout, uplo, trans, n, k,         \
          static_cast<const T*>(alpha), static_cast<const T*>(A), lda, static_cast<const T*>(B), ldb, &beta,         \
          static_cast<T*>(C), ldc);                                                                                  \
  }
REAL_SYR2K(ssyr2k, "SSYR2K", float)
REAL_SYR2K(dsyr2k, "DSYR2K", double)
COMPLEX_SYR2K(csyr2k, "CSYR2K", CF)
COMPLEX_SYR2K(zsyr2k, "ZSYR2K", CD)
HER2K(cher2k, "CHER2K", CF, float)
HER2K(zher2k, "ZHER2K", CD, double)

#define REAL_TRIANGULAR(name, NAME, T)                                                                              \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int side, int uplo, int transa, int diag, int m, int n,         \
                                        T alpha, const T* A, int lda, T* B, int ldb) {                               \
    triangular(plainbits_##name, CALL(cblas_##name, NAME, layout), layout, side, uplo, transa, diag, m, n, &alpha,   \
               A, lda, B, ldb);                                                                                      \
  }
#define COMPLEX_TRIANGULAR(name, NAME, T)                                                                           \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int side, int uplo, int transa, int diag, int m, int n,         \
                                        const void* alpha, const void* A, int lda, void* B, int ldb) {               \
    triangular(plainbits_##name, CALL(cblas_##name, NAME, layout), layout, side, uplo, transa, diag, m, n,           \
               static_cast<const T*>(alpha), static_cast<const T*>(A), lda, static_cast<T*>(B), ldb);                \
  }
REAL_TRIANGULAR(strmm, "STRMM ", float)
REAL_TRIANGULAR(dtrmm, "DTRMM ", double)
COMPLEX_TRIANGULAR(ctrmm, "CTRMM ", CF)
COMPLEX_TRIANGULAR(ztrmm, "ZTRMM ", CD)
REAL_TRIANGULAR(strsm, "STRSM ", float)
REAL_TRIANGULAR(dtrsm, "DTRSM ", double)
COMPLEX_TRIANGULAR(ctrsm, "CTRSM ", CF)
COMPLEX_TRIANGULAR(ztrsm, "ZTRSM ", CD)
