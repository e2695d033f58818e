// The bit-identical schedules of B, C and D against the plain kernels, on
// every instruction set path this processor executes: shapes that leave a tail
// for every blocking factor, special values, random data of mixed signs and
// magnitudes, fused-evaluation traps, and bench's own sizes and data.
#include <cmath>
#include <cstdint>
#include <limits>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "benchmark.h"
#include "block_sizes.h"
#include "data_sets.h"
#include "schedules/schedule_path.h"
#include "schedules/schedules.h"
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

// Sizes that cross each blocking factor of a path: every size up to the
// factor, and one below, at and above each of its first three multiples. Taken
// from the path itself, so that a changed factor keeps its tails tested.
std::vector<std::size_t> crossing(std::initializer_list<std::size_t> factors) {
  std::set<std::size_t> sizes;
  for (const std::size_t factor : factors) {
    for (std::size_t n = 1; n <= factor; ++n) sizes.insert(n);
    for (std::size_t k = 1; k <= 3; ++k) sizes.insert({k * factor - 1, k * factor, k * factor + 1});
  }
  return {sizes.begin(), sizes.end()};
}

// One below, at and above each of the first three multiples of a factor too
// large to cross size by size.
std::vector<std::size_t> around_multiples(std::size_t factor) {
  std::vector<std::size_t> sizes;
  for (std::size_t k = 1; k <= 3; ++k) sizes.insert(sizes.end(), {k * factor - 1, k * factor, k * factor + 1});
  return sizes;
}

class Schedules : public ::testing::TestWithParam<const SchedulePath*> {
 protected:
  const SchedulePath& path() const { return *GetParam(); }
  std::mt19937_64 random{20261221};
};

TEST_P(Schedules, MatrixVectorShapes) {
  // rows advanced together, and the columns of a transposed block (one vector)
  for (const std::size_t M : crossing({path().matrix_vector_rows})) {
    for (const std::size_t N : crossing({path().lanes, 8})) {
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
  // the register tile's rows and columns, and its vectors of columns
  for (const std::size_t M : crossing({path().tile_rows})) {
    for (const std::size_t N : crossing({path().tile_columns, path().lanes})) {
      check(M, 1 + (7 * M + 3 * N) % 70, N, M - 1, 0);
    }
  }
  // every L up to 70: the k past the last whole square that A's packing transposes
  for (std::size_t L = 1; L <= 70; ++L) check(path().tile_rows + 1, L, path().tile_columns + 1, 0, L - 1);
  // the blocks of k, each resuming the sums of the one before, and the blocks of rows
  for (const std::size_t L : around_multiples(path().depth_block)) {
    check(path().tile_rows + 1, L, path().tile_columns + 1, 0, 0);
  }
  for (const std::size_t M : around_multiples(path().row_block)) {
    check(M, path().lanes + 1, path().tile_columns + 1, 0, 0);
  }
  check(path().row_block + 1, path().depth_block + 1, 2 * path().tile_columns + 1, 0, 0);
}

TEST_P(Schedules, MatrixMatrixWithFewerElementsThanOneRowOfB) {
  const Vector A = mixed(6, random), B = mixed(2, random);  // L = 3, N = 0
  EXPECT_TRUE(schedule_C(A, B, 2, path()).empty());
}

TEST_P(Schedules, HornerShapes) {
  // points advanced together, and the chunks the result is written in
  std::vector<std::size_t> sizes = crossing({path().horner_points, horner_chunk_points(path())});
  sizes.insert(sizes.begin(), 0);
  for (const std::size_t count : {1u, 2u, 3u, 7u, 14u, 31u}) {
    for (const std::size_t N : sizes) {
      const Vector coeff = mixed(count, random);
      for (const double scale : {1.0, 0.5}) {  // |x| around 1, where every term counts
        Vector x = mixed(N, random);
        for (double& e : x) e = scale * std::ldexp(e, -std::ilogb(e));
        ASSERT_TRUE(same_vector(schedule_D(coeff, x, path()), benchmark_D(coeff, x))) << count << " coefficients, " << N;
      }
    }
  }
}

TEST_P(Schedules, HornerPointsAtEveryAlignment) {
  // the path's loop over points, from each double of a vector's alignment:
  // a path that reads its points aligned takes the first ones one at a time
  const Vector coeff = mixed(7, random);
  for (const std::size_t N : crossing({path().horner_points})) {
    for (std::size_t offset = 0; offset < path().lanes; ++offset) {
      Vector all = mixed(N + offset, random);
      for (double& e : all) e = std::ldexp(e, -std::ilogb(e));
      const Vector x(all.begin() + static_cast<std::ptrdiff_t>(offset), all.end());
      Vector y(N);
      path().horner(coeff.data(), coeff.size(), all.data() + offset, y.data(), N);
      ASSERT_TRUE(same_vector(y, benchmark_D(coeff, x))) << N << " points from double " << offset;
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
  const MatrixVectorData B = matrix_vector_data(MB, NB);
  EXPECT_TRUE(same_vector(schedule_B(B.A, B.x, path()), benchmark_B(B.A, B.x)));

  const MatrixMatrixData C = matrix_matrix_data(MC, LC, NC);
  EXPECT_TRUE(same_vector(schedule_C(C.A, C.B, MC, path()), benchmark_C(C.A, C.B, MC)));

  const HornerData D = horner_data(p, ND);
  EXPECT_TRUE(same_vector(schedule_D(D.coeff, D.x, path()), benchmark_D(D.coeff, D.x)));
}

// The vector ceilings of the path: the read probe's sum in every stream count
// at every misalignment and tail length, and the throughput probes' chains,
// every step of each.
TEST_P(Schedules, ReadProbeSumsEveryElementAtAnyAlignment) {
  const std::size_t most = 64 * path().lanes * 8 + 17;  // several whole steps of the most streams
  std::vector<double> values(most + 2 * path().lanes);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i % 7 + 1);
  for (std::size_t n = 0; n < SchedulePath::stream_counts; ++n) {
    for (std::size_t offset = 0; offset <= 2 * path().lanes; ++offset) {
      double expected = 0.0;  // small whole numbers: exact in any order
      for (std::size_t count = 0; count <= most; ++count) {
        ASSERT_EQ(path().read_all[n](values.data() + offset, count), expected)
            << path().read_streams[n] << " streams, " << offset << " + " << count;
        if (count < most) expected += values[offset + count];
      }
    }
  }
}

// c chains of s = s * 0.5 + 1 per lane (fused or not), started at 1, 2, ...,
// c, after `steps` steps, summed as the fused probe sums them: the same
// doubles, so the same bits.
double fused_chains_sum(std::size_t chains, std::size_t lanes, std::size_t steps) {
  double total = 0.0;
  for (std::size_t c = 0; c < chains; ++c) {
    double s = 1.0 + static_cast<double>(c);
    for (std::size_t i = 0; i < steps; ++i) s = std::fma(s, 0.5, 1.0);
    double lane_sum = 0.0;
    for (std::size_t lane = 0; lane < lanes; ++lane) lane_sum += s;
    total += lane_sum;
  }
  return total;
}

// c pairs of chains per lane, p = p * a and s = s + p, products started at
// 1, 2, ..., c and sums at b, after `steps` steps, summed as the unfused
// probe sums them.
double pair_chains_sum(std::size_t chains, std::size_t lanes, std::size_t steps, double a, double b) {
  double total = 0.0;
  for (std::size_t c = 0; c < chains; ++c) {
    double p = 1.0 + static_cast<double>(c), s = b;
    for (std::size_t i = 0; i < steps; ++i) {
      p = p * a;
      s = s + p;
    }
    double lane_sum = 0.0;
    for (std::size_t lane = 0; lane < lanes; ++lane) lane_sum += s + p;
    total += lane_sum;
  }
  return total;
}

TEST_P(Schedules, ThroughputProbesRunEveryChainAndStep) {
  for (std::size_t n = 0; n < SchedulePath::chain_counts; ++n) {
    for (const std::size_t steps : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
      for (const double a : {-1.0, 0.75}) {  // the lab's, and one whose products shrink and round
        EXPECT_EQ(path().mul_add[n](a, 1.0, steps), pair_chains_sum(path().mul_add_chains[n], path().lanes, steps, a, 1.0))
            << path().mul_add_chains[n] << " chains, " << steps << " steps, a = " << a;
      }
    }
  }
  if (path().fused_mul_add == nullptr || !path().fused_runs_here()) GTEST_SKIP() << "no fused multiply-add here";
  for (const std::size_t steps : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
    EXPECT_EQ(path().fused_mul_add(0.5, 1.0, steps), fused_chains_sum(path().fused_chains, path().lanes, steps));
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, Schedules, ::testing::ValuesIn(runnable_schedule_paths()),
                         [](const ::testing::TestParamInfo<const SchedulePath*>& path_info) {
                           return std::string(schedule_path_name(*path_info.param));
                         });

TEST(SchedulePaths, TheChosenIsTheWidestAndTheBaselineOneIsLast) {
  const std::vector<const SchedulePath*> runnable = runnable_schedule_paths();
  ASSERT_FALSE(runnable.empty());
  for (const SchedulePath* path : runnable) {  // widest: no runnable path has more lanes than the chosen one
    EXPECT_GE(chosen_schedule_path().lanes, path->lanes) << schedule_path_name(*path);
  }
  const std::string baseline = schedule_path_name(*runnable.back());
  EXPECT_TRUE(baseline == "sse2" || baseline == "neon" || baseline == "generic") << baseline;
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx")) {
    EXPECT_GE(runnable.size(), 2u) << "a vector path beyond SSE2 runs here";
  }
#endif
}

}  // namespace

// Test names and messages show a path by its name.
void PrintTo(const SchedulePath* path, std::ostream* out) { *out << schedule_path_name(*path); }
