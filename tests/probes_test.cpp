// The vector ceilings of every probe path this processor executes: the read
// probe's sum in every stream count at every misalignment and tail length,
// and the throughput probes' chains, every step of each.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "probes/probe_path.h"

namespace {

class Probes : public ::testing::TestWithParam<const ProbePath*> {
 protected:
  const ProbePath& path() const { return *GetParam(); }
};

TEST_P(Probes, ReadProbeSumsEveryElementAtAnyAlignment) {
  const std::size_t most = 64 * path().lanes * 8 + 17;  // several whole steps of the most streams
  std::vector<double> values(most + 2 * path().lanes);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i % 7 + 1);
  for (std::size_t n = 0; n < ProbePath::stream_counts; ++n) {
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

TEST_P(Probes, ThroughputProbesRunEveryChainAndStep) {
  for (std::size_t n = 0; n < ProbePath::chain_counts; ++n) {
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

INSTANTIATE_TEST_SUITE_P(Paths, Probes, ::testing::ValuesIn(runnable_probe_paths()),
                         [](const ::testing::TestParamInfo<const ProbePath*>& path_info) {
                           return std::string(path_info.param->name);
                         });

TEST(ProbePaths, TheBaselineOneIsLastAndNamesMatchPlainbits) {
  const std::vector<const ProbePath*> runnable = runnable_probe_paths();
  ASSERT_FALSE(runnable.empty());
  const std::string baseline = runnable.back()->name;
  EXPECT_TRUE(baseline == "sse2" || baseline == "neon" || baseline == "generic") << baseline;
  for (const ProbePath* path : runnable) EXPECT_EQ(probe_path_named(path->name), path);
  EXPECT_EQ(probe_path_named("no such path"), nullptr);
}

}  // namespace

// Test names and messages show a path by its name.
void PrintTo(const ProbePath* path, std::ostream* out) { *out << path->name; }
