/* The BLAS names (plainbits as libblas.so.3) with no memory for scratch:
 * this program's aligned_alloc, which the libraries bind, fails while
 * `failing` is set. Each name still computes its result, plainbits' own
 * bits, for BLAS has no status to refuse with. Prints "N passed, N failed". */
#define _GNU_SOURCE
#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <plainbits/plainbits.h>

#include "blas_declarations.h"

static int failing = 0, refused = 0;

void* aligned_alloc(size_t alignment, size_t size) {
  if (failing) {
    ++refused;
    errno = ENOMEM;
    return NULL;
  }
  void* data = NULL;
  return posix_memalign(&data, alignment, size) == 0 ? data : NULL;
}

enum { M = 300, N = 200, K = 150 };
static double A[M * K], B[K * N], C[M * M], D[M * M], x[2 * K], y[M], z[M];

static int same(const double* a, const double* b, int n) { return memcmp(a, b, sizeof(double) * (size_t)n) == 0; }
static void fill(double* v, int n, unsigned* state) {
  for (int i = 0; i < n; ++i) {
    *state = *state * 1103515245u + 12345u;
    v[i] = ldexp(1.0 + *state / 4294967296.0, (int)(*state % 61) - 30) * (*state & 1 ? -1 : 1);
  }
}

int main(void) {
  unsigned state = 48;
  fill(A, M * K, &state);
  fill(B, K * N, &state);
  fill(x, 2 * K, &state);
  int passed = 0, failed = 0;
#define CHECK(what, got, expected, n) \
  (same(got, expected, n) ? ++passed : (++failed, printf("%s: other bits without scratch\n", what)))

  plainbits_dgemm(PLAINBITS_ROW_MAJOR, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, M, N, K, 1.0, A, K, B, N, 0.0, D, N);
  memset(C, 0, sizeof C);
  failing = 1;
  cblas_dgemm(101, 111, 111, M, N, K, 1.0, A, K, B, N, 0.0, C, N);
  failing = 0;
  CHECK("cblas_dgemm", C, D, M * N);

  /* column-major: C^T = B^T A^T, the same elements */
  const int m = N, n = M, k = K;
  const double one = 1.0, zero = 0.0;
  memset(C, 0, sizeof C);
  failing = 1;
  dgemm_("N", "N", &m, &n, &k, &one, B, &m, A, &k, &zero, C, &m);
  failing = 0;
  CHECK("dgemm_", C, D, M * N);

  for (int i = 0; i < M * N; ++i) C[i] = D[i] = (double)i;
  plainbits_dgemm(PLAINBITS_ROW_MAJOR, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, M, N, K, -0.5, A, K, B, N, 0.25, D, N);
  failing = 1;
  cblas_dgemm(101, 111, 111, M, N, K, -0.5, A, K, B, N, 0.25, C, N);
  failing = 0;
  CHECK("cblas_dgemm with alpha and beta", C, D, M * N);

  for (int i = 0; i < M; ++i) y[i] = z[i] = (double)i;
  plainbits_dgemv(PLAINBITS_ROW_MAJOR, PLAINBITS_NO_TRANS, M, K, 2.0, A, K, x, 2, -1.0, z, 1);
  failing = 1;
  cblas_dgemv(101, 111, M, K, 2.0, A, K, x, 2, -1.0, y, 1);
  failing = 0;
  CHECK("cblas_dgemv, strided x", y, z, M);

  for (int i = 0; i < M * M; ++i) C[i] = D[i] = (double)i;
  plainbits_dsyrk(PLAINBITS_ROW_MAJOR, PLAINBITS_LOWER, PLAINBITS_NO_TRANS, M, 8, 1.0, A, 8, 0.0, D, M);
  failing = 1;
  cblas_dsyrk(101, 122, 111, M, 8, 1.0, A, 8, 0.0, C, M);
  failing = 0;
  CHECK("cblas_dsyrk", C, D, M * M);

  /* the libraries' scratch came here, and was refused */
  refused > 0 ? ++passed : (++failed, puts("no allocation reached this program's aligned_alloc"));
  printf("%d passed, %d failed\n", passed, failed);
  return failed != 0;
}
