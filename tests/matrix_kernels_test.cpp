// The matrix and polynomial kernels: derived shapes, elements beyond the last
// whole row, empty results, fused or reordered evaluation, and Horner's scheme.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernels/benchmark.h"
#include "test_support.h"

namespace test_cases {

using Vector = std::vector<double>;

// Checks benchmark_B, benchmark_C and benchmark_D against results worked out by hand, then on
// larger data filled with bench's repeating pattern. The kernels get flat arrays and derive the
// shape from their sizes, so several cases have elements left over or too few for one row. Other
// inputs are chosen so that fusing a multiply and an add, or summing in another order, changes the
// result. Table cases run through parameterised tests; the tests on pattern data also call a
// kernel twice and compare the two results.
struct MatrixVectorCase {
  std::string name;
  Vector A, x, b;
};

class MatrixVector : public ::testing::TestWithParam<MatrixVectorCase> {};

TEST_P(MatrixVector, RowTimesVectorInIndexOrder) {
  EXPECT_TRUE(same_vector(benchmark_B(GetParam().A, GetParam().x), GetParam().b));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixVector,
    ::testing::Values(
        MatrixVectorCase{"non_square", {1, 2, 3, 4, 5, 6}, {1, 10, 100}, {321, 654}},
        MatrixVectorCase{"element_beyond_last_row_not_read", {1, 2, 3, 4, 5, 6, 7}, {1, 1, 1}, {6, 15}},
        MatrixVectorCase{"fewer_elements_than_a_row", {1, 2}, {1, 1, 1}, {}},
        MatrixVectorCase{"sum_starts_at_plus_zero", {-0.0}, {1}, {0.0}},
        MatrixVectorCase{"no_fused_multiply_add", {minus_a29, a30}, {1, a30}, {0.0}},
        MatrixVectorCase{"no_partial_sums", one_then_tiny(31, two_to(-53)), Vector(32, 1.0), {1.0}}),
    CaseName());

struct MatrixMatrixCase {
  std::string name;
  Vector A, B;
  // The row count of A, needed because two flat arrays do not fix the shape: 6 elements in A and M
  // = 2 give L = 3, and 6 elements in B then give N = 6 / 3 = 2.
  std::uint32_t M;
  Vector C;
};

class MatrixMatrix : public ::testing::TestWithParam<MatrixMatrixCase> {};

TEST_P(MatrixMatrix, RowTimesColumnInIndexOrder) {
  EXPECT_TRUE(same_vector(benchmark_C(GetParam().A, GetParam().B, GetParam().M), GetParam().C));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixMatrix,
    ::testing::Values(
        MatrixMatrixCase{"square", {1, 2, 3, 4}, {5, 6, 7, 8}, 2, {19, 22, 43, 50}},
        // 2x3 times 3x2: the column of B is walked with stride N = 2.
        MatrixMatrixCase{"non_square", {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, 2, {58, 64, 139, 154}},
        MatrixMatrixCase{"one_column", {1, 2, 3, 4, 5, 6}, {1, 1, 1}, 2, {6, 15}},
        MatrixMatrixCase{"element_beyond_last_row_not_read", {1, 2, 3, 4, 5}, {1, 0, 0, 1}, 2, {1, 2, 3, 4}},
        MatrixMatrixCase{"fewer_elements_in_B_than_L", {1, 2, 3, 4}, {1}, 2, {}},
        MatrixMatrixCase{"no_fused_multiply_add", {1, a30}, {minus_a29, a30}, 1, {0.0}},
        MatrixMatrixCase{"no_partial_sums", one_then_tiny(31, two_to(-53)), Vector(32, 1.0), 1, {1.0}}),
    CaseName());

struct HornerCase {
  std::string name;
  Vector coeff, x, y;
};

class Horner : public ::testing::TestWithParam<HornerCase> {};

// coeff[k] belongs to x^k, so evaluation starts from the last entry: for {1, 2, 3} at 2 it is (3 *
// 2 + 2) * 2 + 1 = 17.
TEST_P(Horner, LeadingCoefficientFirst) {
  EXPECT_TRUE(same_vector(benchmark_D(GetParam().coeff, GetParam().x), GetParam().y));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Horner,
    ::testing::Values(HornerCase{"three_coefficients", {1, 2, 3}, {2, 0, -1}, {17, 1, 2}},
                      HornerCase{"no_points_reads_no_coefficient", {}, {}, {}},
                      HornerCase{"single_coefficient_minus_zero", {-0.0}, {5, -3}, {-0.0, -0.0}},
                      HornerCase{"no_fused_multiply_add", {minus_a29, a30}, {a30}, {0.0}}),
    CaseName());

TEST(Horner, SingleCoefficientIsCopiedBitForBit) {
  const double payload_nan = std::nan("0x5eed");
  const Vector y = benchmark_D({payload_nan}, {1.0, std::numeric_limits<double>::infinity(), 0.0});
  ASSERT_EQ(y.size(), 3u);
  // The bits are compared because a NaN is unequal to itself. Any arithmetic with the infinite or
  // zero points could also change the value.
  for (double value : y) EXPECT_EQ(bits_of(value), bits_of(payload_nan));
}

// Row-major matrix with element (i, j) = (i + j) mod 219 + 1, as bench fills them.
Vector pattern_matrix(std::uint32_t rows, std::uint32_t cols) {
  // Widened before multiplying, so that the element count is not computed in 32 bits.
  Vector m(static_cast<std::size_t>(rows) * cols);
  for (std::uint32_t i = 0; i < rows; ++i) {
    for (std::uint32_t j = 0; j < cols; ++j) m[i * cols + j] = (i + j) % 219 + 1;
  }
  return m;
}

// On integer data every partial sum is exact, so the result must equal the
// integer product: a wrong index or stride cannot hide.
TEST(MatrixMatrixOnPatternData, EqualsTheExactProductAndRepeats) {
  // Three different sizes make a swapped dimension visible, and L = 230 exceeds 219, so the
  // pattern wraps within a row of A. No sum exceeds 230 * 219 * 219 = 11031030, far below the 2^53
  // up to which doubles hold whole numbers exactly.
  const std::uint32_t M = 37, L = 230, N = 41;
  const Vector A = pattern_matrix(M, L), B = pattern_matrix(L, N);
  Vector exact(static_cast<std::size_t>(M) * N);
  for (std::uint32_t i = 0; i < M; ++i) {
    for (std::uint32_t j = 0; j < N; ++j) {
      std::int64_t sum = 0;
      for (std::uint32_t k = 0; k < L; ++k) {
        sum += static_cast<std::int64_t>(A[i * L + k]) * static_cast<std::int64_t>(B[k * N + j]);
      }
      exact[i * N + j] = static_cast<double>(sum);
    }
  }
  EXPECT_TRUE(same_vector(benchmark_C(A, B, M), exact));
  EXPECT_TRUE(same_vector(benchmark_C(A, B, M), benchmark_C(A, B, M)));
}

// Block B's data: row 17 times the reciprocals of row 17 is exactly 1700.
TEST(MatrixVectorOnBenchData, GuardRowSumsToTheRowLengthAndRepeats) {
  const std::uint32_t n = 1700;
  const Vector A = pattern_matrix(n, n);
  Vector x(n);
  for (std::uint32_t j = 0; j < n; ++j) x[j] = 1.0 / A[17 * n + j];
  const Vector b = benchmark_B(A, x);
  ASSERT_EQ(b.size(), n);
  // Not every product is exactly 1: 49 * (1.0 / 49) rounds to 1 - 2^-53. The first one, 18 * (1.0
  // / 18), is 1, and from there each addition rounds to the next whole number, so 1700 terms give
  // 1700.
  EXPECT_TRUE(same_bits(b[17], 1700.0));
  EXPECT_TRUE(same_vector(benchmark_B(A, x), b));
}

// Block D's coefficients 1..14: at 1 and 2 every Horner step is exact.
TEST(HornerOnBenchCoefficients, ExactPointsAndRepeats) {
  Vector coeff(14);
  for (std::uint32_t k = 0; k < 14; ++k) coeff[k] = k + 1;
  // The results at 219 and 92 are not compared with a known value, only between the two runs.
  const Vector x = {1, 2, 219, 92};
  const Vector y = benchmark_D(coeff, x);
  ASSERT_EQ(y.size(), 4u);
  EXPECT_TRUE(same_bits(y[0], 105.0));     // 1 + 2 + ... + 14
  EXPECT_TRUE(same_bits(y[1], 212993.0));  // sum of (k+1) 2^k = 13 * 2^14 + 1
  EXPECT_TRUE(same_vector(benchmark_D(coeff, x), y));
}

}  // namespace test_cases
