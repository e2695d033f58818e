// The vector kernels, on cases that a fused, reordered or flushed evaluation
// gets wrong, and on special values.
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernels/benchmark.h"
#include "test_support.h"

namespace test_cases {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

struct DotCase {
  std::string name;
  std::vector<double> x, y;
  double plain;  // benchmark_A
  double kahan;  // scalar_kahan
};

std::vector<DotCase> dot_cases() {
  return {
      {"empty_reads_nothing", {}, {}, 0.0, 0.0},
      {"extra_y_ignored", {2.0}, {3.0, nan}, 6.0, 6.0},
      {"sum_starts_at_plus_zero", {-0.0}, {1.0}, 0.0, 0.0},
      // 1 + 2^-53 ties to 1 in a plain sum; Kahan carries the lost halves.
      {"absorption", {1.0, two_to(-53), two_to(-53)}, {1.0, 1.0, 1.0}, 1.0, 1.0 + two_to(-52)},
      {"no_partial_sums", one_then_tiny(31, two_to(-53)), std::vector<double>(32, 1.0), 1.0,
       1.0 + 16 * two_to(-52)},
      {"no_fused_multiply_add", {1.0, a30}, {minus_a29, a30}, 0.0, 0.0},
      // A fused prod - c keeps a bit of the product that changes the compensation.
      {"kahan_no_fused_multiply_add", {1.0, two_to(-53), a30, two_to(-26)},
       {1.0, 1.0, a30, two_to(-26)}, 2.0 + two_to(-29), 2.0 + two_to(-29)},
      {"subnormal_kept", {DBL_MIN}, {0.5}, DBL_MIN / 2, DBL_MIN / 2},
      {"subnormal_input_kept", {std::numeric_limits<double>::denorm_min()}, {2.0},
       2 * std::numeric_limits<double>::denorm_min(), 2 * std::numeric_limits<double>::denorm_min()},
      // An infinite first product turns Kahan's compensation into inf - inf.
      {"overflow_first", {1e300, 1.0}, {1e300, 1.0}, inf, nan},
      {"overflow_last", {1.0, 1e300}, {1.0, 1e300}, inf, inf},
      {"opposite_infinities", {inf, -inf}, {1.0, 1.0}, nan, nan},
      {"nan_spreads", {1.0, nan, 2.0}, {1.0, 1.0, 1.0}, nan, nan},
  };
}

class DotProduct : public ::testing::TestWithParam<DotCase> {};

TEST_P(DotProduct, PlainSumInIndexOrder) {
  EXPECT_TRUE(same_bits(benchmark_A(GetParam().x, GetParam().y), GetParam().plain));
}

TEST_P(DotProduct, KahanCompensatedSum) {
  EXPECT_TRUE(same_bits(scalar_kahan(GetParam().x, GetParam().y), GetParam().kahan));
}

INSTANTIATE_TEST_SUITE_P(Cases, DotProduct, ::testing::ValuesIn(dot_cases()), CaseName());

struct NormCase {
  std::string name;
  std::vector<double> x;
  double expected;
};

std::vector<NormCase> norm_cases() {
  return {
      {"empty", {}, 0.0},
      {"minus_zero", {-0.0}, 0.0},
      {"three_four_five", {3.0, 4.0}, 5.0},
      {"overflow_not_rescaled", {1e200, 1e200}, inf},
      {"underflow_not_rescaled", {1e-170}, 0.0},
      {"subnormal_square_kept", {two_to(-537)}, two_to(-537)},
      {"nan_spreads", {1.0, nan}, nan},
      // Each square 2^-54 is absorbed by 1 in order.
      {"no_partial_sums", one_then_tiny(31, two_to(-27)), 1.0},
      // The second square rounded before the addition; fused, the last bit differs.
      {"no_fused_multiply_add", {0x1.ffffffap-1, 0x1.00000002p+0}, 0x1.6a09e6476cd91p+0},
  };
}

class Norm : public ::testing::TestWithParam<NormCase> {};

TEST_P(Norm, SquareRootOfOrderedSumOfSquares) {
  EXPECT_TRUE(same_bits(norm2(GetParam().x), GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, Norm, ::testing::ValuesIn(norm_cases()), CaseName());

// The data of blocks A, 5A and 5B: every product x*(1/x) rounds to 1 or to
// 1 - 2^-53, and each such term still raises the running sum by exactly 1.
TEST(VectorKernelsOnBenchData, ValuesAreKnownAndRepeatable) {
  const std::uint32_t n = 1400000;
  std::vector<double> x(n), y(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    x[i] = static_cast<double>(i % 219 + 1);
    y[i] = 1.0 / x[i];
  }
  EXPECT_TRUE(same_bits(benchmark_A(x, y), 1400000.0));
  EXPECT_TRUE(same_bits(scalar_kahan(x, y), 1400000.0));
  EXPECT_TRUE(same_bits(norm2(x), std::sqrt(22534068820.0)));

  EXPECT_TRUE(same_bits(benchmark_A(x, y), benchmark_A(x, y)));
  EXPECT_TRUE(same_bits(scalar_kahan(x, y), scalar_kahan(x, y)));
  EXPECT_TRUE(same_bits(norm2(x), norm2(x)));
}

}  // namespace test_cases
