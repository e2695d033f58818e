// A ceiling probe added as a row of the probes' table with a loop of its own,
// through every wing: registered and measured by Google Benchmark for real,
// read by the analysis as its row's kind says, and named in the summary.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "analyse/analysis.h"
#include "measure/ceilings.h"
#include "measure/lab_reporter.h"
#include "model/ceiling_probes.h"
#include "model/results_names.h"
#include "model/run_names.h"
#include "probes/probe_path.h"
#include "report/summary.h"

namespace {

constexpr char divide_latency[] = "ceiling/divide_latency";

// Dependent divisions: x = 3 / x goes between 1 and 3, never leaving the normal range.
void dependent_divisions(benchmark::State& state, const ProbePath*) {
  constexpr std::uint64_t steps = 1 << 14;
  double numerator = 3.0;
  benchmark::DoNotOptimize(numerator);
  for (auto _ : state) {
    double x = 1.0;
    for (std::uint64_t i = 0; i < steps; ++i) x = numerator / x;
    benchmark::DoNotOptimize(x);
  }
  set_seconds_per_step(state, steps);
}

bool positive_and_finite(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() && std::isfinite(found->get<double>()) && found->get<double>() > 0.0;
}

TEST(ProbeRow, IsMeasuredAnalysedAndSummarised) {
  std::vector<CeilingProbe> table = ceiling_probes();
  table.push_back({divide_latency, CeilingProbe::latency, "dependent division", false, false, false, 1.0, 0.0,
                   "division latency", "one division at a time"});
  std::vector<ProbeLoop> loops = ceiling_probe_loops();
  loops.push_back({divide_latency, dependent_divisions});
  register_ceilings(CacheSizes{}, *runnable_probe_paths().front(), true, table, loops);  // quick: a short minimum time
  // the new probe, and the clock that puts it in cycles
  std::string program = "probe_row_test", filter = "--benchmark_filter=^ceiling/(core_clock|divide_latency)/",
              repetitions_flag = "--benchmark_repetitions=2";
  char* argv[] = {program.data(), filter.data(), repetitions_flag.data()};
  int argc = 3;
  benchmark::Initialize(&argc, argv);
  LabReporter reporter(2, true);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  ASSERT_TRUE(reporter.failures().empty()) << reporter.failures().front();

  // measured: its repetitions in the results, each with its steps' time
  const Json results = Json::parse(reporter.json());
  int repetitions = 0;
  for (const Json& entry : results[key::benchmarks]) {
    if (benchmark_name(entry[key::run_name]) != divide_latency || entry[key::run_type] != "iteration") continue;
    ++repetitions;
    EXPECT_TRUE(positive_and_finite(entry, key::real_time)) << entry;
    EXPECT_TRUE(positive_and_finite(entry, key::s_per_step)) << entry;
  }
  EXPECT_EQ(repetitions, 2) << results[key::benchmarks];

  // analysed: a latency, so in cycles a step
  const Json analysis = analyse(results, table).figures;
  ASSERT_TRUE(analysis[key::ceilings].contains(divide_latency)) << analysis[key::ceilings];
  const Json& figure = analysis[key::ceilings][divide_latency];
  EXPECT_TRUE(positive_and_finite(figure, key::s_per_step)) << figure;
  EXPECT_TRUE(positive_and_finite(figure, key::cycles_per_step)) << figure;
  EXPECT_FALSE(figure.contains(key::steps_per_cycle)) << figure;
  bool roof = false;
  for (const Json& drawn : analysis[key::roofline][key::compute_roofs]) roof = roof || drawn[key::name] == "division latency";
  EXPECT_TRUE(roof) << analysis[key::roofline];

  // summarised: its line, in its unit's words
  const std::string text = summary(results, analysis, table);
  const std::size_t line = text.find("\n  divide_latency ");
  ASSERT_NE(line, std::string::npos) << text;
  EXPECT_NE(text.substr(line, text.find('\n', line + 1) - line).find(" cycles per dependent division"), std::string::npos)
      << text;
}

}  // namespace
