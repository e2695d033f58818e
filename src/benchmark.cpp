/*
 * Scalar loops for dot products, plain and compensated, a Euclidean norm, matrix products and
 * polynomials evaluated at many points. Sizes come from the vectors' lengths, except that the
 * matrix-matrix product is told its row count, and matrices are stored row by row without padding.
 * Terms are added in index order, so reordering a loop can change the result's last bits.
 */
#include "kernels/benchmark.h"

#include <cmath>

#include "fp_rules.h"

// placement of benchmark_A: within-block
double benchmark_A(const std::vector<double>& x, const std::vector<double>& y) {
  double sum = 0.0;
  for (std::uint32_t i = 0; i < x.size(); ++i) {
    sum = x[i] * y[i] + sum;
  }
  return sum;
}

// placement of norm2: within-block
double norm2(const std::vector<double>& x) {
  double s = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    s = x[i] * x[i] + s;
  }
  return std::sqrt(s);
}

// placement of scalar_kahan: within-block
double scalar_kahan(const std::vector<double>& x, const std::vector<double>& y) {
  double sum = 0.0;
  double c = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double prod = x[i] * y[i];
    // c carries the error of the previous addition into this term. With sum = 1 and yk = 2^-53, t
    // rounds to 1 and c becomes -2^-53; an equal second term then gives yk = 2^-52, which does
    // reach the sum.
    const double yk = prod - c;
    const double t = sum + yk;
    c = (t - sum) - yk;  // the rounding error of the addition above
    sum = t;
  }
  return sum;
}

// placement of benchmark_B: within-block
std::vector<double> benchmark_B(const std::vector<double>& A, const std::vector<double>& x) {
  const auto N = static_cast<std::uint32_t>(x.size());
  // x must not be empty, since its length is the divisor.
  const auto M = static_cast<std::uint32_t>(A.size() / x.size());
  std::vector<double> b(M, 0.0);
  for (std::uint32_t i = 0; i < M; ++i) {
    double bi = 0.0;
    for (std::uint32_t j = 0; j < N; ++j) {
      bi = A[i * N + j] * x[j] + bi;
    }
    b[i] = bi;
  }
  return b;
}

// placement of benchmark_C: within-block
std::vector<double> benchmark_C(const std::vector<double>& A, const std::vector<double>& B, std::uint32_t M) {
  // M and the resulting L must be nonzero: M = 2 with 6 elements in A and 12 in B gives L = 3, N =
  // 4.
  const auto L = static_cast<std::uint32_t>(A.size() / M);
  const auto N = static_cast<std::uint32_t>(B.size() / L);
  std::vector<double> C(static_cast<std::size_t>(M) * N, 0.0);
  for (std::uint32_t i = 0; i < M; ++i) {
    for (std::uint32_t j = 0; j < N; ++j) {
      double sum = 0.0;
      for (std::uint32_t k = 0; k < L; ++k) {
        sum = A[i * L + k] * B[k * N + j] + sum;  // column j of B, stride N
      }
      C[i * N + j] = sum;
    }
  }
  return C;
}

// placement of benchmark_D: within-block
std::vector<double> benchmark_D(const std::vector<double>& coeff, const std::vector<double>& x) {
  const auto p = static_cast<std::uint32_t>(coeff.size());
  const auto N = static_cast<std::uint32_t>(x.size());
  std::vector<double> y(N);
  for (std::uint32_t i = 0; i < N; ++i) {
    // At least one coefficient is required; the highest power comes last in coeff.
    double yi = coeff[p - 1];
    const double xi = x[i];
    // The index is signed so that it can pass below 0 and end the loop; a single coefficient
    // starts it at -1.
    for (auto j = static_cast<std::int32_t>(p - 2); j >= 0; --j) {
      yi = yi * xi + coeff[static_cast<std::uint32_t>(j)];
    }
    y[i] = yi;
  }
  return y;
}
