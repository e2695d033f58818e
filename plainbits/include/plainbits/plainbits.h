/* plainbits: the plain loop's bits, the same on every processor, at BLAS speed.
 *
 * The contract (version 1, plainbits_contract_version()):
 *
 * 1. Every result element of a product is
 *        s = (((+0.0 + p0) + p1) + ...) + p(k-1),
 *    its products pi = fl(a(i) * b(i)) taken in ascending order of the inner
 *    index, each product rounded on its own and then added, one rounded IEEE-754
 *    double operation at a time: no fused multiply-add, no partial sums, no
 *    reordering. A sum of no products is +0.0, so products that are all -0.0
 *    give +0.0. This is the order of the plain loop
 *        s = 0.0; for (k = 0; k < K; ++k) s = a[k] * b[k] + s;
 *    and of bench's benchmark_B and benchmark_C.
 *
 * 2. alpha and beta (gemm and gemv), for an element c of the result and its
 *    sum s:
 *      - alpha = 0, or no products (k = 0; n = 0 in gemv's inner length):
 *        A and B (x) are not read; c = fl(beta * c), or +0.0 where beta = 0.
 *      - otherwise, beta = 0: c = fl(alpha * s); C (y) is not read, so a NaN
 *        in it does not propagate. Where alpha = 1 this is c = s.
 *      - otherwise: c = fl(fl(alpha * s) + fl(beta * c)).
 *
 * 3. The same bits for every layout, transpose and stride that describes the
 *    same product: row-major and column-major, A*B and (B^T * A^T)^T, any
 *    leading dimension. Negative increments follow BLAS's element order
 *    (element i of a vector of n at x[(n - 1 - i) * |inc|]).
 *
 * 4. syrk: every element of the triangle asked for is, bit for bit, gemm's
 *    element of op(A) op(A)^T; the other triangle is not touched. axpy: y[i] =
 *    fl(fl(alpha * x[i]) + y[i]), i ascending; alpha = 0 leaves y as it is.
 *    dot: the sum of item 1 over x[i] * y[i]. horner: y = coeff[p-1]; then
 *    y = fl(fl(y * x) + coeff[j]) for j = p-2 down to 0, as bench's
 *    benchmark_D evaluates it (p = 1 gives coeff[0] bit for bit; p = 0 gives
 *    +0.0).
 *
 * 5. The same bits on every processor and every path (AVX-512, AVX, SSE2,
 *    NEON) for the same inputs. Required: round to nearest, no flush-to-zero,
 *    no denormals-are-zero (the caller's floating-point environment at the
 *    call, in which every thread of the call computes; the exceptions any of
 *    them raises are raised on the caller when the call returns). Not
 *    promised: the payload of a NaN, since x86 and Arm make different
 *    default NaNs; where the plain loop gives a NaN, so does plainbits.
 *
 * Every call returns PLAINBITS_OK (0) or a named error code, and writes
 * nothing when it refuses its arguments. A call whose scratch cannot be
 * allocated computes the same bits without it (more slowly) rather than
 * fail. The library never aborts and never prints. Dimensions, leading
 * dimensions and increments are 64-bit signed integers; the layouts and
 * transposes take CBLAS's values. */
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

#define PLAINBITS_CONTRACT_VERSION 1

/* CBLAS's values, so that a CBLAS caller passes its own. */
enum plainbits_layout { PLAINBITS_ROW_MAJOR = 101, PLAINBITS_COL_MAJOR = 102 };
enum plainbits_transpose { PLAINBITS_NO_TRANS = 111, PLAINBITS_TRANS = 112, PLAINBITS_CONJ_TRANS = 113 };
enum plainbits_uplo { PLAINBITS_UPPER = 121, PLAINBITS_LOWER = 122 };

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
  PLAINBITS_ERR_UPLO = 9                /* not 121 or 122 */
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

/* C = alpha * op(A) * op(B) + beta * C, C m x n, op(A) m x k, op(B) k x n. */
PLAINBITS_API int plainbits_dgemm(int layout, int transa, int transb, int64_t m, int64_t n, int64_t k, double alpha,
                                  const double* A, int64_t lda, const double* B, int64_t ldb, double beta, double* C,
                                  int64_t ldc);

/* y = alpha * op(A) * x + beta * y, A m x n: y has m elements and x n without
 * a transpose, the other way round with one. incx, incy not 0. */
PLAINBITS_API int plainbits_dgemv(int layout, int trans, int64_t m, int64_t n, double alpha, const double* A,
                                  int64_t lda, const double* x, int64_t incx, double beta, double* y, int64_t incy);

/* The triangle `uplo` of C = alpha * op(A) * op(A)^T + beta * C, C n x n,
 * op(A) n x k; the other triangle is not read or written. */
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

#endif
