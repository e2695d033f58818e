// The CBLAS names of the Level 2 routines on general, symmetric and
// hermitian matrices: each argument checked and a refusal reported as the
// reference CBLAS reports it, quick returns as the reference BLAS makes
// them, and then plainbits, which takes CBLAS's layouts, transposes and
// uplos as they are (a row-major call is the same computation on the
// transposed view, with the column-major call's bits). The reference
// computes a row-major call as the column-major call of the transpose, and
// so checks its sizes the other way round: gemv's and gbmv's N before M
// (and gbmv's KU before KL), ger's N before M and incY before incX, her2's
// and hpr2's incY before incX; a refusal is named by its place in the CBLAS
// call and by its place in that Fortran call (blas_errors.h).
#include <cstddef>
#include <cstdlib>

#include "blas_errors.h"
#include "cblas_arguments.h"
#include "fortran_arguments.h"  // PLAINBITS_BLAS_NAME
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using namespace plainbits_blas;

namespace {

using CF = plainbits_complex_float;
using CD = plainbits_complex_double;

// A complex scalar's value tests.
template <class C>
bool is_zero(const void* a) {
  const C* c = static_cast<const C*>(a);
  return c->re == 0 && c->im == 0;
}
template <class C>
bool is_one(const void* a) {
  const C* c = static_cast<const C*>(a);
  return c->re == 1 && c->im == 0;
}

// The reference's row-major calls that conjugate x (or y) into a copy of
// increment 1 take a zero increment as the first element repeated: here,
// n copies of it (none where n is 0 or the increment is not 0).
template <class C>
struct Repeated {
  C* data = nullptr;
  Repeated(const void* first, int n) {
    if (n <= 0) return;
    data = static_cast<C*>(std::malloc(sizeof(C) * static_cast<std::size_t>(n)));
    if (data == nullptr) return;
    for (int i = 0; i < n; ++i) data[i] = *static_cast<const C*>(first);
  }
  Repeated(const Repeated&) = delete;
  Repeated& operator=(const Repeated&) = delete;
  ~Repeated() { std::free(data); }
};

}  // namespace

// The return address of the exported name: where the caller's own handler may be.
#define CALLER __builtin_return_address(0)

PLAINBITS_BLAS_NAME void cblas_sgemv(int layout, int trans, int m, int n, float alpha, const float* A, int lda,
                                     const float* x, int incx, float beta, float* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_sgemv", "SGEMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_transpose(trans)) return call.refuse({2, 1}, "Illegal TransA setting, %d\n", trans);
  if (row_major && n < 0) return call.refuse({4, 2}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({3, row_major ? 3 : 2}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({4, 3}, "N < 0: %d\n", n);
  if (lda < width(layout, m, n)) return call.refuse({7, 6}, "lda too small: %d\n", lda);
  if (incx == 0) return call.refuse({9, 8}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({12, 11}, "incY cannot be zero\n");
  if (m == 0 || n == 0 || (alpha == 0 && beta == 1)) return;
  plainbits_sgemv(layout, trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_dgemv(int layout, int trans, int m, int n, double alpha, const double* A, int lda,
                                     const double* x, int incx, double beta, double* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_dgemv", "DGEMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_transpose(trans)) return call.refuse({2, 1}, "Illegal TransA setting, %d\n", trans);
  if (row_major && n < 0) return call.refuse({4, 2}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({3, row_major ? 3 : 2}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({4, 3}, "N < 0: %d\n", n);
  if (lda < width(layout, m, n)) return call.refuse({7, 6}, "lda too small: %d\n", lda);
  if (incx == 0) return call.refuse({9, 8}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({12, 11}, "incY cannot be zero\n");
  if (m == 0 || n == 0 || (alpha == 0 && beta == 1)) return;
  plainbits_dgemv(layout, trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_cgemv(int layout, int trans, int m, int n, const void* alpha, const void* A, int lda,
                                     const void* x, int incx, const void* beta, void* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_cgemv", "CGEMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_transpose(trans)) return call.refuse({2, 1}, "Illegal TransA setting, %d\n", trans);
  if (row_major && n < 0) return call.refuse({4, 2}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({3, row_major ? 3 : 2}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({4, 3}, "N < 0: %d\n", n);
  if (lda < width(layout, m, n)) return call.refuse({7, 6}, "lda too small: %d\n", lda);
  // row-major conjugate-transposed, the reference conjugates x into a copy of increment 1
  const bool x_copied = row_major && trans == PLAINBITS_CONJ_TRANS && m > 0;
  if (incx == 0 && !x_copied) return call.refuse({9, 8}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({12, 11}, "incY cannot be zero\n");
  if (m == 0 || n == 0 || (is_zero<CF>(alpha) && is_one<CF>(beta))) return;
  const Repeated<CF> first(x, incx == 0 ? m : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({9, 8}, "incX cannot be zero\n");
  plainbits_cgemv(layout, trans, m, n, alpha, A, lda, incx == 0 ? first.data : x, incx == 0 ? 1 : incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_zgemv(int layout, int trans, int m, int n, const void* alpha, const void* A, int lda,
                                     const void* x, int incx, const void* beta, void* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_zgemv", "ZGEMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_transpose(trans)) return call.refuse({2, 1}, "Illegal TransA setting, %d\n", trans);
  if (row_major && n < 0) return call.refuse({4, 2}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({3, row_major ? 3 : 2}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({4, 3}, "N < 0: %d\n", n);
  if (lda < width(layout, m, n)) return call.refuse({7, 6}, "lda too small: %d\n", lda);
  // row-major conjugate-transposed, the reference conjugates x into a copy of increment 1
  const bool x_copied = row_major && trans == PLAINBITS_CONJ_TRANS && m > 0;
  if (incx == 0 && !x_copied) return call.refuse({9, 8}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({12, 11}, "incY cannot be zero\n");
  if (m == 0 || n == 0 || (is_zero<CD>(alpha) && is_one<CD>(beta))) return;
  const Repeated<CD> first(x, incx == 0 ? m : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({9, 8}, "incX cannot be zero\n");
  plainbits_zgemv(layout, trans, m, n, alpha, A, lda, incx == 0 ? first.data : x, incx == 0 ? 1 : incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_sgbmv(int layout, int trans, int m, int n, int kl, int ku, float alpha, const float* A,
                                     int lda, const float* x, int incx, float beta, float* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_sgbmv", "SGBMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_transpose(trans)) return call.refuse({2, 1}, "Illegal TransA setting, %d\n", trans);
  // row-major: the reference's call of the transpose checks N, M, KU, KL
  if (row_major && n < 0) return call.refuse({4, 2}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({3, row_major ? 3 : 2}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({4, 3}, "N < 0: %d\n", n);
  if (row_major && ku < 0) return call.refuse({6, 4}, "KU < 0: %d\n", ku);
  if (kl < 0) return call.refuse({5, row_major ? 5 : 4}, "KL < 0: %d\n", kl);
  if (ku < 0) return call.refuse({6, 5}, "KU < 0: %d\n", ku);
  if (lda < static_cast<long long>(kl) + ku + 1) return call.refuse({9, 8}, "lda too small: %d\n", lda);
  if (incx == 0) return call.refuse({11, 10}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({14, 13}, "incY cannot be zero\n");
  if (m == 0 || n == 0 || (alpha == 0 && beta == 1)) return;
  plainbits_sgbmv(layout, trans, m, n, kl, ku, alpha, A, lda, x, incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_dgbmv(int layout, int trans, int m, int n, int kl, int ku, double alpha, const double* A,
                                     int lda, const double* x, int incx, double beta, double* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_dgbmv", "DGBMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_transpose(trans)) return call.refuse({2, 1}, "Illegal TransA setting, %d\n", trans);
  // row-major: the reference's call of the transpose checks N, M, KU, KL
  if (row_major && n < 0) return call.refuse({4, 2}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({3, row_major ? 3 : 2}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({4, 3}, "N < 0: %d\n", n);
  if (row_major && ku < 0) return call.refuse({6, 4}, "KU < 0: %d\n", ku);
  if (kl < 0) return call.refuse({5, row_major ? 5 : 4}, "KL < 0: %d\n", kl);
  if (ku < 0) return call.refuse({6, 5}, "KU < 0: %d\n", ku);
  if (lda < static_cast<long long>(kl) + ku + 1) return call.refuse({9, 8}, "lda too small: %d\n", lda);
  if (incx == 0) return call.refuse({11, 10}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({14, 13}, "incY cannot be zero\n");
  if (m == 0 || n == 0 || (alpha == 0 && beta == 1)) return;
  plainbits_dgbmv(layout, trans, m, n, kl, ku, alpha, A, lda, x, incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_cgbmv(int layout, int trans, int m, int n, int kl, int ku, const void* alpha,
                                     const void* A, int lda, const void* x, int incx, const void* beta, void* y,
                                     int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_cgbmv", "CGBMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_transpose(trans)) return call.refuse({2, 1}, "Illegal TransA setting, %d\n", trans);
  // row-major: the reference's call of the transpose checks N, M, KU, KL
  if (row_major && n < 0) return call.refuse({4, 2}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({3, row_major ? 3 : 2}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({4, 3}, "N < 0: %d\n", n);
  if (row_major && ku < 0) return call.refuse({6, 4}, "KU < 0: %d\n", ku);
  if (kl < 0) return call.refuse({5, row_major ? 5 : 4}, "KL < 0: %d\n", kl);
  if (ku < 0) return call.refuse({6, 5}, "KU < 0: %d\n", ku);
  if (lda < static_cast<long long>(kl) + ku + 1) return call.refuse({9, 8}, "lda too small: %d\n", lda);
  if (incx == 0) return call.refuse({11, 10}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({14, 13}, "incY cannot be zero\n");
  if (m == 0 || n == 0 || (is_zero<CF>(alpha) && is_one<CF>(beta))) return;
  plainbits_cgbmv(layout, trans, m, n, kl, ku, alpha, A, lda, x, incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_zgbmv(int layout, int trans, int m, int n, int kl, int ku, const void* alpha,
                                     const void* A, int lda, const void* x, int incx, const void* beta, void* y,
                                     int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_zgbmv", "ZGBMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_transpose(trans)) return call.refuse({2, 1}, "Illegal TransA setting, %d\n", trans);
  // row-major: the reference's call of the transpose checks N, M, KU, KL
  if (row_major && n < 0) return call.refuse({4, 2}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({3, row_major ? 3 : 2}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({4, 3}, "N < 0: %d\n", n);
  if (row_major && ku < 0) return call.refuse({6, 4}, "KU < 0: %d\n", ku);
  if (kl < 0) return call.refuse({5, row_major ? 5 : 4}, "KL < 0: %d\n", kl);
  if (ku < 0) return call.refuse({6, 5}, "KU < 0: %d\n", ku);
  if (lda < static_cast<long long>(kl) + ku + 1) return call.refuse({9, 8}, "lda too small: %d\n", lda);
  if (incx == 0) return call.refuse({11, 10}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({14, 13}, "incY cannot be zero\n");
  if (m == 0 || n == 0 || (is_zero<CD>(alpha) && is_one<CD>(beta))) return;
  plainbits_zgbmv(layout, trans, m, n, kl, ku, alpha, A, lda, x, incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_sger(int layout, int m, int n, float alpha, const float* x, int incx, const float* y,
                                    int incy, float* A, int lda) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_sger", "SGER  ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  // row-major: the reference's call of the transpose checks N, M, incY, incX
  if (row_major && n < 0) return call.refuse({3, 1}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({2, row_major ? 2 : 1}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (row_major && incy == 0) return call.refuse({8, 5}, "incY cannot be zero\n");
  if (incx == 0) return call.refuse({6, row_major ? 7 : 5}, "incX cannot be zero\n");
  if (incy == 0 && !row_major) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (lda < width(layout, m, n)) return call.refuse({10, 9}, "lda too small: %d\n", lda);
  if (m == 0 || n == 0 || alpha == 0) return;
  plainbits_sger(layout, m, n, alpha, x, incx, y, incy, A, lda);
}

PLAINBITS_BLAS_NAME void cblas_dger(int layout, int m, int n, double alpha, const double* x, int incx, const double* y,
                                    int incy, double* A, int lda) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_dger", "DGER  ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  // row-major: the reference's call of the transpose checks N, M, incY, incX
  if (row_major && n < 0) return call.refuse({3, 1}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({2, row_major ? 2 : 1}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (row_major && incy == 0) return call.refuse({8, 5}, "incY cannot be zero\n");
  if (incx == 0) return call.refuse({6, row_major ? 7 : 5}, "incX cannot be zero\n");
  if (incy == 0 && !row_major) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (lda < width(layout, m, n)) return call.refuse({10, 9}, "lda too small: %d\n", lda);
  if (m == 0 || n == 0 || alpha == 0) return;
  plainbits_dger(layout, m, n, alpha, x, incx, y, incy, A, lda);
}

PLAINBITS_BLAS_NAME void cblas_cgeru(int layout, int m, int n, const void* alpha, const void* x, int incx,
                                     const void* y, int incy, void* A, int lda) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_cgeru", "CGERU ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  // row-major: the reference's call of the transpose checks N, M, incY, incX
  if (row_major && n < 0) return call.refuse({3, 1}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({2, row_major ? 2 : 1}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (row_major && incy == 0) return call.refuse({8, 5}, "incY cannot be zero\n");
  if (incx == 0) return call.refuse({6, row_major ? 7 : 5}, "incX cannot be zero\n");
  if (incy == 0 && !row_major) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (lda < width(layout, m, n)) return call.refuse({10, 9}, "lda too small: %d\n", lda);
  if (m == 0 || n == 0 || is_zero<CF>(alpha)) return;
  plainbits_cgeru(layout, m, n, alpha, x, incx, y, incy, A, lda);
}

PLAINBITS_BLAS_NAME void cblas_zgeru(int layout, int m, int n, const void* alpha, const void* x, int incx,
                                     const void* y, int incy, void* A, int lda) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_zgeru", "ZGERU ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  // row-major: the reference's call of the transpose checks N, M, incY, incX
  if (row_major && n < 0) return call.refuse({3, 1}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({2, row_major ? 2 : 1}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (row_major && incy == 0) return call.refuse({8, 5}, "incY cannot be zero\n");
  if (incx == 0) return call.refuse({6, row_major ? 7 : 5}, "incX cannot be zero\n");
  if (incy == 0 && !row_major) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (lda < width(layout, m, n)) return call.refuse({10, 9}, "lda too small: %d\n", lda);
  if (m == 0 || n == 0 || is_zero<CD>(alpha)) return;
  plainbits_zgeru(layout, m, n, alpha, x, incx, y, incy, A, lda);
}

PLAINBITS_BLAS_NAME void cblas_cgerc(int layout, int m, int n, const void* alpha, const void* x, int incx,
                                     const void* y, int incy, void* A, int lda) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{row_major ? "cblas_cgeru" : "cblas_cgerc", row_major ? "CGERU " : "CGERC ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  // row-major: the reference's call of the transpose checks N, M, incY, incX
  if (row_major && n < 0) return call.refuse({3, 1}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({2, row_major ? 2 : 1}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  const bool y_copied = row_major && n > 0;  // its copy of conj(y) has the increment 1
  if (row_major && incy == 0 && !y_copied) return call.refuse({8, 5}, "incY cannot be zero\n");
  if (incx == 0) return call.refuse({6, row_major ? 7 : 5}, "incX cannot be zero\n");
  if (incy == 0 && !row_major) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (lda < width(layout, m, n)) return call.refuse({10, 9}, "lda too small: %d\n", lda);
  if (m == 0 || n == 0 || is_zero<CF>(alpha)) return;
  if (incy == 0) {
    // y(j) is its first element for every j, as the reference's copy holds it: a column at a time
    for (int j = 0; j < n; ++j)
      plainbits_cgerc(layout, m, 1, alpha, x, incx, y, 1, static_cast<float*>(A) + 2 * j, lda);
    return;
  }
  plainbits_cgerc(layout, m, n, alpha, x, incx, y, incy, A, lda);
}

PLAINBITS_BLAS_NAME void cblas_zgerc(int layout, int m, int n, const void* alpha, const void* x, int incx,
                                     const void* y, int incy, void* A, int lda) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{row_major ? "cblas_zgeru" : "cblas_zgerc", row_major ? "ZGERU " : "ZGERC ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  // row-major: the reference's call of the transpose checks N, M, incY, incX
  if (row_major && n < 0) return call.refuse({3, 1}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({2, row_major ? 2 : 1}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  const bool y_copied = row_major && n > 0;  // its copy of conj(y) has the increment 1
  if (row_major && incy == 0 && !y_copied) return call.refuse({8, 5}, "incY cannot be zero\n");
  if (incx == 0) return call.refuse({6, row_major ? 7 : 5}, "incX cannot be zero\n");
  if (incy == 0 && !row_major) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (lda < width(layout, m, n)) return call.refuse({10, 9}, "lda too small: %d\n", lda);
  if (m == 0 || n == 0 || is_zero<CD>(alpha)) return;
  if (incy == 0) {
    // y(j) is its first element for every j, as the reference's copy holds it: a column at a time
    for (int j = 0; j < n; ++j)
      plainbits_zgerc(layout, m, 1, alpha, x, incx, y, 1, static_cast<double*>(A) + 2 * j, lda);
    return;
  }
  plainbits_zgerc(layout, m, n, alpha, x, incx, y, incy, A, lda);
}

PLAINBITS_BLAS_NAME void cblas_ssymv(int layout, int uplo, int n, float alpha, const float* A, int lda, const float* x,
                                     int incx, float beta, float* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_ssymv", "SSYMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (lda < cblas_at_least_one(n)) return call.refuse({6, 5}, "lda too small: %d\n", lda);
  if (incx == 0) return call.refuse({8, 7}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({11, 10}, "incY cannot be zero\n");
  if (n == 0 || (alpha == 0 && beta == 1)) return;
  plainbits_ssymv(layout, uplo, n, alpha, A, lda, x, incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_dsymv(int layout, int uplo, int n, double alpha, const double* A, int lda,
                                     const double* x, int incx, double beta, double* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_dsymv", "DSYMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (lda < cblas_at_least_one(n)) return call.refuse({6, 5}, "lda too small: %d\n", lda);
  if (incx == 0) return call.refuse({8, 7}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({11, 10}, "incY cannot be zero\n");
  if (n == 0 || (alpha == 0 && beta == 1)) return;
  plainbits_dsymv(layout, uplo, n, alpha, A, lda, x, incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_chemv(int layout, int uplo, int n, const void* alpha, const void* A, int lda,
                                     const void* x, int incx, const void* beta, void* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_chemv", "CHEMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (lda < cblas_at_least_one(n)) return call.refuse({6, 5}, "lda too small: %d\n", lda);
  // row-major, the reference conjugates x into a copy of increment 1
  const bool x_copied = row_major && n > 0;
  if (incx == 0 && !x_copied) return call.refuse({8, 7}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({11, 10}, "incY cannot be zero\n");
  if (n == 0 || (is_zero<CF>(alpha) && is_one<CF>(beta))) return;
  const Repeated<CF> first(x, incx == 0 ? n : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({8, 7}, "incX cannot be zero\n");
  plainbits_chemv(layout, uplo, n, alpha, A, lda, incx == 0 ? first.data : x, incx == 0 ? 1 : incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_zhemv(int layout, int uplo, int n, const void* alpha, const void* A, int lda,
                                     const void* x, int incx, const void* beta, void* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_zhemv", "ZHEMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (lda < cblas_at_least_one(n)) return call.refuse({6, 5}, "lda too small: %d\n", lda);
  // row-major, the reference conjugates x into a copy of increment 1
  const bool x_copied = row_major && n > 0;
  if (incx == 0 && !x_copied) return call.refuse({8, 7}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({11, 10}, "incY cannot be zero\n");
  if (n == 0 || (is_zero<CD>(alpha) && is_one<CD>(beta))) return;
  const Repeated<CD> first(x, incx == 0 ? n : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({8, 7}, "incX cannot be zero\n");
  plainbits_zhemv(layout, uplo, n, alpha, A, lda, incx == 0 ? first.data : x, incx == 0 ? 1 : incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_ssbmv(int layout, int uplo, int n, int k, float alpha, const float* A, int lda,
                                     const float* x, int incx, float beta, float* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_ssbmv", "SSBMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (k < 0) return call.refuse({4, 3}, "K < 0: %d\n", k);
  if (lda < static_cast<long long>(k) + 1) return call.refuse({7, 6}, "lda too small: %d\n", lda);
  if (incx == 0) return call.refuse({9, 8}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({12, 11}, "incY cannot be zero\n");
  if (n == 0 || (alpha == 0 && beta == 1)) return;
  plainbits_ssbmv(layout, uplo, n, k, alpha, A, lda, x, incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_dsbmv(int layout, int uplo, int n, int k, double alpha, const double* A, int lda,
                                     const double* x, int incx, double beta, double* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_dsbmv", "DSBMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (k < 0) return call.refuse({4, 3}, "K < 0: %d\n", k);
  if (lda < static_cast<long long>(k) + 1) return call.refuse({7, 6}, "lda too small: %d\n", lda);
  if (incx == 0) return call.refuse({9, 8}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({12, 11}, "incY cannot be zero\n");
  if (n == 0 || (alpha == 0 && beta == 1)) return;
  plainbits_dsbmv(layout, uplo, n, k, alpha, A, lda, x, incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_chbmv(int layout, int uplo, int n, int k, const void* alpha, const void* A, int lda,
                                     const void* x, int incx, const void* beta, void* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_chbmv", "CHBMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (k < 0) return call.refuse({4, 3}, "K < 0: %d\n", k);
  if (lda < static_cast<long long>(k) + 1) return call.refuse({7, 6}, "lda too small: %d\n", lda);
  // row-major, the reference conjugates x into a copy of increment 1
  const bool x_copied = row_major && n > 0;
  if (incx == 0 && !x_copied) return call.refuse({9, 8}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({12, 11}, "incY cannot be zero\n");
  if (n == 0 || (is_zero<CF>(alpha) && is_one<CF>(beta))) return;
  const Repeated<CF> first(x, incx == 0 ? n : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({9, 8}, "incX cannot be zero\n");
  plainbits_chbmv(layout, uplo, n, k, alpha, A, lda, incx == 0 ? first.data : x, incx == 0 ? 1 : incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_zhbmv(int layout, int uplo, int n, int k, const void* alpha, const void* A, int lda,
                                     const void* x, int incx, const void* beta, void* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_zhbmv", "ZHBMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (k < 0) return call.refuse({4, 3}, "K < 0: %d\n", k);
  if (lda < static_cast<long long>(k) + 1) return call.refuse({7, 6}, "lda too small: %d\n", lda);
  // row-major, the reference conjugates x into a copy of increment 1
  const bool x_copied = row_major && n > 0;
  if (incx == 0 && !x_copied) return call.refuse({9, 8}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({12, 11}, "incY cannot be zero\n");
  if (n == 0 || (is_zero<CD>(alpha) && is_one<CD>(beta))) return;
  const Repeated<CD> first(x, incx == 0 ? n : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({9, 8}, "incX cannot be zero\n");
  plainbits_zhbmv(layout, uplo, n, k, alpha, A, lda, incx == 0 ? first.data : x, incx == 0 ? 1 : incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_sspmv(int layout, int uplo, int n, float alpha, const float* Ap, const float* x,
                                     int incx, float beta, float* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_sspmv", "SSPMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (incx == 0) return call.refuse({7, 6}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({10, 9}, "incY cannot be zero\n");
  if (n == 0 || (alpha == 0 && beta == 1)) return;
  plainbits_sspmv(layout, uplo, n, alpha, Ap, x, incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_dspmv(int layout, int uplo, int n, double alpha, const double* Ap, const double* x,
                                     int incx, double beta, double* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_dspmv", "DSPMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (incx == 0) return call.refuse({7, 6}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({10, 9}, "incY cannot be zero\n");
  if (n == 0 || (alpha == 0 && beta == 1)) return;
  plainbits_dspmv(layout, uplo, n, alpha, Ap, x, incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_chpmv(int layout, int uplo, int n, const void* alpha, const void* Ap, const void* x,
                                     int incx, const void* beta, void* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_chpmv", "CHPMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  // row-major, the reference conjugates x into a copy of increment 1
  const bool x_copied = row_major && n > 0;
  if (incx == 0 && !x_copied) return call.refuse({7, 6}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({10, 9}, "incY cannot be zero\n");
  if (n == 0 || (is_zero<CF>(alpha) && is_one<CF>(beta))) return;
  const Repeated<CF> first(x, incx == 0 ? n : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({7, 6}, "incX cannot be zero\n");
  plainbits_chpmv(layout, uplo, n, alpha, Ap, incx == 0 ? first.data : x, incx == 0 ? 1 : incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_zhpmv(int layout, int uplo, int n, const void* alpha, const void* Ap, const void* x,
                                     int incx, const void* beta, void* y, int incy) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_zhpmv", "ZHPMV ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  // row-major, the reference conjugates x into a copy of increment 1
  const bool x_copied = row_major && n > 0;
  if (incx == 0 && !x_copied) return call.refuse({7, 6}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({10, 9}, "incY cannot be zero\n");
  if (n == 0 || (is_zero<CD>(alpha) && is_one<CD>(beta))) return;
  const Repeated<CD> first(x, incx == 0 ? n : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({7, 6}, "incX cannot be zero\n");
  plainbits_zhpmv(layout, uplo, n, alpha, Ap, incx == 0 ? first.data : x, incx == 0 ? 1 : incx, beta, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_ssyr(int layout, int uplo, int n, float alpha, const float* x, int incx, float* A,
                                    int lda) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_ssyr", "SSYR  ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (incx == 0) return call.refuse({6, 5}, "incX cannot be zero\n");
  if (lda < cblas_at_least_one(n)) return call.refuse({8, 7}, "lda too small: %d\n", lda);
  if (n == 0 || alpha == 0) return;
  plainbits_ssyr(layout, uplo, n, alpha, x, incx, A, lda);
}

PLAINBITS_BLAS_NAME void cblas_dsyr(int layout, int uplo, int n, double alpha, const double* x, int incx, double* A,
                                    int lda) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_dsyr", "DSYR  ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (incx == 0) return call.refuse({6, 5}, "incX cannot be zero\n");
  if (lda < cblas_at_least_one(n)) return call.refuse({8, 7}, "lda too small: %d\n", lda);
  if (n == 0 || alpha == 0) return;
  plainbits_dsyr(layout, uplo, n, alpha, x, incx, A, lda);
}

PLAINBITS_BLAS_NAME void cblas_cher(int layout, int uplo, int n, float alpha, const void* x, int incx, void* A,
                                    int lda) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_cher", "CHER  ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  // row-major, the reference conjugates x into a copy of increment 1
  const bool x_copied = row_major && n > 0;
  if (incx == 0 && !x_copied) return call.refuse({6, 5}, "incX cannot be zero\n");
  if (lda < cblas_at_least_one(n)) return call.refuse({8, 7}, "lda too small: %d\n", lda);
  if (n == 0 || alpha == 0) return;
  const Repeated<CF> first(x, incx == 0 ? n : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({6, 5}, "incX cannot be zero\n");
  plainbits_cher(layout, uplo, n, alpha, incx == 0 ? first.data : x, incx == 0 ? 1 : incx, A, lda);
}

PLAINBITS_BLAS_NAME void cblas_zher(int layout, int uplo, int n, double alpha, const void* x, int incx, void* A,
                                    int lda) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_zher", "ZHER  ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  // row-major, the reference conjugates x into a copy of increment 1
  const bool x_copied = row_major && n > 0;
  if (incx == 0 && !x_copied) return call.refuse({6, 5}, "incX cannot be zero\n");
  if (lda < cblas_at_least_one(n)) return call.refuse({8, 7}, "lda too small: %d\n", lda);
  if (n == 0 || alpha == 0) return;
  const Repeated<CD> first(x, incx == 0 ? n : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({6, 5}, "incX cannot be zero\n");
  plainbits_zher(layout, uplo, n, alpha, incx == 0 ? first.data : x, incx == 0 ? 1 : incx, A, lda);
}

PLAINBITS_BLAS_NAME void cblas_sspr(int layout, int uplo, int n, float alpha, const float* x, int incx, float* Ap) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_sspr", "SSPR  ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (incx == 0) return call.refuse({6, 5}, "incX cannot be zero\n");
  if (n == 0 || alpha == 0) return;
  plainbits_sspr(layout, uplo, n, alpha, x, incx, Ap);
}

PLAINBITS_BLAS_NAME void cblas_dspr(int layout, int uplo, int n, double alpha, const double* x, int incx, double* Ap) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_dspr", "DSPR  ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (incx == 0) return call.refuse({6, 5}, "incX cannot be zero\n");
  if (n == 0 || alpha == 0) return;
  plainbits_dspr(layout, uplo, n, alpha, x, incx, Ap);
}

PLAINBITS_BLAS_NAME void cblas_chpr(int layout, int uplo, int n, float alpha, const void* x, int incx, void* Ap) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_chpr", "CHPR  ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  // row-major, the reference conjugates x into a copy of increment 1
  const bool x_copied = row_major && n > 0;
  if (incx == 0 && !x_copied) return call.refuse({6, 5}, "incX cannot be zero\n");
  if (n == 0 || alpha == 0) return;
  const Repeated<CF> first(x, incx == 0 ? n : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({6, 5}, "incX cannot be zero\n");
  plainbits_chpr(layout, uplo, n, alpha, incx == 0 ? first.data : x, incx == 0 ? 1 : incx, Ap);
}

PLAINBITS_BLAS_NAME void cblas_zhpr(int layout, int uplo, int n, double alpha, const void* x, int incx, void* Ap) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_zhpr", "ZHPR  ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  // row-major, the reference conjugates x into a copy of increment 1
  const bool x_copied = row_major && n > 0;
  if (incx == 0 && !x_copied) return call.refuse({6, 5}, "incX cannot be zero\n");
  if (n == 0 || alpha == 0) return;
  const Repeated<CD> first(x, incx == 0 ? n : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({6, 5}, "incX cannot be zero\n");
  plainbits_zhpr(layout, uplo, n, alpha, incx == 0 ? first.data : x, incx == 0 ? 1 : incx, Ap);
}

PLAINBITS_BLAS_NAME void cblas_ssyr2(int layout, int uplo, int n, float alpha, const float* x, int incx, const float* y,
                                     int incy, float* A, int lda) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_ssyr2", "SSYR2 ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (incx == 0) return call.refuse({6, 5}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (lda < cblas_at_least_one(n)) return call.refuse({10, 9}, "lda too small: %d\n", lda);
  if (n == 0 || alpha == 0) return;
  plainbits_ssyr2(layout, uplo, n, alpha, x, incx, y, incy, A, lda);
}

PLAINBITS_BLAS_NAME void cblas_dsyr2(int layout, int uplo, int n, double alpha, const double* x, int incx,
                                     const double* y, int incy, double* A, int lda) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_dsyr2", "DSYR2 ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (incx == 0) return call.refuse({6, 5}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (lda < cblas_at_least_one(n)) return call.refuse({10, 9}, "lda too small: %d\n", lda);
  if (n == 0 || alpha == 0) return;
  plainbits_dsyr2(layout, uplo, n, alpha, x, incx, y, incy, A, lda);
}

PLAINBITS_BLAS_NAME void cblas_cher2(int layout, int uplo, int n, const void* alpha, const void* x, int incx,
                                     const void* y, int incy, void* A, int lda) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_cher2", "CHER2 ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  // row-major: the reference's call of the transpose takes y before x, and
  // conjugates both into copies of increment 1 where n > 0
  const bool copied = row_major && n > 0;
  if (row_major && incy == 0 && !copied) return call.refuse({8, 5}, "incY cannot be zero\n");
  if (incx == 0 && !copied) return call.refuse({6, row_major ? 7 : 5}, "incX cannot be zero\n");
  if (incy == 0 && !row_major) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (lda < cblas_at_least_one(n)) return call.refuse({10, 9}, "lda too small: %d\n", lda);
  if (n == 0 || is_zero<CF>(alpha)) return;
  const Repeated<CF> first_x(x, incx == 0 ? n : 0), first_y(y, incy == 0 ? n : 0);
  if ((incx == 0 && first_x.data == nullptr) || (incy == 0 && first_y.data == nullptr)) {
    return call.refuse({6, 7}, "incX cannot be zero\n");
  }
  plainbits_cher2(layout, uplo, n, alpha, incx == 0 ? first_x.data : x, incx == 0 ? 1 : incx,
                  incy == 0 ? first_y.data : y, incy == 0 ? 1 : incy, A, lda);
}

PLAINBITS_BLAS_NAME void cblas_zher2(int layout, int uplo, int n, const void* alpha, const void* x, int incx,
                                     const void* y, int incy, void* A, int lda) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_zher2", "ZHER2 ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  // row-major: the reference's call of the transpose takes y before x, and
  // conjugates both into copies of increment 1 where n > 0
  const bool copied = row_major && n > 0;
  if (row_major && incy == 0 && !copied) return call.refuse({8, 5}, "incY cannot be zero\n");
  if (incx == 0 && !copied) return call.refuse({6, row_major ? 7 : 5}, "incX cannot be zero\n");
  if (incy == 0 && !row_major) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (lda < cblas_at_least_one(n)) return call.refuse({10, 9}, "lda too small: %d\n", lda);
  if (n == 0 || is_zero<CD>(alpha)) return;
  const Repeated<CD> first_x(x, incx == 0 ? n : 0), first_y(y, incy == 0 ? n : 0);
  if ((incx == 0 && first_x.data == nullptr) || (incy == 0 && first_y.data == nullptr)) {
    return call.refuse({6, 7}, "incX cannot be zero\n");
  }
  plainbits_zher2(layout, uplo, n, alpha, incx == 0 ? first_x.data : x, incx == 0 ? 1 : incx,
                  incy == 0 ? first_y.data : y, incy == 0 ? 1 : incy, A, lda);
}

PLAINBITS_BLAS_NAME void cblas_sspr2(int layout, int uplo, int n, float alpha, const float* x, int incx, const float* y,
                                     int incy, float* Ap) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_sspr2", "SSPR2 ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (incx == 0) return call.refuse({6, 5}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (n == 0 || alpha == 0) return;
  plainbits_sspr2(layout, uplo, n, alpha, x, incx, y, incy, Ap);
}

PLAINBITS_BLAS_NAME void cblas_dspr2(int layout, int uplo, int n, double alpha, const double* x, int incx,
                                     const double* y, int incy, double* Ap) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_dspr2", "DSPR2 ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (incx == 0) return call.refuse({6, 5}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (n == 0 || alpha == 0) return;
  plainbits_dspr2(layout, uplo, n, alpha, x, incx, y, incy, Ap);
}

PLAINBITS_BLAS_NAME void cblas_chpr2(int layout, int uplo, int n, const void* alpha, const void* x, int incx,
                                     const void* y, int incy, void* Ap) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_chpr2", "CHPR2 ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  // row-major: the reference's call of the transpose takes y before x, and
  // conjugates both into copies of increment 1 where n > 0
  const bool copied = row_major && n > 0;
  if (row_major && incy == 0 && !copied) return call.refuse({8, 5}, "incY cannot be zero\n");
  if (incx == 0 && !copied) return call.refuse({6, row_major ? 7 : 5}, "incX cannot be zero\n");
  if (incy == 0 && !row_major) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (n == 0 || is_zero<CF>(alpha)) return;
  const Repeated<CF> first_x(x, incx == 0 ? n : 0), first_y(y, incy == 0 ? n : 0);
  if ((incx == 0 && first_x.data == nullptr) || (incy == 0 && first_y.data == nullptr)) {
    return call.refuse({6, 7}, "incX cannot be zero\n");
  }
  plainbits_chpr2(layout, uplo, n, alpha, incx == 0 ? first_x.data : x, incx == 0 ? 1 : incx,
                  incy == 0 ? first_y.data : y, incy == 0 ? 1 : incy, Ap);
}

PLAINBITS_BLAS_NAME void cblas_zhpr2(int layout, int uplo, int n, const void* alpha, const void* x, int incx,
                                     const void* y, int incy, void* Ap) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const CblasCall call{"cblas_zhpr2", "ZHPR2 ", row_major, CALLER};
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  // row-major: the reference's call of the transpose takes y before x, and
  // conjugates both into copies of increment 1 where n > 0
  const bool copied = row_major && n > 0;
  if (row_major && incy == 0 && !copied) return call.refuse({8, 5}, "incY cannot be zero\n");
  if (incx == 0 && !copied) return call.refuse({6, row_major ? 7 : 5}, "incX cannot be zero\n");
  if (incy == 0 && !row_major) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (n == 0 || is_zero<CD>(alpha)) return;
  const Repeated<CD> first_x(x, incx == 0 ? n : 0), first_y(y, incy == 0 ? n : 0);
  if ((incx == 0 && first_x.data == nullptr) || (incy == 0 && first_y.data == nullptr)) {
    return call.refuse({6, 7}, "incX cannot be zero\n");
  }
  plainbits_zhpr2(layout, uplo, n, alpha, incx == 0 ? first_x.data : x, incx == 0 ? 1 : incx,
                  incy == 0 ? first_y.data : y, incy == 0 ? 1 : incy, Ap);
}
