/* plainbits: the plain loop's bits, the same on every processor, at BLAS speed.
 *
 * The contract (version 2, plainbits_contract_version()). It is version 1's
 * for calls with alpha = 1 and beta = 0; routine by routine below, and in
 * level1.h, level2.h and level3.h.
 *
 * 1. Every output element is a chain: it starts from its start value and
 *    adds its terms one at a time, in a fixed order, each one rounded
 *    IEEE-754 operation: no fused multiply-add, no partial sums, no
 *    reordering.
 *      - Start value: +0.0 where beta = 0 (the element is not read, so a NaN
 *        there does not propagate); the element itself where beta = 1;
 *        fl(beta * c) otherwise. The in-place routines (trmv, trsv, trmm,
 *        trsm and their band and packed forms) start from the element they
 *        overwrite, scaled first by alpha where they have one: fl(alpha * b).
 *      - Term: fl(a * b) where alpha = 1; -fl(a * b) where alpha = -1;
 *        fl(alpha * fl(a * b)) otherwise, but for the rank updates (ger,
 *        syr, syr2, her, her2 and their packed forms), which scale the
 *        column's factor first, as the reference does: fl(a * fl(alpha *
 *        b)), b the factor y(j) or x(j) (LAPACK's unblocked factorizations
 *        pass alpha = -1/d and rely on that order to keep their range).
 *        alpha = 0 reads neither operand, and leaves the start value.
 *      - Order: the inner index ascending for products; for triangular
 *        solves the order of substitution (forward: ascending; backward:
 *        descending).
 *    Every term is added, whatever its factors: where the reference BLAS
 *    skips a term whose multiplier is zero (its no-transpose forms test
 *    B(l, j) or x(j) against zero), plainbits adds it, so an Inf or a NaN in
 *    A beside a zero multiplier gives a NaN, and a sum that held -0.0 and
 *    adds +0.0 gives +0.0. With finite operands and no signed zeros the two
 *    agree.
 *    So a product split along its inner index and carried on with beta = 1
 *    has the bits of the whole: gemm(A1, B1, beta) and then gemm(A2, B2, 1)
 *    give gemm([A1 A2], [B1; B2], beta), bit for bit.
 *
 * 2. Complex elements: a * b = (fl(fl(ar * br) - fl(ai * bi)), fl(fl(ar * bi)
 *    + fl(ai * br))); conjugation is exact; a chain adds its real and its
 *    imaginary parts, each in its order. A real scalar (herk's alpha and
 *    beta, zdscal's, her's alpha) scales each part: (fl(s * ar), fl(s * ai));
 *    csrot's and zdrot's c and s multiply as the complex (c, 0) and (s, 0),
 *    as the reference's compiled loop does (level1.h).
 *    A complex quotient is Smith's, as gfortran compiles one: with |br| >=
 *    |bi|, r = bi / br, d = fl(bi * r) + br, a / b = ((fl(ai * r) + ar) / d,
 *    (ai - fl(ar * r)) / d), and the parts' roles exchanged otherwise.
 *
 * 3. The same bits for every form that describes the same computation:
 *    row-major and column-major, transposes, side, uplo, leading dimension,
 *    increment and its sign (element i of a vector of n at x[(n - 1 - i) *
 *    |inc|] for a negative increment, as in BLAS); every processor and path
 *    (AVX-512, AVX, SSE2, NEON); any thread count.
 *
 * 4. The routines that are not chains of products (nrm2, asum, i?amax,
 *    rotg, rotmg, cabs1) give the reference BLAS's own algorithm bit for bit,
 *    Debian 12's 3.11: nrm2's scaled sums, iamax's first index and its NaN
 *    rule.
 *
 * 5. Required: round to nearest, no flush-to-zero, no denormals-are-zero
 *    (the caller's floating-point environment at the call, in which every
 *    thread of the call computes; the exceptions any of them raises are
 *    raised on the caller when the call returns). Not promised: the payload
 *    of a NaN, since x86 and Arm make different default NaNs; where the
 *    plain loop gives a NaN, so does plainbits.
 *
 * With this contract the forms whose reference loop runs in the contract's
 * order give Debian's reference libblas3 bits exactly, for alpha = +-1 or a
 * power of two: column-major gemm NN and NT, gemv N, ger, syrk N, trsv
 * (every form), trsm on the left except lower transposed, and Level 1.
 *
 * Every call returns PLAINBITS_OK (0) or a named error code, and writes
 * nothing when it refuses its arguments. A call whose scratch cannot be
 * allocated computes the same bits without it (more slowly) rather than
 * fail. The library never aborts and never prints. Dimensions, leading
 * dimensions and increments are 64-bit signed integers; the layouts,
 * transposes, uplos, diagonals and sides take CBLAS's values, and complex
 * scalars and arrays are pairs (real, imaginary) of floats or doubles, as
 * CBLAS passes them (const void *). */
#ifndef PLAINBITS_PLAINBITS_H
#define PLAINBITS_PLAINBITS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(PLAINBITS_BUILDING)
#define PLAINBITS_API __attribute__((visibility("default")))
#else
#define PLAINBITS_API
#endif

#define PLAINBITS_CONTRACT_VERSION 2

/* CBLAS's values, so that a CBLAS caller passes its own. */
enum plainbits_layout { PLAINBITS_ROW_MAJOR = 101, PLAINBITS_COL_MAJOR = 102 };
enum plainbits_transpose { PLAINBITS_NO_TRANS = 111, PLAINBITS_TRANS = 112, PLAINBITS_CONJ_TRANS = 113 };
enum plainbits_uplo { PLAINBITS_UPPER = 121, PLAINBITS_LOWER = 122 };
enum plainbits_diag { PLAINBITS_NON_UNIT = 131, PLAINBITS_UNIT = 132 };
enum plainbits_side { PLAINBITS_LEFT = 141, PLAINBITS_RIGHT = 142 };

/* A complex element: its real part, then its imaginary part (the layout of
 * C's float _Complex and double _Complex, C++'s std::complex and Fortran's
 * COMPLEX). */
typedef struct plainbits_complex_float {
  float re, im;
} plainbits_complex_float;
typedef struct plainbits_complex_double {
  double re, im;
} plainbits_complex_double;

/* What a call returns. */
enum plainbits_status {
  PLAINBITS_OK = 0,
  PLAINBITS_ERR_LAYOUT = 1,             /* not 101 or 102 */
  PLAINBITS_ERR_TRANSPOSE = 2,          /* not 111, 112 or 113 */
  PLAINBITS_ERR_DIMENSION = 3,          /* a negative size */
  PLAINBITS_ERR_LEADING_DIMENSION = 4,  /* below the width of its matrix's rows (at least 1) */
  PLAINBITS_ERR_INCREMENT = 5,          /* 0 where it would write or BLAS refuses one */
  PLAINBITS_ERR_NULL_POINTER = 6,       /* null with a non-zero size */
  PLAINBITS_ERR_OVERFLOW = 7,           /* an extent that overflows 64 bits */
  PLAINBITS_ERR_NO_MEMORY = 8,          /* kept for callers that test it: no call returns it now */
  PLAINBITS_ERR_UPLO = 9,               /* not 121 or 122 */
  PLAINBITS_ERR_DIAG = 10,              /* not 131 or 132 */
  PLAINBITS_ERR_SIDE = 11               /* not 141 or 142 */
};

/* The contract's version, PLAINBITS_CONTRACT_VERSION of the library that runs. */
PLAINBITS_API int plainbits_contract_version(void);

/* The library's version, "MAJOR.MINOR.PATCH". */
PLAINBITS_API const char* plainbits_version(void);

/* The path that runs: "avx512f", "avx", "sse2", "neon" or "generic". The
 * widest this processor executes, chosen once, at the first call; the
 * environment variable PLAINBITS_PATH=NAME forces a narrower one that runs
 * here (a name that does not is ignored). The bits do not depend on it. */
PLAINBITS_API const char* plainbits_path_name(void);

/* Every path built in that this processor executes, widest first, comma-separated. */
PLAINBITS_API const char* plainbits_runnable_paths(void);

/* The threads a call may use: gemm, gemv, syrk and horner split their
 * output (blocks of C, elements of y, points) over them, never a sum, so the
 * bits are the same for any count; dot and axpy run on the calling thread
 * (a dot is one chain of additions). Negative counts are refused; 0
 * restores the default, read once from the environment:
 *   1. PLAINBITS_THREADS=N;
 *   2. else OMP_NUM_THREADS=N (its first count where it lists several), as
 *      BLIS and OpenBLAS read it;
 *   3. else the CPUs of the process's affinity mask (its main thread's,
 *      whichever thread asks first).
 * A value that is not a whole number from 1 up ("", "abc", "-1", "4x",
 * "1e3", "0") is ignored, and the next source gives the count; one beyond
 * INT64_MAX counts as INT64_MAX.
 * plainbits_threads() reports the count asked for, set or from the
 * environment. A call uses at most the process's CPUs, however many are
 * asked for: its threads are one pool, made by the first call that splits,
 * that run on all of the process's CPUs whichever thread made them. A call
 * that finds the pool busy with another call runs on its own thread. The
 * calling thread is not cancelled (pthread_cancel) while the pool runs its
 * call's parts: a pending cancellation takes effect after the call. */
PLAINBITS_API int plainbits_set_threads(int64_t threads);
PLAINBITS_API int64_t plainbits_threads(void);

/* A status in words, for a message; "unknown status" for any other value. */
PLAINBITS_API const char* plainbits_status_text(int status);

/* C = alpha * op(A) * op(B) + beta * C, C m x n, op(A) m x k, op(B) k x n:
 * c(i, j) starts from its start value and adds alpha's terms of
 * op(A)(i, l) * op(B)(l, j), l ascending. */
PLAINBITS_API int plainbits_dgemm(int layout, int transa, int transb, int64_t m, int64_t n, int64_t k, double alpha,
                                  const double* A, int64_t lda, const double* B, int64_t ldb, double beta, double* C,
                                  int64_t ldc);

/* y = alpha * op(A) * x + beta * y, A m x n: y has m elements and x n without
 * a transpose, the other way round with one. incx, incy not 0. y(i) starts
 * from its start value and adds alpha's terms of op(A)(i, j) * x(j), j
 * ascending. */
PLAINBITS_API int plainbits_dgemv(int layout, int trans, int64_t m, int64_t n, double alpha, const double* A,
                                  int64_t lda, const double* x, int64_t incx, double beta, double* y, int64_t incy);

/* The triangle `uplo` of C = alpha * op(A) * op(A)^T + beta * C, C n x n,
 * op(A) n x k; the other triangle is not read or written. Each element of
 * the triangle is gemm's of op(A) and op(A)^T, bit for bit. */
PLAINBITS_API int plainbits_dsyrk(int layout, int uplo, int trans, int64_t n, int64_t k, double alpha,
                                  const double* A, int64_t lda, double beta, double* C, int64_t ldc);

/* y = alpha * x + y, element by element, i ascending. An increment of 0
 * repeats one element, as in BLAS. */
PLAINBITS_API int plainbits_daxpy(int64_t n, double alpha, const double* x, int64_t incx, double* y, int64_t incy);

/* *result = the sum of x[i] * y[i], i ascending (0 for n = 0). An increment
 * of 0 repeats one element, as in BLAS. */
PLAINBITS_API int plainbits_ddot(int64_t n, const double* x, int64_t incx, const double* y, int64_t incy,
                                 double* result);

/* y[i] = the polynomial of the p coefficients, lowest power first, at x[i],
 * for n points. incy not 0; incx 0 repeats one point. */
PLAINBITS_API int plainbits_dhorner(int64_t p, const double* coeff, int64_t n, const double* x, int64_t incx,
                                    double* y, int64_t incy);

#ifdef __cplusplus
}
#endif

#include "plainbits/level1.h"
#include "plainbits/level2.h"
#include "plainbits/level3.h"

#endif
