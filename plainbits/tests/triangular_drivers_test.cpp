// trsm's and trmm's blocked drivers against the chains written as plain
// loops, over several blocks of rows, X row-major and column-major, every
// triangle and diagonal, on every path: the products that carry each
// block's chains on run backwards for an upper solve and a lower product.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "dispatch.h"
#include "drivers/triangular.h"
#include "test_data.h"

namespace {

using test_data::mixed;
using test_data::same_elements;
using test_data::Vector;

// The chains one element at a time: T (m x m) row-major, X (m x n) row-major.
void plain_solve(const Vector& T, bool lower, bool unit, std::size_t m, std::size_t n, Vector& X) {
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t step = 0; step < m; ++step) {
      const std::size_t i = lower ? step : m - 1 - step;
      double s = X[i * n + j];
      for (std::size_t before = 0; before < step; ++before) {
        const std::size_t k = lower ? before : m - 1 - before;
        s = s - T[i * m + k] * X[k * n + j];
      }
      X[i * n + j] = unit ? s : s / T[i * m + i];
    }
  }
}

void plain_multiply(const Vector& T, bool lower, bool unit, std::size_t m, std::size_t n, Vector& X) {
  const Vector B = X;
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = 0; i < m; ++i) {
      double s = unit ? B[i * n + j] : T[i * m + i] * B[i * n + j];
      if (lower) {
        for (std::size_t k = i; k-- > 0;) s = s + T[i * m + k] * B[k * n + j];
      } else {
        for (std::size_t k = i + 1; k < m; ++k) s = s + T[i * m + k] * B[k * n + j];
      }
      X[i * n + j] = s;
    }
  }
}

using Triangular = test_data::OnEveryPath;

TEST_P(Triangular, BlockedChainsAreThePlainOnes) {
  const std::size_t m = 301, n = 37;
  Vector T = mixed(m * m, random);
  for (std::size_t i = 0; i < m; ++i) T[i * m + i] = 4.0 + T[i * m + i];  // far from singular
  const Vector B = mixed(m * n, random);
  for (const bool lower : {true, false}) {
    // the other triangle NaN: never read
    Vector Tt = T;
    for (std::size_t i = 0; i < m; ++i) {
      for (std::size_t k = 0; k < m; ++k) {
        if (lower ? k > i : k < i) Tt[i * m + k] = std::numeric_limits<double>::quiet_NaN();
      }
    }
    for (const bool unit : {false, true}) {
      for (const bool solve : {true, false}) {
        Vector expected = B;
        (solve ? plain_solve : plain_multiply)(T, lower, unit, m, n, expected);
        for (const bool x_row_major : {true, false}) {
          Vector X(m * n);
          for (std::size_t i = 0; i < m; ++i) {
            for (std::size_t j = 0; j < n; ++j) X[x_row_major ? i * n + j : i + j * m] = B[i * n + j];
          }
          const plainbits::Mutable x{X.data(), x_row_major ? static_cast<std::ptrdiff_t>(n) : 1,
                                     x_row_major ? 1 : static_cast<std::ptrdiff_t>(m)};
          const plainbits::Strided t{Tt.data(), static_cast<std::ptrdiff_t>(m), 1};
          (solve ? plainbits::solve_triangular : plainbits::multiply_triangular)(t, lower, unit, m, n, x);
          Vector got(m * n);
          for (std::size_t i = 0; i < m; ++i) {
            for (std::size_t j = 0; j < n; ++j) got[i * n + j] = X[x_row_major ? i * n + j : i + j * m];
          }
          EXPECT_TRUE(same_elements(got, expected)) << (solve ? "solve" : "multiply") << ", lower " << lower
                                                    << ", unit " << unit << ", X row-major " << x_row_major;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, Triangular, ::testing::ValuesIn(test_data::built()), test_data::path_name);

}  // namespace
