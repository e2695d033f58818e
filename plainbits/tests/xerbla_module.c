/* A module of the program's own, loaded with RTLD_LOCAL as Python loads
 * numpy's: it defines xerbla_ (handing the error to the program's
 * record_fortran()) and makes the BLAS calls, as numpy's does. Each call is
 * made from here: built with -fno-optimize-sibling-calls, none is a jump
 * from which the BLAS would return to the program. */
#include <stddef.h>

#include "blas_declarations.h"

void record_fortran(const char* name, int position, size_t length);
void xerbla_(const char* name, const int* info, size_t length) { record_fortran(name, *info, length); }

void module_cblas_dgemm(int layout, int ta, int tb, int m, int n, int k, double alpha, const double* A, int lda,
                        const double* B, int ldb, double beta, double* C, int ldc) {
  cblas_dgemm(layout, ta, tb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}
void module_cblas_dgemv(int layout, int trans, int m, int n, double alpha, const double* A, int lda, const double* x,
                        int incx, double beta, double* y, int incy) {
  cblas_dgemv(layout, trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
}
void module_cblas_dsyrk(int layout, int uplo, int trans, int n, int k, double alpha, const double* A, int lda,
                        double beta, double* C, int ldc) {
  cblas_dsyrk(layout, uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
}
void module_dgemm_(const char* ta, const char* tb, const int* m, const int* n, const int* k, const double* alpha,
                   const double* A, const int* lda, const double* B, const int* ldb, const double* beta, double* C,
                   const int* ldc) {
  dgemm_(ta, tb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}
void module_dgemv_(const char* trans, const int* m, const int* n, const double* alpha, const double* A,
                   const int* lda, const double* x, const int* incx, const double* beta, double* y, const int* incy) {
  dgemv_(trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
}
void module_dsyrk_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha,
                   const double* A, const int* lda, const double* beta, double* C, const int* ldc) {
  dsyrk_(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
}
