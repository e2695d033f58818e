#pragma once
// The contract written as plain loops, one element at a time, for the tests
// to hold the library to: element (r, c) of a stored matrix, and each call's
// result as the contract defines it.
#include <cstdint>
#include <vector>

#include "plainbits/plainbits.h"

namespace reference {

// Element (r, c) of a matrix stored with `layout` and leading dimension ld.
inline double& element(int layout, double* data, std::int64_t ld, std::int64_t r, std::int64_t c) {
  // With ld 5, element (2, 1) is data[11] in row-major order and data[7] in column-major order.
  return layout == PLAINBITS_ROW_MAJOR ? data[r * ld + c] : data[r + c * ld];
}

// Element i of n, `inc` apart, in BLAS's order.
inline double& entry(double* data, std::int64_t n, std::int64_t inc, std::int64_t i) {
  // For a negative increment, data still points at the lowest address and the walk starts from the
  // far end: n = 3 and inc = -2 visit data[4], data[2], data[0].
  return inc > 0 ? data[i * inc] : data[(n - 1 - i) * -inc];
}

// An element's start value: +0.0 for beta = 0 (c not read), c for beta = 1,
// fl(beta * c) otherwise.
inline double start(double beta, double c) { return beta == 0.0 ? 0.0 : beta == 1.0 ? c : beta * c; }

// The chain s carried on by the product p: p added for alpha = 1,
// subtracted for -1, fl(alpha * p) added otherwise.
inline double term(double s, double alpha, double p) {
  if (alpha == 1.0) return s + p;
  if (alpha == -1.0) return s - p;
  const double scaled = alpha * p;
  return s + scaled;
}

inline void dgemm(int layout, int transa, int transb, std::int64_t m, std::int64_t n, std::int64_t k, double alpha,
                  const double* A, std::int64_t lda, const double* B, std::int64_t ldb, double beta, double* C,
                  std::int64_t ldc) {
  auto* a = const_cast<double*>(A);
  auto* b = const_cast<double*>(B);
  for (std::int64_t i = 0; i < m; ++i) {
    for (std::int64_t j = 0; j < n; ++j) {
      double& c = element(layout, C, ldc, i, j);
      double s = start(beta, c);
      for (std::int64_t p = 0; p < k && alpha != 0.0; ++p) {
        const double x = transa == PLAINBITS_NO_TRANS ? element(layout, a, lda, i, p) : element(layout, a, lda, p, i);
        const double y = transb == PLAINBITS_NO_TRANS ? element(layout, b, ldb, p, j) : element(layout, b, ldb, j, p);
        s = term(s, alpha, x * y);
      }
      c = s;
    }
  }
}

inline void dgemv(int layout, int trans, std::int64_t m, std::int64_t n, double alpha, const double* A,
                  std::int64_t lda, const double* x, std::int64_t incx, double beta, double* y, std::int64_t incy) {
  const bool t = trans != PLAINBITS_NO_TRANS;
  const std::int64_t rows = t ? n : m, columns = t ? m : n;
  auto* a = const_cast<double*>(A);
  auto* xs = const_cast<double*>(x);
  for (std::int64_t i = 0; i < rows; ++i) {
    double& c = entry(y, rows, incy, i);
    double s = start(beta, c);
    for (std::int64_t j = 0; j < columns && alpha != 0.0; ++j) {
      const double e = t ? element(layout, a, lda, j, i) : element(layout, a, lda, i, j);
      s = term(s, alpha, e * entry(xs, columns, incx, j));
    }
    c = s;
  }
}

inline void dsyrk(int layout, int uplo, int trans, std::int64_t n, std::int64_t k, double alpha, const double* A,
                  std::int64_t lda, double beta, double* C, std::int64_t ldc) {
  auto* a = const_cast<double*>(A);
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = 0; j < n; ++j) {
      if (uplo == PLAINBITS_LOWER ? j > i : j < i) continue;
      double& c = element(layout, C, ldc, i, j);
      double s = start(beta, c);
      for (std::int64_t p = 0; p < k && alpha != 0.0; ++p) {
        const bool t = trans != PLAINBITS_NO_TRANS;
        s = term(s, alpha, (t ? element(layout, a, lda, p, i) : element(layout, a, lda, i, p)) *
                               (t ? element(layout, a, lda, p, j) : element(layout, a, lda, j, p)));
      }
      c = s;
    }
  }
}

inline void daxpy(std::int64_t n, double alpha, const double* x, std::int64_t incx, double* y, std::int64_t incy) {
  // An alpha of 0 leaves y untouched, even where x holds NaN or infinity.
  for (std::int64_t i = 0; i < n && alpha != 0.0; ++i) {
    const double scaled = alpha * entry(const_cast<double*>(x), n, incx, i);
    double& e = entry(y, n, incy, i);
    e = scaled + e;
  }
}

inline double ddot(std::int64_t n, const double* x, std::int64_t incx, const double* y, std::int64_t incy) {
  double s = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    s = entry(const_cast<double*>(x), n, incx, i) * entry(const_cast<double*>(y), n, incy, i) + s;
  }
  return s;
}

inline void dhorner(std::int64_t p, const double* coeff, std::int64_t n, const double* x, std::int64_t incx,
                    double* y, std::int64_t incy) {
  for (std::int64_t i = 0; i < n; ++i) {
    // An increment of 0 is accepted for x alone and evaluates the polynomial at x[0] for every i.
    const double xi = incx == 0 ? x[0] : entry(const_cast<double*>(x), n, incx, i);
    // No coefficients give 0.0, and a single one is returned as is because the loop below does not
    // run. For coefficients {1, 2, 3} at 2, v goes 3, 3 * 2 + 2 = 8, 8 * 2 + 1 = 17.
    double v = p == 0 ? 0.0 : coeff[p - 1];
    for (std::int64_t j = p - 2; j >= 0; --j) v = v * xi + coeff[j];
    entry(y, n, incy, i) = v;
  }
}

}  // namespace reference
