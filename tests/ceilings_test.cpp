// The step probes run for a fixed number of iterations: the time measured is
// s_per_step times the steps each credits, and those steps are the ones its
// loop ran, whole steps of every chain.
#include "measure/ceilings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/ceiling_probes.h"
#include "model/results_names.h"
#include "probes/probe_path.h"

namespace {

class Collected : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& reported) override { runs.insert(runs.end(), reported.begin(), reported.end()); }
  std::vector<Run> runs;
};

double counter(const benchmark::BenchmarkReporter::Run& run, const char* name) {
  const auto found = run.counters.find(name);
  return found == run.counters.end() ? 0.0 : found->second.value;
}

TEST(StepProbes, CreditTheStepsTheirLoopsRan) {
  constexpr benchmark::IterationCount iterations = 3;
  for (benchmark::internal::Benchmark* probe : register_ceilings(CacheSizes{}, *runnable_probe_paths().front(), false)) {
    probe->Iterations(iterations)->Repetitions(1);
  }
  std::string step_probes;  // every row of the table that counts steps: all but the traffic's
  for (const CeilingProbe& row : ceiling_probes()) {
    if (row.rate != CeilingProbe::traffic) step_probes += (step_probes.empty() ? "" : "|") + std::string(row.name);
  }
  std::string program = "ceilings_test", filter = "--benchmark_filter=^(" + step_probes + ")/";
  char* argv[] = {program.data(), filter.data()};
  int argc = 2;
  benchmark::Initialize(&argc, argv);
  Collected collected;
  ASSERT_GE(benchmark::RunSpecifiedBenchmarks(&collected), 5u);
  for (const auto& run : collected.runs) {
    SCOPED_TRACE(run.benchmark_name());
    ASSERT_EQ(run.iterations, iterations);
    const double s_per_step = counter(run, key::s_per_step);
    ASSERT_GT(s_per_step, 0.0);
    // the steps credited, from the time measured: a whole number, and for
    // the vector probes a whole number of steps of each chain
    const double steps = run.real_accumulated_time / (s_per_step * static_cast<double>(iterations));
    EXPECT_NEAR(steps, std::round(steps), 1e-6 * steps);
    if (const double chains = counter(run, key::chains); chains > 0.0) {
      EXPECT_EQ(std::fmod(std::round(steps), chains), 0.0) << steps << " steps over " << chains << " chains";
    }
    // the counters its row of the probes' table says it reports, and no other
    const CeilingProbe* row = find_ceiling_probe(run.run_name.function_name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(counter(run, key::lanes) > 0.0, row->lanes);
    EXPECT_EQ(counter(run, key::chains) > 0.0, row->chains);
    EXPECT_EQ(counter(run, key::streams) > 0.0, row->streams);
  }
}

// A row of the probes' table that no loop measures is refused, naming it:
// a row added without its loop, and a row whose loop the loops given lack.
TEST(StepProbes, ARowWithoutALoopIsRefused) {
  std::vector<CeilingProbe> with_a_row = ceiling_probes();
  with_a_row.push_back({"ceiling/divide_latency", CeilingProbe::latency, "dependent division", false, false, false,
                        1.0, 0.0});
  std::vector<ProbeLoop> without_a_loop = ceiling_probe_loops();
  without_a_loop.erase(without_a_loop.begin());
  const struct {
    const std::vector<CeilingProbe>& table;
    const std::vector<ProbeLoop>& loops;
    const char* refused;
  } cases[] = {{with_a_row, ceiling_probe_loops(), "ceiling/divide_latency"},
               {ceiling_probes(), without_a_loop, ceiling_probe_loops().front().name}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    try {
      register_ceilings(CacheSizes{}, *runnable_probe_paths().front(), false, c.table, c.loops);
      ADD_FAILURE() << "registered a probe that nothing measures";
    } catch (const std::logic_error& refused) {
      EXPECT_NE(std::string(refused.what()).find(c.refused), std::string::npos) << refused.what();
    }
  }
}

}  // namespace
