/* A program linked with plainbits' libblas.so.3 as its BLAS (-lblas): its
 * cblas_dgemm, dgemm_, cblas_dgemv and cblas_ddot give plainbits' own bits.
 * Prints "N passed, N failed". */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <plainbits/plainbits.h>

#include "blas_declarations.h"

/* Fills A and B with repeatable generated values, runs each product through plainbits' own call
   and then through the BLAS name, and compares the two. D, z and expected hold the plainbits
   results; C, y and got hold the BLAS ones. D serves both matrix checks, so it must be filled
   first and left alone. */
enum { M = 37, N = 29, K = 301 };
static double A[M * K], B[K * N], C[M * N], D[M * N], y[M], z[M];

/* Compares bytes, so +0.0 and -0.0 count as different, which == would miss. */
static int same(const double* a, const double* b, int n) { return memcmp(a, b, sizeof(double) * (size_t)n) == 0; }

int main(void) {
  unsigned state = 2026;
  for (int i = 0; i < M * K; ++i) A[i] = ldexp(1.0 + (state = state * 1103515245u + 12345u) / 4294967296.0, (int)(state % 61) - 30) * (state & 1 ? -1 : 1);
  for (int i = 0; i < K * N; ++i) B[i] = ldexp(1.0 + (state = state * 1103515245u + 12345u) / 4294967296.0, (int)(state % 61) - 30);
  int passed = 0, failed = 0;
  plainbits_dgemm(PLAINBITS_ROW_MAJOR, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, M, N, K, 1.0, A, K, B, N, 0.0, D, N);
  cblas_dgemm(101, 111, 111, M, N, K, 1.0, A, K, B, N, 0.0, C, N);
  same(C, D, M * N) ? ++passed : (++failed, puts("cblas_dgemm: other bits"));
  /* column-major: C^T = B^T A^T, the same elements */
  const int m = N, n = M, k = K;
  const double one = 1.0, zero = 0.0;
  /* Row-major B (301 x 29) read by columns is B^T (29 x 301), hence leading dimension m = 29. */
  dgemm_("N", "N", &m, &n, &k, &one, B, &m, A, &k, &zero, C, &m);
  same(C, D, M * N) ? ++passed : (++failed, puts("dgemm_: other bits"));
  plainbits_dgemv(PLAINBITS_ROW_MAJOR, PLAINBITS_NO_TRANS, M, K, 1.0, A, K, B, 1, 0.0, z, 1);
  cblas_dgemv(101, 111, M, K, 1.0, A, K, B, 1, 0.0, y, 1);
  same(y, z, M) ? ++passed : (++failed, puts("cblas_dgemv: other bits"));
  double expected = 0.0;
  plainbits_ddot(K, A, 1, B, 1, &expected);
  const double got = cblas_ddot(K, A, 1, B, 1);
  same(&got, &expected, 1) ? ++passed : (++failed, puts("cblas_ddot: other bits"));
  printf("%d passed, %d failed\n", passed, failed);
  /* Exits with 1 after any mismatch, else 0. */
  return failed != 0;
}
