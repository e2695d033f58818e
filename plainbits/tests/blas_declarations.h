/* The BLAS names the test programs call, as the reference declares them:
 * CBLAS's (layouts, transposes and uplo as ints) and Fortran's (arguments
 * by reference, column-major). */
#ifndef PLAINBITS_TESTS_BLAS_DECLARATIONS_H
#define PLAINBITS_TESTS_BLAS_DECLARATIONS_H

double cblas_ddot(int, const double*, int, const double*, int);
void cblas_dgemm(int, int, int, int, int, int, double, const double*, int, const double*, int, double, double*, int);
void cblas_dgemv(int, int, int, int, double, const double*, int, const double*, int, double, double*, int);
void cblas_dsyrk(int, int, int, int, int, double, const double*, int, double, double*, int);
void dgemm_(const char*, const char*, const int*, const int*, const int*, const double*, const double*, const int*,
            const double*, const int*, const double*, double*, const int*);
void dgemv_(const char*, const int*, const int*, const double*, const double*, const int*, const double*, const int*,
            const double*, double*, const int*);
void dsyrk_(const char*, const char*, const int*, const int*, const double*, const double*, const int*, const double*,
            double*, const int*);

#endif
