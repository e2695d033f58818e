// The bit-identical schedules of B, C and D against the plain kernels, on
// every instruction set path this processor executes: shapes that leave a tail
// for every blocking factor, special values, random data of mixed signs and
// magnitudes, fused-evaluation traps, and bench's own sizes and data.
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "benchmark.h"
#include "block_sizes.h"
#include "data_sets.h"
#include "schedules.h"
#include "test_support.h"

namespace {

using Vector = std::vector<double>;

// Random doubles of both signs over 2^-40 ... 2^40: sums of such terms round
// differently in almost any other order or with a fused multiply-add.
Vector mixed(std::size_t count, std::mt19937_64& random) {
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-40, 40), sign(0, 1);
  Vector v(count);
  for (double& e : v) e = (sign(random) ? -1.0 : 1.0) * std::ldexp(mantissa(random), exponent(random));
  return v;
}

// Mixed data with one in four elements replaced by a special value.
Vector with_specials(std::size_t count, std::mt19937_64& random) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double specials[] = {0.0,  -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min(), -1e-310, 1e308, -1e308,
                             std::numeric_limits<double>::max()};
  Vector v = mixed(count, random);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(specials) - 1), quarter(0, 3);
  for (double& e : v) {
    if (quarter(random) == 0) e = specials[pick(random)];
  }
  return v;
}

// Lengths that leave every remainder for blocking factors 2 to 24.
const std::size_t widths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15, 16, 17, 23, 24, 25, 31, 33, 47, 48, 49, 70};

class Schedules : public ::testing::TestWithParam<const SchedulePath*> {
 protected:
  const SchedulePath& path() const { return *GetParam(); }
  std::mt19937_64 random{20261221};
};

TEST_P(Schedules, MatrixVectorShapes) {
  for (std::size_t M = 1; M <= 70; ++M) {
    for (const std::size_t N : widths) {
      for (const std::size_t beyond : {std::size_t{0}, N - 1}) {  // elements past the last whole row
        const Vector A = mixed(M * N + beyond, random), x = mixed(N, random);
        ASSERT_TRUE(same_vector(schedule_B(A, x, path()), benchmark_B(A, x))) << M << " x " << N << " + " << beyond;
      }
    }
  }
}

TEST_P(Schedules, MatrixMatrixShapes) {
  auto check = [&](std::size_t M, std::size_t L, std::size_t N, std::size_t beyond_A, std::size_t beyond_B) {
    const Vector A = mixed(M * L + beyond_A, random), B = mixed(L * N + beyond_B, random);
    const auto rows = static_cast<std::uint32_t>(M);
    ASSERT_TRUE(same_vector(schedule_C(A, B, rows, path()), benchmark_C(A, B, rows)))
        << M << " x " << L << " times " << L << " x " << N << ", +" << beyond_A << " +" << beyond_B;
  };
  for (std::size_t M = 1; M <= 70; ++M) {
    for (const std::size_t N : widths) check(M, 1 + (7 * M + 3 * N) % 70, N, M - 1, 0);
  }
  for (std::size_t L = 1; L <= 70; ++L) check(9, L, 25, 0, L - 1);
}

TEST_P(Schedules, MatrixMatrixWithFewerElementsThanOneRowOfB) {
  const Vector A = mixed(6, random), B = mixed(2, random);  // L = 3, N = 0
  EXPECT_TRUE(schedule_C(A, B, 2, path()).empty());
}

TEST_P(Schedules, HornerShapes) {
  for (const std::size_t count : {1u, 2u, 3u, 7u, 14u, 31u}) {
    for (std::size_t N = 0; N <= 70; ++N) {
      const Vector coeff = mixed(count, random);
      for (const double scale : {1.0, 0.5}) {  // |x| around 1, where every term counts
        Vector x = mixed(N, random);
        for (double& e : x) e = scale * std::ldexp(e, -std::ilogb(e));
        ASSERT_TRUE(same_vector(schedule_D(coeff, x, path()), benchmark_D(coeff, x))) << count << " coefficients, " << N;
      }
    }
  }
}

TEST_P(Schedules, HornerOfNoPointsReadsNoCoefficient) {
  EXPECT_TRUE(schedule_D({}, {}, path()).empty());
}

TEST_P(Schedules, SpecialValues) {
  for (int trial = 0; trial < 20; ++trial) {
    const Vector A = with_specials(67 * 29, random), x = with_specials(29, random);
    ASSERT_TRUE(same_vector(schedule_B(A, x, path()), benchmark_B(A, x)));
    const Vector B = with_specials(29 * 53, random);
    ASSERT_TRUE(same_vector(schedule_C(A, B, 67, path()), benchmark_C(A, B, 67)));
    const Vector coeff = with_specials(5, random), points = with_specials(203, random);
    ASSERT_TRUE(same_vector(schedule_D(coeff, points, path()), benchmark_D(coeff, points)));
  }
}

// Rounded before the addition, (1 + 2^-30)^2 cancels against -(1 + 2^-29) to
// +0.0; fused, it leaves 2^-60. Enough results that every vector path runs.
TEST_P(Schedules, ProductsAreRoundedBeforeTheyAreAdded) {
  constexpr std::size_t many = 100;
  Vector rows, column_pairs(2 * many);
  for (std::size_t i = 0; i < many; ++i) rows.insert(rows.end(), {minus_a29, a30});
  for (std::size_t j = 0; j < many; ++j) {
    column_pairs[j] = 1.0;
    column_pairs[many + j] = a30;
  }
  const Vector zeros(many, 0.0), all_zeros(many * many, 0.0);
  EXPECT_TRUE(same_vector(schedule_B(rows, {1.0, a30}, path()), zeros));
  EXPECT_TRUE(same_vector(schedule_C(rows, column_pairs, many, path()), all_zeros));
  EXPECT_TRUE(same_vector(schedule_D({minus_a29, a30}, Vector(many, a30), path()), zeros));
}

TEST_P(Schedules, BenchSizesAndData) {
  Vector AB(MB * NB, 0.0), xB(NB, 0.0);
  fill_matrix(AB, MB, NB);
  for (std::uint32_t j = 0; j < NB; ++j) xB[j] = 1.0 / AB[17 * NB + j];
  EXPECT_TRUE(same_vector(schedule_B(AB, xB, path()), benchmark_B(AB, xB)));

  Vector AC(MC * LC, 0.0), BC(LC * NC, 0.0);
  fill_matrix(AC, MC, LC);
  fill_matrix(BC, LC, NC);
  EXPECT_TRUE(same_vector(schedule_C(AC, BC, MC, path()), benchmark_C(AC, BC, MC)));

  Vector coeff(p, 0.0), xD(ND, 0.0);
  fill_pattern(coeff);
  fill_pattern(xD);
  EXPECT_TRUE(same_vector(schedule_D(coeff, xD, path()), benchmark_D(coeff, xD)));
}

INSTANTIATE_TEST_SUITE_P(Paths, Schedules, ::testing::ValuesIn(runnable_schedule_paths()),
                         [](const ::testing::TestParamInfo<const SchedulePath*>& path_info) {
                           return std::string(schedule_path_name(*path_info.param));
                         });

TEST(SchedulePaths, TheChosenIsTheWidestAndThePortableOneIsLast) {
  const std::vector<const SchedulePath*> runnable = runnable_schedule_paths();
  ASSERT_FALSE(runnable.empty());
  EXPECT_EQ(&chosen_schedule_path(), runnable.front());
  const std::string portable = schedule_path_name(*runnable.back());
  EXPECT_TRUE(portable == "sse2" || portable == "neon" || portable == "generic") << portable;
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx")) {
    EXPECT_GE(runnable.size(), 2u) << "a vector path beyond SSE2 runs here";
  }
#endif
}

}  // namespace

// Test names and messages show a path by its name.
void PrintTo(const SchedulePath* path, std::ostream* out) { *out << schedule_path_name(*path); }
