/* The reference LAPACK's blocked factorizations against its unblocked ones,
   over the BLAS that liblapack.so.3 loads (plainbits' libblas.so.3 where
   this runs under as_libblas.sh with the reference LAPACK's folder).

   dgetrf (blocks of 64 columns, each panel by the recursive dgetrf2, the
   rest by dlaswp, dtrsm and dgemm with alpha -1 and beta 1) against dgetf2
   (a column at a time: idamax, dswap, dscal by the reciprocal of the pivot,
   dger with alpha -1), and zgetrf against zgetf2: every element of both is
   one chain, its start value less fl(l(i,j)*u(j,k)) for j ascending (the
   L part then times fl(1/u(k,k))), where every gemm and trsm element is one
   chain in ascending k carried on from C: a product split along k and
   carried on with beta = 1 gives the whole's bits. So the factors and the
   pivots must be the same bits; a difference fails (status 1), but for
   zgetf2 from LAPACK 3.12, which divides through zrscl. So must
   dpotrf's (blocks of 64, the diagonal blocks by the recursive dpotrf2)
   and dpotrf2's: each element the same chain of syrk and gemm terms from
   A's element, the off-diagonal ones then divided by the diagonal in trsm.

   Reported, never a failure: dpotrf against dpotf2, which subtracts the whole ddot from a diagonal element at once (a partial
   sum) and scales a row by the reciprocal of the diagonal (dscal) where
   dpotrf's trsm divides; and dgeqrf against dgeqr2, where the blocked one
   applies a panel's reflectors together (dlarft's T, dlarfb's products)
   and the unblocked one each in turn (dlarf: dgemv and dger with -tau): the
   same reflectors, other operations, other roundings.

     lapack_blocked_test [--report-only]   (--report-only: status 0 whatever agrees) */
#include <dlfcn.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef void lu_function(const int *m, const int *n, void *a, const int *lda, int *ipiv, int *info);
typedef void cholesky_function(const char *uplo, const int *n, double *a, const int *lda, int *info, size_t);
typedef void qr_blocked_function(const int *m, const int *n, double *a, const int *lda, double *tau, double *work,
                                 const int *lwork, int *info);
typedef void qr_unblocked_function(const int *m, const int *n, double *a, const int *lda, double *tau, double *work,
                                   int *info);

static void *lapack;
static void *routine(const char *name) {
  void *address = dlsym(lapack, name);
  if (!address) {
    fprintf(stderr, "no %s in liblapack.so.3: %s\n", name, dlerror());
    exit(2);
  }
  return address;
}

/* A value of [1, 2) times 2^e, e in -20 .. 20, either sign: any other order
   of a sum rounds otherwise. */
static uint64_t state = 20270104;
static double mixed(void) {
  state = state * 6364136223846793005u + 1442695040888963407u;
  double fraction = 1.0 + (double)(state >> 11) * 0x1p-53;
  state = state * 6364136223846793005u + 1442695040888963407u;
  int exponent = (int)((state >> 33) % 41) - 20;
  return ((state >> 60) & 1 ? -1.0 : 1.0) * ldexp(fraction, exponent);
}

static double *matrix(size_t elements) {
  double *a = malloc(elements * sizeof *a);
  if (!a) exit(2);
  for (size_t i = 0; i < elements; ++i) a[i] = mixed();
  return a;
}

static double *copy(const double *a, size_t elements) {
  double *b = malloc(elements * sizeof *b);
  if (!b) exit(2);
  memcpy(b, a, elements * sizeof *b);
  return b;
}

static int failures;
static int report_only;

/* How many of m by n elements (of `parts` doubles each, leading dimension
   lda) differ in their bits, and the largest relative difference. */
static long differing(const double *a, const double *b, int m, int n, int lda, int parts, double *largest) {
  long count = 0;
  *largest = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m * parts; ++i) {
      size_t at = (size_t)j * lda * parts + i;
      if (memcmp(&a[at], &b[at], sizeof a[at]) != 0) {
        ++count;
        double scale = fmax(fabs(a[at]), fabs(b[at]));
        if (scale > 0 && fabs(a[at] - b[at]) / scale > *largest) *largest = fabs(a[at] - b[at]) / scale;
      }
    }
  return count;
}

/* LAPACK's release, from its ilaver. */
static int lapack_release(void) {
  typedef void version_function(int *major, int *minor, int *patch);
  int major = 0, minor = 0, patch = 0;
  ((version_function *)routine("ilaver_"))(&major, &minor, &patch);
  return major * 100 + minor;
}

/* From LAPACK 3.12 zgetf2 divides its column by the pivot through zrscl,
   where zgetrf's recursive panel (zgetrf2) scales by the pivot's
   reciprocal: other operations, not another order, whatever the BLAS. */
static int unblocked_scales_otherwise(int complex_elements) { return complex_elements && lapack_release() >= 312; }

static void lu(const char *precision, int m, int n) {
  int complex_elements = precision[0] == 'z', parts = complex_elements ? 2 : 1, lda = m + 5;
  const int required = !unblocked_scales_otherwise(complex_elements);
  char blocked_name[16], unblocked_name[16];
  snprintf(blocked_name, sizeof blocked_name, "%sgetrf_", precision);
  snprintf(unblocked_name, sizeof unblocked_name, "%sgetf2_", precision);
  lu_function *blocked = (lu_function *)routine(blocked_name), *unblocked = (lu_function *)routine(unblocked_name);
  size_t elements = (size_t)lda * n * parts;
  double *a = matrix(elements), *b = copy(a, elements);
  int pivots = m < n ? m : n, info_blocked, info_unblocked;
  int *ipiv_blocked = calloc(pivots, sizeof(int)), *ipiv_unblocked = calloc(pivots, sizeof(int));
  blocked(&m, &n, a, &lda, ipiv_blocked, &info_blocked);
  unblocked(&m, &n, b, &lda, ipiv_unblocked, &info_unblocked);
  double largest;
  long count = differing(a, b, m, n, lda, parts, &largest);
  long moved = 0, pivots_differing = 0;
  for (int i = 0; i < pivots; ++i) {
    moved += ipiv_blocked[i] != i + 1;
    pivots_differing += ipiv_blocked[i] != ipiv_unblocked[i];
  }
  int same = count == 0 && pivots_differing == 0 && info_blocked == info_unblocked;
  printf("%s %s %s of %d by %d: %s (%ld of %ld parts differ, largest relative difference %.3g; %ld of %d pivots "
         "differ; %ld rows interchanged; info %d and %d)%s\n",
         same ? "same bits:" : required ? "DIFFERENT:" : "differ:", blocked_name, unblocked_name, m, n,
         same ? "the factors and the pivots" : "", count, (long)m * n * parts, largest, pivots_differing, pivots,
         moved, info_blocked, info_unblocked,
         same || required ? "" : ": this LAPACK's zgetf2 divides by the pivot through zrscl, zgetrf2 scales by its "
                                 "reciprocal");
  failures += !same && required;
  free(a), free(b), free(ipiv_blocked), free(ipiv_unblocked);
}

/* A symmetric positive definite matrix of n: B^T B / n + n I of a mixed B,
   computed with a plain loop here. */
static double *positive_definite(int n, int lda) {
  double *b = matrix((size_t)n * n), *a = calloc((size_t)lda * n, sizeof(double));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      double sum = 0;
      for (int k = 0; k < n; ++k) sum += b[k + (size_t)i * n] * b[k + (size_t)j * n];
      a[i + (size_t)j * lda] = sum / n + (i == j ? n * 1048576.0 : 0);
    }
  free(b);
  return a;
}

static void cholesky(char uplo, int n) {
  int lda = n + 3;
  cholesky_function *blocked = (cholesky_function *)routine("dpotrf_"),
                    *recursive = (cholesky_function *)routine("dpotrf2_"),
                    *unblocked = (cholesky_function *)routine("dpotf2_");
  double *a = positive_definite(n, lda), *b = copy(a, (size_t)lda * n), *c = copy(a, (size_t)lda * n);
  int info_a, info_b, info_c;
  blocked(&uplo, &n, a, &lda, &info_a, 1);
  recursive(&uplo, &n, b, &lda, &info_b, 1);
  unblocked(&uplo, &n, c, &lda, &info_c, 1);
  /* only the triangle uplo names is the factor: the other is A's, untouched */
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (uplo == 'U' ? i > j : i < j) a[i + (size_t)j * lda] = b[i + (size_t)j * lda] = c[i + (size_t)j * lda] = 0;
  double largest_b, largest_c;
  long count_b = differing(a, b, n, n, lda, 1, &largest_b), count_c = differing(a, c, n, n, lda, 1, &largest_c);
  printf("%s dpotrf_ dpotrf2_ of %d, uplo %c (%ld of %ld elements differ, largest relative difference %.3g; info %d "
         "and %d)\n",
         count_b == 0 && info_a == info_b ? "same bits:" : "DIFFERENT:", n, uplo, count_b, (long)n * n, largest_b,
         info_a, info_b);
  failures += count_b != 0 || info_a != info_b;
  printf("%s dpotrf_ dpotf2_ of %d, uplo %c (%ld of %ld elements differ, largest relative difference %.3g; info %d "
         "and %d)%s\n",
         count_c == 0 ? "same bits:" : "differ:", n, uplo, count_c, (long)n * n, largest_c, info_a, info_c,
         count_c == 0 ? ""
                      : ": dpotf2 subtracts a whole ddot from a diagonal element, and scales by the diagonal's "
                        "reciprocal where dpotrf's trsm divides");
  free(a), free(b), free(c);
}

static void qr(int m, int n) {
  int lda = m + 2, lwork = -1, info_a, info_b;
  qr_blocked_function *blocked = (qr_blocked_function *)routine("dgeqrf_");
  qr_unblocked_function *unblocked = (qr_unblocked_function *)routine("dgeqr2_");
  double *a = matrix((size_t)lda * n), *b = copy(a, (size_t)lda * n);
  double *tau_a = calloc(n, sizeof(double)), *tau_b = calloc(n, sizeof(double)), size;
  blocked(&m, &n, a, &lda, tau_a, &size, &lwork, &info_a);
  lwork = (int)size;
  double *work = malloc((size_t)(lwork > n ? lwork : n) * sizeof(double));
  blocked(&m, &n, a, &lda, tau_a, work, &lwork, &info_a);
  unblocked(&m, &n, b, &lda, tau_b, work, &info_b);
  double largest, largest_tau;
  long count = differing(a, b, m, n, lda, 1, &largest), count_tau = differing(tau_a, tau_b, n, 1, n, 1, &largest_tau);
  printf("%s dgeqrf_ dgeqr2_ of %d by %d (%ld of %ld elements and %ld of %d tau differ, largest relative difference "
         "%.3g; info %d and %d)%s\n",
         count + count_tau == 0 ? "same bits:" : "differ:", m, n, count, (long)m * n, count_tau, n, largest, info_a,
         info_b,
         count + count_tau == 0 ? ""
                                : ": dgeqrf applies a panel's reflectors together (dlarft, dlarfb), dgeqr2 each "
                                  "in turn (dlarf)");
  free(a), free(b), free(tau_a), free(tau_b), free(work);
}

int main(int argc, char **argv) {
  report_only = argc > 1 && strcmp(argv[1], "--report-only") == 0;
  lapack = dlopen("liblapack.so.3", RTLD_NOW | RTLD_LOCAL);
  if (!lapack) {
    fprintf(stderr, "no liblapack.so.3: %s\n", dlerror());
    return 77;
  }
  lu("d", 300, 300);
  lu("d", 517, 313);
  lu("d", 313, 517);
  lu("d", 1000, 1000);
  lu("z", 300, 300);
  lu("z", 517, 313);
  lu("z", 257, 700);
  cholesky('U', 500);
  cholesky('L', 500);
  qr(517, 313);
  if (failures) printf("%d of the blocked factorizations differ from the unblocked or recursive ones\n", failures);
  return report_only ? 0 : failures != 0;
}
