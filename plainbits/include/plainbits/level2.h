/* plainbits: the Level 2 routines of the whole BLAS, in s, d, c and z.
 * Included by plainbits/plainbits.h, whose contract they keep. */
#ifndef PLAINBITS_LEVEL2_H
#define PLAINBITS_LEVEL2_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* General, symmetric and hermitian matrices.
 *
 * Each output element is a chain (plainbits.h): y's elements start from
 * beta (+0.0 for 0, y itself for 1, fl(beta * y) otherwise) and add their
 * terms in the order said; a matrix updated in place starts from its own
 * element. A term is its product taken as alpha says: fl(p) for 1, -fl(p)
 * for -1, fl(alpha * p) otherwise, but for the rank updates (ger, syr,
 * syr2, her, her2, spr, spr2, hpr, hpr2), whose term for another alpha is
 * x(i) * fl(alpha * v), v the column's factor (y(j) or x(j), conjugated
 * where said), as the reference forms it; alpha = 0 reads neither A nor x. Every
 * term is added, a zero multiplier's too. The layout, the transpose, the
 * uplo, lda and the increments' signs describe the view, never the order:
 * each form of a computation gives the same bits. Real functions take s and
 * d arrays and scalars; complex ones pairs (re, im) through const void *.
 * incx and incy are never 0. */

/* y = alpha * op(A) * x + beta * y, A m x n (op(A) n x m transposed).
 * y(i) adds op(A)(i, j) * x(j) for j ascending; CONJ_TRANS conjugates A's
 * element exactly. */
PLAINBITS_API int plainbits_sgemv(int layout, int trans, int64_t m, int64_t n, float alpha, const float* A,
                                  int64_t lda, const float* x, int64_t incx, float beta, float* y, int64_t incy);
PLAINBITS_API int plainbits_cgemv(int layout, int trans, int64_t m, int64_t n, const void* alpha, const void* A,
                                  int64_t lda, const void* x, int64_t incx, const void* beta, void* y, int64_t incy);
PLAINBITS_API int plainbits_zgemv(int layout, int trans, int64_t m, int64_t n, const void* alpha, const void* A,
                                  int64_t lda, const void* x, int64_t incx, const void* beta, void* y, int64_t incy);

/* gemv for A banded, kl bands below its diagonal and ku above, stored as
 * BLAS stores a band (column-major: A(i, j) at A[ku + i - j + j * lda];
 * row-major: at A[i * lda + kl + j - i]), lda >= kl + ku + 1. y(i) adds
 * op(A)(i, j) * x(j) for the j of its row's band, ascending. */
PLAINBITS_API int plainbits_sgbmv(int layout, int trans, int64_t m, int64_t n, int64_t kl, int64_t ku, float alpha,
                                  const float* A, int64_t lda, const float* x, int64_t incx, float beta, float* y,
                                  int64_t incy);
PLAINBITS_API int plainbits_dgbmv(int layout, int trans, int64_t m, int64_t n, int64_t kl, int64_t ku, double alpha,
                                  const double* A, int64_t lda, const double* x, int64_t incx, double beta, double* y,
                                  int64_t incy);
PLAINBITS_API int plainbits_cgbmv(int layout, int trans, int64_t m, int64_t n, int64_t kl, int64_t ku,
                                  const void* alpha, const void* A, int64_t lda, const void* x, int64_t incx,
                                  const void* beta, void* y, int64_t incy);
PLAINBITS_API int plainbits_zgbmv(int layout, int trans, int64_t m, int64_t n, int64_t kl, int64_t ku,
                                  const void* alpha, const void* A, int64_t lda, const void* x, int64_t incx,
                                  const void* beta, void* y, int64_t incy);

/* A = alpha * x * y^T + A (gerc: alpha * x * y^H + A), A m x n: A(i, j)
 * adds one term, the product x(i) * y(j) (gerc: x(i) * conj(y(j))), for
 * alpha other than +-1 fl(x(i) * fl(alpha * y(j))) (the reference's bits
 * for any alpha, finite operands without zeros). */
PLAINBITS_API int plainbits_sger(int layout, int64_t m, int64_t n, float alpha, const float* x, int64_t incx,
                                 const float* y, int64_t incy, float* A, int64_t lda);
PLAINBITS_API int plainbits_dger(int layout, int64_t m, int64_t n, double alpha, const double* x, int64_t incx,
                                 const double* y, int64_t incy, double* A, int64_t lda);
PLAINBITS_API int plainbits_cgeru(int layout, int64_t m, int64_t n, const void* alpha, const void* x, int64_t incx,
                                  const void* y, int64_t incy, void* A, int64_t lda);
PLAINBITS_API int plainbits_cgerc(int layout, int64_t m, int64_t n, const void* alpha, const void* x, int64_t incx,
                                  const void* y, int64_t incy, void* A, int64_t lda);
PLAINBITS_API int plainbits_zgeru(int layout, int64_t m, int64_t n, const void* alpha, const void* x, int64_t incx,
                                  const void* y, int64_t incy, void* A, int64_t lda);
PLAINBITS_API int plainbits_zgerc(int layout, int64_t m, int64_t n, const void* alpha, const void* x, int64_t incx,
                                  const void* y, int64_t incy, void* A, int64_t lda);

/* y = alpha * A * x + beta * y, A n x n symmetric (symv, sbmv, spmv) or
 * hermitian (hemv, hbmv, hpmv), only its `uplo` triangle read: full (lda >=
 * n), banded with k bands beside the diagonal (column-major upper: A(i, j)
 * at A[k + i - j + j * lda], lower: at A[i - j + j * lda]; row-major upper:
 * at A[i * lda + j - i], lower: at A[i * lda + k + j - i]; lda >= k + 1) or
 * packed (column-major upper: A(i, j) at Ap[i + j * (j + 1) / 2], lower: at
 * Ap[i + j * (2n - j - 1) / 2]; row-major packs the rows likewise).
 * y(i) adds A(i, j) * x(j) for j ascending (over the band), A(i, j) the
 * stored element or, from the other triangle, the stored A(j, i)
 * (conjugated where hermitian). A hermitian diagonal is its real part r
 * (its imaginary part not read), its product with x(j) (fl(r * xr),
 * fl(r * xi)), as the reference takes it. */
PLAINBITS_API int plainbits_ssymv(int layout, int uplo, int64_t n, float alpha, const float* A, int64_t lda,
                                  const float* x, int64_t incx, float beta, float* y, int64_t incy);
PLAINBITS_API int plainbits_dsymv(int layout, int uplo, int64_t n, double alpha, const double* A, int64_t lda,
                                  const double* x, int64_t incx, double beta, double* y, int64_t incy);
PLAINBITS_API int plainbits_chemv(int layout, int uplo, int64_t n, const void* alpha, const void* A, int64_t lda,
                                  const void* x, int64_t incx, const void* beta, void* y, int64_t incy);
PLAINBITS_API int plainbits_zhemv(int layout, int uplo, int64_t n, const void* alpha, const void* A, int64_t lda,
                                  const void* x, int64_t incx, const void* beta, void* y, int64_t incy);
PLAINBITS_API int plainbits_ssbmv(int layout, int uplo, int64_t n, int64_t k, float alpha, const float* A,
                                  int64_t lda, const float* x, int64_t incx, float beta, float* y, int64_t incy);
PLAINBITS_API int plainbits_dsbmv(int layout, int uplo, int64_t n, int64_t k, double alpha, const double* A,
                                  int64_t lda, const double* x, int64_t incx, double beta, double* y, int64_t incy);
PLAINBITS_API int plainbits_chbmv(int layout, int uplo, int64_t n, int64_t k, const void* alpha, const void* A,
                                  int64_t lda, const void* x, int64_t incx, const void* beta, void* y, int64_t incy);
PLAINBITS_API int plainbits_zhbmv(int layout, int uplo, int64_t n, int64_t k, const void* alpha, const void* A,
                                  int64_t lda, const void* x, int64_t incx, const void* beta, void* y, int64_t incy);
PLAINBITS_API int plainbits_sspmv(int layout, int uplo, int64_t n, float alpha, const float* Ap, const float* x,
                                  int64_t incx, float beta, float* y, int64_t incy);
PLAINBITS_API int plainbits_dspmv(int layout, int uplo, int64_t n, double alpha, const double* Ap, const double* x,
                                  int64_t incx, double beta, double* y, int64_t incy);
PLAINBITS_API int plainbits_chpmv(int layout, int uplo, int64_t n, const void* alpha, const void* Ap, const void* x,
                                  int64_t incx, const void* beta, void* y, int64_t incy);
PLAINBITS_API int plainbits_zhpmv(int layout, int uplo, int64_t n, const void* alpha, const void* Ap, const void* x,
                                  int64_t incx, const void* beta, void* y, int64_t incy);

/* The `uplo` triangle of A = alpha * x * x^T + A (syr, spr) or alpha * x *
 * x^H + A (her, hpr, alpha real), full or packed as above: each stored
 * element adds one term, the product x(i) * x(j) (her: x(i) * conj(x(j))),
 * for alpha other than +-1 fl(x(i) * fl(alpha * x(j))); a hermitian
 * diagonal's imaginary part is set to zero, as the reference does. */
PLAINBITS_API int plainbits_ssyr(int layout, int uplo, int64_t n, float alpha, const float* x, int64_t incx,
                                 float* A, int64_t lda);
PLAINBITS_API int plainbits_dsyr(int layout, int uplo, int64_t n, double alpha, const double* x, int64_t incx,
                                 double* A, int64_t lda);
PLAINBITS_API int plainbits_cher(int layout, int uplo, int64_t n, float alpha, const void* x, int64_t incx, void* A,
                                 int64_t lda);
PLAINBITS_API int plainbits_zher(int layout, int uplo, int64_t n, double alpha, const void* x, int64_t incx, void* A,
                                 int64_t lda);
PLAINBITS_API int plainbits_sspr(int layout, int uplo, int64_t n, float alpha, const float* x, int64_t incx,
                                 float* Ap);
PLAINBITS_API int plainbits_dspr(int layout, int uplo, int64_t n, double alpha, const double* x, int64_t incx,
                                 double* Ap);
PLAINBITS_API int plainbits_chpr(int layout, int uplo, int64_t n, float alpha, const void* x, int64_t incx,
                                 void* Ap);
PLAINBITS_API int plainbits_zhpr(int layout, int uplo, int64_t n, double alpha, const void* x, int64_t incx,
                                 void* Ap);

/* The `uplo` triangle of A = alpha * x * y^T + alpha * y * x^T + A (syr2,
 * spr2) or alpha * x * y^H + conj(alpha) * y * x^H + A (her2, hpr2): each
 * stored element adds two terms, first x(i) * y(j) taken as alpha says,
 * then y(i) * x(j) taken as alpha (hermitian: conj(alpha)) says, y(j) and
 * x(j) conjugated where hermitian, in the reference's order, each for an
 * alpha other than +-1 x(i) * fl(alpha * y(j)) and y(i) * fl(alpha * x(j));
 * a hermitian diagonal's imaginary part is set to zero. */
PLAINBITS_API int plainbits_ssyr2(int layout, int uplo, int64_t n, float alpha, const float* x, int64_t incx,
                                  const float* y, int64_t incy, float* A, int64_t lda);
PLAINBITS_API int plainbits_dsyr2(int layout, int uplo, int64_t n, double alpha, const double* x, int64_t incx,
                                  const double* y, int64_t incy, double* A, int64_t lda);
PLAINBITS_API int plainbits_cher2(int layout, int uplo, int64_t n, const void* alpha, const void* x, int64_t incx,
                                  const void* y, int64_t incy, void* A, int64_t lda);
PLAINBITS_API int plainbits_zher2(int layout, int uplo, int64_t n, const void* alpha, const void* x, int64_t incx,
                                  const void* y, int64_t incy, void* A, int64_t lda);
PLAINBITS_API int plainbits_sspr2(int layout, int uplo, int64_t n, float alpha, const float* x, int64_t incx,
                                  const float* y, int64_t incy, float* Ap);
PLAINBITS_API int plainbits_dspr2(int layout, int uplo, int64_t n, double alpha, const double* x, int64_t incx,
                                  const double* y, int64_t incy, double* Ap);
PLAINBITS_API int plainbits_chpr2(int layout, int uplo, int64_t n, const void* alpha, const void* x, int64_t incx,
                                  const void* y, int64_t incy, void* Ap);
PLAINBITS_API int plainbits_zhpr2(int layout, int uplo, int64_t n, const void* alpha, const void* x, int64_t incx,
                                  const void* y, int64_t incy, void* Ap);
/* Triangular: trmv, trsv and their band (tbmv, tbsv) and packed (tpmv,
 * tpsv) forms, in place on x, n elements incx apart (incx not 0), with
 * op(A) = A, A^T or A^H (trans N, T or C; C is T for real elements), A upper
 * or lower (uplo), its diagonal read or taken as ones (diag). Only the
 * triangle uplo names is read: the other is neither read nor written.
 *   - A full, lda >= max(1, n) (trmv, trsv);
 *   - banded (tbmv, tbsv): the diagonal and k bands beside it, lda >= k + 1,
 *     column-major as BLAS stores one (upper: A(i, j) at A[k + i - j + j *
 *     lda]; lower: at A[i - j + j * lda]), row-major as CBLAS does (upper:
 *     A(i, j) at A[j - i + i * lda]; lower: at A[k + j - i + i * lda]);
 *   - packed (tpmv, tpsv): the triangle's columns (column-major) or rows
 *     (row-major) one after the other, n (n + 1) / 2 elements.
 * The chains, in every form, layout and increment alike:
 *   - trmv, tbmv, tpmv: x := op(A) x. x(i) starts from its diagonal's term
 *     fl(op(A)(i,i) * x(i)) (x(i) itself for a unit diagonal) and adds
 *     fl(op(A)(i,k) * x(k)) moving outward from the diagonal: k = i + 1, i +
 *     2, ... where op(A) is upper, k = i - 1, i - 2, ... where it is lower
 *     (the reference's order; it skips the terms of a zero x(j) in its N
 *     forms, plainbits adds them).
 *   - trsv, tbsv, tpsv: x := op(A)^-1 x. x(i) starts from x(i), subtracts
 *     fl(op(A)(i,k) * x(k)) in the order of substitution (forward, k
 *     ascending, where op(A) is lower; backward, k descending, where it is
 *     upper), then is divided once by op(A)(i,i) (Smith's division for
 *     complex elements; none for a unit diagonal). */
PLAINBITS_API int plainbits_strmv(int layout, int uplo, int trans, int diag, int64_t n, const float* A, int64_t lda,
                                  float* x, int64_t incx);
PLAINBITS_API int plainbits_stbmv(int layout, int uplo, int trans, int diag, int64_t n, int64_t k, const float* A,
                                  int64_t lda, float* x, int64_t incx);
PLAINBITS_API int plainbits_stpmv(int layout, int uplo, int trans, int diag, int64_t n, const float* Ap, float* x,
                                  int64_t incx);
PLAINBITS_API int plainbits_strsv(int layout, int uplo, int trans, int diag, int64_t n, const float* A, int64_t lda,
                                  float* x, int64_t incx);
PLAINBITS_API int plainbits_stbsv(int layout, int uplo, int trans, int diag, int64_t n, int64_t k, const float* A,
                                  int64_t lda, float* x, int64_t incx);
PLAINBITS_API int plainbits_stpsv(int layout, int uplo, int trans, int diag, int64_t n, const float* Ap, float* x,
                                  int64_t incx);
PLAINBITS_API int plainbits_dtrmv(int layout, int uplo, int trans, int diag, int64_t n, const double* A, int64_t lda,
                                  double* x, int64_t incx);
PLAINBITS_API int plainbits_dtbmv(int layout, int uplo, int trans, int diag, int64_t n, int64_t k, const double* A,
                                  int64_t lda, double* x, int64_t incx);
PLAINBITS_API int plainbits_dtpmv(int layout, int uplo, int trans, int diag, int64_t n, const double* Ap, double* x,
                                  int64_t incx);
PLAINBITS_API int plainbits_dtrsv(int layout, int uplo, int trans, int diag, int64_t n, const double* A, int64_t lda,
                                  double* x, int64_t incx);
PLAINBITS_API int plainbits_dtbsv(int layout, int uplo, int trans, int diag, int64_t n, int64_t k, const double* A,
                                  int64_t lda, double* x, int64_t incx);
PLAINBITS_API int plainbits_dtpsv(int layout, int uplo, int trans, int diag, int64_t n, const double* Ap, double* x,
                                  int64_t incx);
PLAINBITS_API int plainbits_ctrmv(int layout, int uplo, int trans, int diag, int64_t n, const void* A, int64_t lda,
                                  void* x, int64_t incx);
PLAINBITS_API int plainbits_ctbmv(int layout, int uplo, int trans, int diag, int64_t n, int64_t k, const void* A,
                                  int64_t lda, void* x, int64_t incx);
PLAINBITS_API int plainbits_ctpmv(int layout, int uplo, int trans, int diag, int64_t n, const void* Ap, void* x,
                                  int64_t incx);
PLAINBITS_API int plainbits_ctrsv(int layout, int uplo, int trans, int diag, int64_t n, const void* A, int64_t lda,
                                  void* x, int64_t incx);
PLAINBITS_API int plainbits_ctbsv(int layout, int uplo, int trans, int diag, int64_t n, int64_t k, const void* A,
                                  int64_t lda, void* x, int64_t incx);
PLAINBITS_API int plainbits_ctpsv(int layout, int uplo, int trans, int diag, int64_t n, const void* Ap, void* x,
                                  int64_t incx);
PLAINBITS_API int plainbits_ztrmv(int layout, int uplo, int trans, int diag, int64_t n, const void* A, int64_t lda,
                                  void* x, int64_t incx);
PLAINBITS_API int plainbits_ztbmv(int layout, int uplo, int trans, int diag, int64_t n, int64_t k, const void* A,
                                  int64_t lda, void* x, int64_t incx);
PLAINBITS_API int plainbits_ztpmv(int layout, int uplo, int trans, int diag, int64_t n, const void* Ap, void* x,
                                  int64_t incx);
PLAINBITS_API int plainbits_ztrsv(int layout, int uplo, int trans, int diag, int64_t n, const void* A, int64_t lda,
                                  void* x, int64_t incx);
PLAINBITS_API int plainbits_ztbsv(int layout, int uplo, int trans, int diag, int64_t n, int64_t k, const void* A,
                                  int64_t lda, void* x, int64_t incx);
PLAINBITS_API int plainbits_ztpsv(int layout, int uplo, int trans, int diag, int64_t n, const void* Ap, void* x,
                                  int64_t incx);

#ifdef __cplusplus
}
#endif

#endif
