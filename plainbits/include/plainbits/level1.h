/* plainbits: the Level 1 routines of the whole BLAS, in s, d, c and z.
 * Included by plainbits/plainbits.h, whose contract they keep.
 *
 * Vectors: n elements `inc` apart, element i of n at x[(n - 1 - i) * |inc|]
 * for a negative increment, as in BLAS. An increment of 0 repeats one
 * element, as in BLAS, for every routine but those BLAS leaves quiet there:
 * scal, asum and i?amax do nothing (or give 0, or -1) for an increment of 0
 * or below, as the reference does. A routine that writes reads and writes
 * its elements in BLAS's order, i ascending, one element after the other:
 * where x and y overlap, the result is that loop's. Complex scalars and
 * arrays are pairs (real, imaginary) of floats or doubles, passed as
 * const void * (plainbits_complex_float, plainbits_complex_double); a
 * function's value is written through its last argument.
 *
 * Every call returns PLAINBITS_OK, or refuses, writing nothing: a negative
 * n (PLAINBITS_ERR_DIMENSION), an extent beyond 64 bits
 * (PLAINBITS_ERR_OVERFLOW), a null vector with elements, a null result or
 * scalar (PLAINBITS_ERR_NULL_POINTER). n = 0 writes nothing but the result
 * (its chain's start: 0, or sb for sdsdot; -1 for i?amax). */
#ifndef PLAINBITS_LEVEL1_H
#define PLAINBITS_LEVEL1_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* y[i] = x[i], i ascending. */
PLAINBITS_API int plainbits_scopy(int64_t n, const float* x, int64_t incx, float* y, int64_t incy);
PLAINBITS_API int plainbits_dcopy(int64_t n, const double* x, int64_t incx, double* y, int64_t incy);
PLAINBITS_API int plainbits_ccopy(int64_t n, const void* x, int64_t incx, void* y, int64_t incy);
PLAINBITS_API int plainbits_zcopy(int64_t n, const void* x, int64_t incx, void* y, int64_t incy);

/* x[i] and y[i] exchanged, i ascending. */
PLAINBITS_API int plainbits_sswap(int64_t n, float* x, int64_t incx, float* y, int64_t incy);
PLAINBITS_API int plainbits_dswap(int64_t n, double* x, int64_t incx, double* y, int64_t incy);
PLAINBITS_API int plainbits_cswap(int64_t n, void* x, int64_t incx, void* y, int64_t incy);
PLAINBITS_API int plainbits_zswap(int64_t n, void* x, int64_t incx, void* y, int64_t incy);

/* x[i] = fl(alpha * x[i]): a complex product for cscal and zscal, each
 * part scaled, (fl(alpha * re), fl(alpha * im)), for csscal and zdscal.
 * alpha = 0 multiplies too (a NaN or an infinity in x gives a NaN, -x gives
 * -0.0), as the reference does; alpha = 1 ((1, 0) for cscal and zscal)
 * leaves x. Nothing for incx <= 0, as in BLAS. */
PLAINBITS_API int plainbits_sscal(int64_t n, float alpha, float* x, int64_t incx);
PLAINBITS_API int plainbits_dscal(int64_t n, double alpha, double* x, int64_t incx);
PLAINBITS_API int plainbits_cscal(int64_t n, const void* alpha, void* x, int64_t incx);
PLAINBITS_API int plainbits_zscal(int64_t n, const void* alpha, void* x, int64_t incx);
PLAINBITS_API int plainbits_csscal(int64_t n, float alpha, void* x, int64_t incx);
PLAINBITS_API int plainbits_zdscal(int64_t n, double alpha, void* x, int64_t incx);

/* y[i] = fl(y[i] + fl(alpha * x[i])), i ascending; alpha = 0 ((0, 0))
 * reads neither and leaves y. alpha is a factor of the product: (1, 0)
 * times x is the complex product, as in the reference. (plainbits_daxpy,
 * in plainbits.h, is the double one.) */
PLAINBITS_API int plainbits_saxpy(int64_t n, float alpha, const float* x, int64_t incx, float* y, int64_t incy);
PLAINBITS_API int plainbits_caxpy(int64_t n, const void* alpha, const void* x, int64_t incx, void* y, int64_t incy);
PLAINBITS_API int plainbits_zaxpy(int64_t n, const void* alpha, const void* x, int64_t incx, void* y, int64_t incy);

/* *result = the chain +0.0, then fl(x[i] * y[i]) added, i ascending: x
 * conjugated for cdotc and zdotc; each part of a complex sum its own chain.
 * (plainbits_ddot, in plainbits.h, is the double one.) */
PLAINBITS_API int plainbits_sdot(int64_t n, const float* x, int64_t incx, const float* y, int64_t incy,
                                 float* result);
PLAINBITS_API int plainbits_cdotu(int64_t n, const void* x, int64_t incx, const void* y, int64_t incy, void* result);
PLAINBITS_API int plainbits_cdotc(int64_t n, const void* x, int64_t incx, const void* y, int64_t incy, void* result);
PLAINBITS_API int plainbits_zdotu(int64_t n, const void* x, int64_t incx, const void* y, int64_t incy, void* result);
PLAINBITS_API int plainbits_zdotc(int64_t n, const void* x, int64_t incx, const void* y, int64_t incy, void* result);

/* Float vectors summed in double: the chain starts from (double)sb for
 * sdsdot and +0.0 for dsdot, then adds the exact double products
 * (double)x[i] * (double)y[i], i ascending; sdsdot's *result is the sum
 * rounded to float once. */
PLAINBITS_API int plainbits_sdsdot(int64_t n, float sb, const float* x, int64_t incx, const float* y, int64_t incy,
                                   float* result);
PLAINBITS_API int plainbits_dsdot(int64_t n, const float* x, int64_t incx, const float* y, int64_t incy,
                                  double* result);

/* *result = the Euclidean norm as the reference BLAS 3.11 computes it
 * (Anderson's safe scaling with Blue's constants: three sums of squares,
 * the parts that are large, small and neither, combined at the end), bit
 * for bit. Every increment, as the reference 3.11: 0 counts x[0] n times. */
PLAINBITS_API int plainbits_snrm2(int64_t n, const float* x, int64_t incx, float* result);
PLAINBITS_API int plainbits_dnrm2(int64_t n, const double* x, int64_t incx, double* result);
PLAINBITS_API int plainbits_scnrm2(int64_t n, const void* x, int64_t incx, float* result);
PLAINBITS_API int plainbits_dznrm2(int64_t n, const void* x, int64_t incx, double* result);

/* *result = the chain +0.0, then |x[i]| added, i ascending; for complex
 * elements |re| and then |im| one at a time (scasum), or |re| + |im| as one
 * term (dzasum), as the reference does. 0 for incx <= 0, as in BLAS. */
PLAINBITS_API int plainbits_sasum(int64_t n, const float* x, int64_t incx, float* result);
PLAINBITS_API int plainbits_dasum(int64_t n, const double* x, int64_t incx, double* result);
PLAINBITS_API int plainbits_scasum(int64_t n, const void* x, int64_t incx, float* result);
PLAINBITS_API int plainbits_dzasum(int64_t n, const void* x, int64_t incx, double* result);

/* *result = the index, from 0, of the first element of largest |x[i]|
 * (|re| + |im| for complex elements), as the reference's i?amax: an element
 * is taken only where it compares greater than the largest before it, so a
 * NaN after the first element is never taken, and one first is kept. -1
 * where there are no elements: n = 0, or incx <= 0 (BLAS's 0). */
PLAINBITS_API int plainbits_isamax(int64_t n, const float* x, int64_t incx, int64_t* result);
PLAINBITS_API int plainbits_idamax(int64_t n, const double* x, int64_t incx, int64_t* result);
PLAINBITS_API int plainbits_icamax(int64_t n, const void* x, int64_t incx, int64_t* result);
PLAINBITS_API int plainbits_izamax(int64_t n, const void* x, int64_t incx, int64_t* result);

/* *result = |re| + |im| of the complex *z. */
PLAINBITS_API int plainbits_scabs1(const void* z, float* result);
PLAINBITS_API int plainbits_dcabs1(const void* z, double* result);

/* The plane rotation of the pairs (x[i], y[i]), i ascending: x[i] =
 * fl(fl(c * x[i]) + fl(s * y[i])), y[i] = fl(fl(c * y[i]) - fl(s * x[i]))
 * (the old x[i]). For csrot and zdrot, c and s are the complex (c, 0) and
 * (s, 0) and each product a complex product, as the reference computes
 * them. */
PLAINBITS_API int plainbits_srot(int64_t n, float* x, int64_t incx, float* y, int64_t incy, float c, float s);
PLAINBITS_API int plainbits_drot(int64_t n, double* x, int64_t incx, double* y, int64_t incy, double c, double s);
PLAINBITS_API int plainbits_csrot(int64_t n, void* x, int64_t incx, void* y, int64_t incy, float c, float s);
PLAINBITS_API int plainbits_zdrot(int64_t n, void* x, int64_t incx, void* y, int64_t incy, double c, double s);

/* The Givens rotation of (a, b), as the reference BLAS 3.11's rotg (the
 * safe-scaling one of 3.10) computes it, bit for bit: c and s such that
 * (c, s; -conj(s), c) (a, b) = (r, 0); *a becomes r and, for the real
 * ones, *b the reconstruction value z. The complex ones read b and leave
 * it. No pointer null. */
PLAINBITS_API int plainbits_srotg(float* a, float* b, float* c, float* s);
PLAINBITS_API int plainbits_drotg(double* a, double* b, double* c, double* s);
PLAINBITS_API int plainbits_crotg(void* a, const void* b, float* c, void* s);
PLAINBITS_API int plainbits_zrotg(void* a, const void* b, double* c, void* s);

/* The modified rotation H of param = (flag, h11, h21, h12, h22) applied to
 * the pairs (w, z) = (x[i], y[i]), i ascending, as the reference's rotm:
 * flag -1: (w*h11 + z*h12, w*h21 + z*h22); flag 0: (w + z*h12, w*h21 + z);
 * flag -2: nothing; any other flag (1): (w*h11 + z, -w + h22*z). param
 * not null. */
PLAINBITS_API int plainbits_srotm(int64_t n, float* x, int64_t incx, float* y, int64_t incy, const float* param);
PLAINBITS_API int plainbits_drotm(int64_t n, double* x, int64_t incx, double* y, int64_t incy, const double* param);

/* The modified Givens rotation of (sqrt(d1) x1, sqrt(d2) y1), as the
 * reference's rotmg computes it, bit for bit: param = (flag, h11, h21,
 * h12, h22), of which only the elements the flag does not imply are
 * written; d1, d2 and x1 updated (left for flag -2). Refused
 * (PLAINBITS_ERR_OVERFLOW, nothing written) where the reference's
 * rescaling of d1 or d2 never ends (d1 negative or +Inf, or d2 infinite,
 * after the rotation): the reference loops for ever there. No pointer null. */
PLAINBITS_API int plainbits_srotmg(float* d1, float* d2, float* x1, float y1, float* param);
PLAINBITS_API int plainbits_drotmg(double* d1, double* d2, double* x1, double y1, double* param);

#ifdef __cplusplus
}
#endif

#endif
