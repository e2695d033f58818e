/* plainbits: the Level 2 routines of the whole BLAS, in s, d, c and z.
 * Included by plainbits/plainbits.h, whose contract they keep. */
#ifndef PLAINBITS_LEVEL2_H
#define PLAINBITS_LEVEL2_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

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
