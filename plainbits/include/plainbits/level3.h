/* plainbits: the Level 3 routines of the whole BLAS, in s, d, c and z.
 * Included by plainbits/plainbits.h, whose contract they keep.
 *
 * Arguments in CBLAS's order, the layout first; complex scalars and arrays
 * as pointers to (re, im) pairs; each call returns PLAINBITS_OK or the
 * status of its first refused argument, checked in this order: layout,
 * side, uplo, transpose, diagonal, sizes, leading dimensions, extents that
 * overflow, null pointers (a matrix that holds elements, a complex scalar).
 * A row-major call is the column-major computation of the transposes, with
 * the same bits. op(X) is X, X^T or X^H (X^T for real elements). */
#ifndef PLAINBITS_LEVEL3_H
#define PLAINBITS_LEVEL3_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* gemm: C = alpha * op(A) * op(B) + beta * C, C m x n, k the inner size.
 * C(i, j): its start value (beta), then the terms alpha * (op(A)(i, l) *
 * op(B)(l, j)) for l ascending. (plainbits_dgemm is declared in
 * plainbits.h.) */
PLAINBITS_API int plainbits_sgemm(int layout, int transa, int transb, int64_t m, int64_t n, int64_t k, float alpha,
                                  const float* A, int64_t lda, const float* B, int64_t ldb, float beta, float* C,
                                  int64_t ldc);
PLAINBITS_API int plainbits_cgemm(int layout, int transa, int transb, int64_t m, int64_t n, int64_t k,
                                  const void* alpha, const void* A, int64_t lda, const void* B, int64_t ldb,
                                  const void* beta, void* C, int64_t ldc);
PLAINBITS_API int plainbits_zgemm(int layout, int transa, int transb, int64_t m, int64_t n, int64_t k,
                                  const void* alpha, const void* A, int64_t lda, const void* B, int64_t ldb,
                                  const void* beta, void* C, int64_t ldc);

/* gemmtr: the uplo triangle of C (n x n) = alpha * op(A) * op(B) + beta *
 * C, op(A) n x k, op(B) k x n; the other triangle is neither read nor
 * written. C(i, j) in the triangle: gemm's chain, its start value (beta),
 * then alpha * (op(A)(i, l) * op(B)(l, j)) for l ascending. Transposes N, T
 * and C for A and B alike (C as T for real elements). */
PLAINBITS_API int plainbits_sgemmtr(int layout, int uplo, int transa, int transb, int64_t n, int64_t k, float alpha,
                                    const float* A, int64_t lda, const float* B, int64_t ldb, float beta, float* C,
                                    int64_t ldc);
PLAINBITS_API int plainbits_dgemmtr(int layout, int uplo, int transa, int transb, int64_t n, int64_t k, double alpha,
                                    const double* A, int64_t lda, const double* B, int64_t ldb, double beta,
                                    double* C, int64_t ldc);
PLAINBITS_API int plainbits_cgemmtr(int layout, int uplo, int transa, int transb, int64_t n, int64_t k,
                                    const void* alpha, const void* A, int64_t lda, const void* B, int64_t ldb,
                                    const void* beta, void* C, int64_t ldc);
PLAINBITS_API int plainbits_zgemmtr(int layout, int uplo, int transa, int transb, int64_t n, int64_t k,
                                    const void* alpha, const void* A, int64_t lda, const void* B, int64_t ldb,
                                    const void* beta, void* C, int64_t ldc);

/* symm and hemm: C = alpha * A * B + beta * C (side left, A m x m) or
 * alpha * B * A + beta * C (right, A n x n), A symmetric (hemm: hermitian)
 * and read from its uplo triangle alone: the other triangle is its
 * transpose (hemm: conjugate transpose), hemm's diagonal has imaginary part
 * zero. C(i, j): gemm's chain with the whole A, the inner index ascending. */
PLAINBITS_API int plainbits_ssymm(int layout, int side, int uplo, int64_t m, int64_t n, float alpha, const float* A,
                                  int64_t lda, const float* B, int64_t ldb, float beta, float* C, int64_t ldc);
PLAINBITS_API int plainbits_dsymm(int layout, int side, int uplo, int64_t m, int64_t n, double alpha, const double* A,
                                  int64_t lda, const double* B, int64_t ldb, double beta, double* C, int64_t ldc);
PLAINBITS_API int plainbits_csymm(int layout, int side, int uplo, int64_t m, int64_t n, const void* alpha,
                                  const void* A, int64_t lda, const void* B, int64_t ldb, const void* beta, void* C,
                                  int64_t ldc);
PLAINBITS_API int plainbits_zsymm(int layout, int side, int uplo, int64_t m, int64_t n, const void* alpha,
                                  const void* A, int64_t lda, const void* B, int64_t ldb, const void* beta, void* C,
                                  int64_t ldc);
PLAINBITS_API int plainbits_chemm(int layout, int side, int uplo, int64_t m, int64_t n, const void* alpha,
                                  const void* A, int64_t lda, const void* B, int64_t ldb, const void* beta, void* C,
                                  int64_t ldc);
PLAINBITS_API int plainbits_zhemm(int layout, int side, int uplo, int64_t m, int64_t n, const void* alpha,
                                  const void* A, int64_t lda, const void* B, int64_t ldb, const void* beta, void* C,
                                  int64_t ldc);

/* syrk and herk: the uplo triangle of C (n x n) = alpha * op(A) * op(A)^T
 * + beta * C, op(A) n x k (herk: op(A) * op(A)^H, alpha and beta real,
 * each scaling both parts of an element). C(i, j): its start value, then
 * alpha * (op(A)(i, l) * op(A)(j, l)) for l ascending (herk: op(A)(i, l) *
 * conj(op(A)(j, l))); herk sets the diagonal's imaginary part to zero, as
 * the reference does. Transposes: real N, T, C (as T); csyrk, zsyrk N, T;
 * herk N, C. (plainbits_dsyrk is declared in plainbits.h.) */
PLAINBITS_API int plainbits_ssyrk(int layout, int uplo, int trans, int64_t n, int64_t k, float alpha, const float* A,
                                  int64_t lda, float beta, float* C, int64_t ldc);
PLAINBITS_API int plainbits_csyrk(int layout, int uplo, int trans, int64_t n, int64_t k, const void* alpha,
                                  const void* A, int64_t lda, const void* beta, void* C, int64_t ldc);
PLAINBITS_API int plainbits_zsyrk(int layout, int uplo, int trans, int64_t n, int64_t k, const void* alpha,
                                  const void* A, int64_t lda, const void* beta, void* C, int64_t ldc);
PLAINBITS_API int plainbits_cherk(int layout, int uplo, int trans, int64_t n, int64_t k, float alpha, const void* A,
                                  int64_t lda, float beta, void* C, int64_t ldc);
PLAINBITS_API int plainbits_zherk(int layout, int uplo, int trans, int64_t n, int64_t k, double alpha, const void* A,
                                  int64_t lda, double beta, void* C, int64_t ldc);

/* syr2k and her2k: the uplo triangle of C = alpha * op(A) * op(B)^T +
 * alpha * op(B) * op(A)^T + beta * C (her2k: alpha * op(A) * op(B)^H +
 * conj(alpha) * op(B) * op(A)^H, beta real). C(i, j): its start value, then
 * for each l ascending two terms: alpha * (op(A)(i, l) * op(B)(j, l)), then
 * alpha * (op(B)(i, l) * op(A)(j, l)) (her2k: alpha * (op(A)(i, l) *
 * conj(op(B)(j, l))), then conj(alpha) * (op(B)(i, l) * conj(op(A)(j, l))));
 * her2k sets the diagonal's imaginary part to zero. Transposes as syrk's
 * and herk's. */
PLAINBITS_API int plainbits_ssyr2k(int layout, int uplo, int trans, int64_t n, int64_t k, float alpha, const float* A,
                                   int64_t lda, const float* B, int64_t ldb, float beta, float* C, int64_t ldc);
PLAINBITS_API int plainbits_dsyr2k(int layout, int uplo, int trans, int64_t n, int64_t k, double alpha, const double* A,
                                   int64_t lda, const double* B, int64_t ldb, double beta, double* C, int64_t ldc);
PLAINBITS_API int plainbits_csyr2k(int layout, int uplo, int trans, int64_t n, int64_t k, const void* alpha,
                                   const void* A, int64_t lda, const void* B, int64_t ldb, const void* beta, void* C,
                                   int64_t ldc);
PLAINBITS_API int plainbits_zsyr2k(int layout, int uplo, int trans, int64_t n, int64_t k, const void* alpha,
                                   const void* A, int64_t lda, const void* B, int64_t ldb, const void* beta, void* C,
                                   int64_t ldc);
PLAINBITS_API int plainbits_cher2k(int layout, int uplo, int trans, int64_t n, int64_t k, const void* alpha,
                                   const void* A, int64_t lda, const void* B, int64_t ldb, float beta, void* C,
                                   int64_t ldc);
PLAINBITS_API int plainbits_zher2k(int layout, int uplo, int trans, int64_t n, int64_t k, const void* alpha,
                                   const void* A, int64_t lda, const void* B, int64_t ldb, double beta, void* C,
                                   int64_t ldc);

/* trmm: B = alpha * op(A) * B (side left, A m x m) or alpha * B * op(A)
 * (right, A n x n), in place, A triangular (uplo), its diagonal unit or
 * not (diag); the other triangle is not read. Each element of B is first
 * scaled, b' = fl(alpha * b) (alpha = 0: B is set to zero, A not read;
 * alpha = 1: b itself). B(i, j) (left): the diagonal's term fl(op(A)(i, i)
 * * b'(i, j)) (b'(i, j) itself for a unit diagonal), then fl(op(A)(i, k) *
 * b'(k, j)) for k moving away from the diagonal (ascending where op(A) is
 * upper, descending where it is lower); the right side alike along B's row,
 * with the terms b'(i, k) * op(A)(k, j). */
PLAINBITS_API int plainbits_strmm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n,
                                  float alpha, const float* A, int64_t lda, float* B, int64_t ldb);
PLAINBITS_API int plainbits_dtrmm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n,
                                  double alpha, const double* A, int64_t lda, double* B, int64_t ldb);
PLAINBITS_API int plainbits_ctrmm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n,
                                  const void* alpha, const void* A, int64_t lda, void* B, int64_t ldb);
PLAINBITS_API int plainbits_ztrmm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n,
                                  const void* alpha, const void* A, int64_t lda, void* B, int64_t ldb);

/* trsm: B = alpha * op(A)^-1 * B (side left) or alpha * B * op(A)^-1
 * (right), in place, A as trmm's. Each element starts from fl(alpha * b)
 * (b itself for alpha = 1; alpha = 0: B is set to zero, A not read), then
 * subtracts the products fl(op(A)(i, k) * x(k, j)) (right: x(i, k) *
 * op(A)(k, j)) in the order of substitution (forward: k ascending; backward:
 * descending), then is divided by the diagonal (not for a unit diagonal;
 * complex: Smith's division, as gfortran compiles the reference's). */
PLAINBITS_API int plainbits_strsm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n,
                                  float alpha, const float* A, int64_t lda, float* B, int64_t ldb);
PLAINBITS_API int plainbits_dtrsm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n,
                                  double alpha, const double* A, int64_t lda, double* B, int64_t ldb);
PLAINBITS_API int plainbits_ctrsm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n,
                                  const void* alpha, const void* A, int64_t lda, void* B, int64_t ldb);
PLAINBITS_API int plainbits_ztrsm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n,
                                  const void* alpha, const void* A, int64_t lda, void* B, int64_t ldb);

#ifdef __cplusplus
}
#endif

#endif
