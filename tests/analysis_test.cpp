// The analysis of a results file, on a small fixture whose figures are
// chosen so that every expectation can be worked out by hand
// (fixtures/analysis-small.json): the ceilings are round numbers of seconds
// per step and per byte, and each benchmark's fastest repetition is set
// against them.
#include "analyse/analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "analysis_fixture.h"
#include "report/summary.h"

namespace {

// One figure of the analysis and its value, worked out by hand.
struct Expected {
  // block, kind and key are the path to the figure under the analysis's "blocks": A, kernel,
  // best_s reads blocks/A/kernel/best_s.
  const char* block;
  const char* kind;  // kernel, openblas, schedule
  const char* key;
  // Compared within 1e-12 of its own size, so an expected 0 would have to be met exactly.
  double value;
};

// One analysis of the unchanged fixture serves the whole test: the table checks the numbers, the
// lines after it which ceiling a bound comes from. A fraction is the bound over the best time, so
// a figure at its ceiling has 1; a speedup is the kernel's time over the other variant's.
TEST(Analysis, EveryBoundKindOnTheFixture) {
  const Json analysis = analyse(fixture()).figures;
  // The measured times left out of the table follow from it. ddot's 1.25 ms gives 1.5 / 1.25 = 1.2
  // and 1.0 / 1.25 = 0.8. B's kernel makes 1700 x 1700 = 2.89e6 dependent additions, 2.89 ms at 1
  // ns, against 3.2 ms measured; its schedule at 1.25 ms gives 3.2 / 1.25 = 2.56. D's kernel takes
  // 13 ms and its schedule 6.5 ms. 5B's 4 x 1.4e6 additions are 5.6 ms of the 7 ms measured.
  const Expected cases[] = {
      // A: 1.4e6 dependent additions at 1 ns (the fastest add_latency) against reading 22.4 MB in 1 ms
      {"A", "kernel", "best_s", 1.5e-3},
      {"A", "kernel", "compute_bound_s", 1.4e-3},
      {"A", "kernel", "bandwidth_bound_s", 1.0e-3},
      {"A", "kernel", "bound_s", 1.4e-3},
      {"A", "kernel", "fraction", 1.4 / 1.5},
      {"A", "kernel", "median_s", 1.55e-3},
      {"A", "openblas", "speedup", 1.2},
      // ddot against reading A's working set once, 1 ms
      {"A", "openblas", "bound_s", 1.0e-3},
      {"A", "openblas", "fraction", 0.8},
      {"A", "openblas", "rel_diff", 1e-16},
      // B: its schedule bound by reading its matrix once, 1 ms
      {"B", "kernel", "fraction", 2.89 / 3.2},
      {"B", "schedule", "bound_s", 1.0e-3},
      {"B", "schedule", "fraction", 0.8},
      {"B", "schedule", "speedup", 2.56},
      {"B", "schedule", "same_bits", 1},
      // C: 1e9 pairs, 4 lanes at a time, at 0.5 ns a vector
      {"C", "kernel", "fraction", 0.8},
      {"C", "schedule", "bound_s", 0.125},
      {"C", "schedule", "fraction", 0.8},
      // D: 26e6 independent pairs at 0.25 ns; the schedule's pairs (3.25 ms) take longer than the copy (2 ms)
      {"D", "kernel", "compute_bound_s", 6.5e-3},
      {"D", "kernel", "fraction", 0.5},
      {"D", "schedule", "bound_s", 3.25e-3},
      {"D", "schedule", "speedup", 2.0},
      // 5A reads one vector, half of A's bytes; 5B chains four additions per element and shares A's probe
      {"5A", "kernel", "bandwidth_bound_s", 0.5e-3},
      {"5A", "kernel", "fraction", 0.8},
      {"5B", "kernel", "compute_bound_s", 5.6e-3},
      {"5B", "kernel", "bandwidth_bound_s", 1.0e-3},
      {"5B", "kernel", "fraction", 0.8},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(std::string(e.block) + " " + e.kind + " " + e.key);
    // ASSERT ends the test at the first missing key, before the next line looks it up in a const
    // object, where it could not be added.
    ASSERT_TRUE(block(analysis, e.block, e.kind).contains(e.key));
    // The tolerance is relative because the values run from 1e-16 to 2.56: an absolute 1e-12 would
    // accept a rel_diff of 0.
    EXPECT_NEAR(block(analysis, e.block, e.kind)[e.key].get<double>(), e.value, 1e-12 * std::abs(e.value));
  }
  // A's additions each wait for the one before, so the latency of an addition limits it; D's
  // points are independent chains, so the rate at which pairs can be issued does.
  EXPECT_EQ(block(analysis, "A", "kernel")["binds"], "latency");
  EXPECT_EQ(block(analysis, "A", "kernel")["bound"], "ceiling/add_latency");
  EXPECT_EQ(block(analysis, "D", "kernel")["binds"], "throughput");
  // The longer of two times binds a schedule. B's 2.89e6 pairs, 4 at a time at 0.5 ns, take 0.36
  // ms, less than the 1 ms read; D's pairs outlast its copy.
  EXPECT_EQ(block(analysis, "B", "schedule")["bound"], "ceiling/read/block_B");
  EXPECT_EQ(block(analysis, "C", "schedule")["bound"], "ceiling/vector/mul_add_throughput");
  EXPECT_EQ(block(analysis, "D", "schedule")["bound"], "ceiling/vector/mul_add_throughput");
  EXPECT_EQ(block(analysis, "A", "openblas")["name"], "ddot");
  EXPECT_FALSE(analysis["blocks"]["B"].contains("openblas")) << "a benchmark that failed has no figure";
  EXPECT_TRUE(analysis["above_ceiling"].empty());
  EXPECT_TRUE(analysis["missing_ceilings"].empty());
  EXPECT_EQ(analysis["model"], analysis_model);
  EXPECT_EQ(analysis["run_order"], "interleaved");
  EXPECT_EQ(analysis["repetitions"]["measured"], 25);
}

TEST(Analysis, CeilingsInBenchsUnits) {
  const Json analysis = analyse(fixture()).figures;
  const Json& read = analysis["ceilings"]["ceiling/read/block_A"];
  // 22.4e9 bytes per second are about 20.9 units of 2^30, as in bench's own GiByte/s line.
  EXPECT_DOUBLE_EQ(read["GiByte/s"].get<double>(), 22400000 / 1e-3 / (1024.0 * 1024.0 * 1024.0));
  const Json& latency = analysis["ceilings"]["ceiling/add_latency"];
  // Best time and time per step must come from the same repetition, the 1.0 ms one; the other
  // would give 1.1 ns a step.
  EXPECT_DOUBLE_EQ(latency["best_s"].get<double>(), 1.0e-3);
  EXPECT_DOUBLE_EQ(latency["s_per_step"].get<double>(), 1.0e-9) << "the fastest repetition's";
  // The 6.7% is the sample standard deviation over the mean: 0.0707 / 1.05.
  EXPECT_EQ(latency["unstable"], 1) << "1.1 and 1.0 ms spread by 6.7%";
  EXPECT_EQ(analysis["ceilings"]["ceiling/vector/mul_add_throughput"]["lanes"], 4);
}

// A step of the clock probe counts as one cycle, so its time per step is the inverse of the
// frequency. The fixture has no such probe; the test adds one of 1/3 ns, a 3 GHz clock, and the
// other ceilings can then be given in cycles.
TEST(Analysis, FiguresInCyclesOfTheMeasuredClock) {
  Json results = fixture();
  const Json clock = {{"run_name", "ceiling/core_clock/real_time"}, {"run_type", "iteration"},
                      {"real_time", 1.0 / 3.0}, {"time_unit", "ms"}, {"s_per_step", 1.0 / 3e9}, {"started_s", 0.5}};
  results["benchmarks"].push_back(clock);
  const Json analysis = analyse(results).figures;
  // 1e-3 Hz in 3e9 leaves room for rounding alone, since inverting 1 / 3e9 need not give 3e9 back
  // exactly.
  EXPECT_NEAR(analysis["core_clock"]["hz"].get<double>(), 3e9, 1e-3);
  const Json& ceilings = analysis["ceilings"];
  // A latency is given as cycles per step, 1 ns x 3 GHz = 3. A throughput is given the other way
  // up: 0.25 ns is 0.75 of a cycle, so 4/3 steps fit in one. A read is given in bytes, 22.4e9 /
  // 3e9 = 7.47 per cycle.
  EXPECT_NEAR(ceilings["ceiling/add_latency"]["cycles_per_step"].get<double>(), 3.0, 1e-12);
  EXPECT_NEAR(ceilings["ceiling/mul_add_throughput"]["steps_per_cycle"].get<double>(), 4.0 / 3.0, 1e-12);
  EXPECT_NEAR(ceilings["ceiling/read/block_A"]["bytes_per_cycle"].get<double>(), 22.4e9 / 3e9, 1e-9);
  // In its own cycles the clock would come to 1 by definition, so it has no such figure.
  EXPECT_FALSE(ceilings["ceiling/core_clock"].contains("cycles_per_step"));
  EXPECT_TRUE(analyse(fixture()).figures["core_clock"]["hz"].is_null()) << "no clock, no cycles";
  EXPECT_NE(summary(results, analysis).find("1 ns, 3 cycles per dependent addition"), std::string::npos)
      << summary(results, analysis);
}

// A probe is one row of the table: with its row, a new latency probe is
// given in cycles a step, drawn as a roof and summarised in its unit's words,
// named by its row alone; without it, its name alone makes it no latency. The
// chart draws its roof in a style of its own (benchlab_test.py, RooflineRoofs).
TEST(Analysis, AProbeAddedAsARowIsAnalysedDrawnAndSummarised) {
  Json results = fixture();
  // The first pair's type is written out so that the list's element type can be deduced; the
  // second pair's braces then convert to it. Each entry is one step long: its real_time is the
  // step's time in ns.
  for (const auto& [name, step_s] : {std::pair<const char*, double>{"ceiling/core_clock", 1.0 / 3e9},
                                     {"ceiling/divide_latency", 4e-9}}) {
    results["benchmarks"].push_back({{"run_name", std::string(name) + "/real_time"}, {"run_type", "iteration"},
                                     {"real_time", step_s * 1e9}, {"time_unit", "ns"}, {"s_per_step", step_s},
                                     {"started_s", 0.5}});
  }
  // A copy of the table, so the added row reaches only the calls that are handed probes.
  std::vector<CeilingProbe> probes = ceiling_probes();
  probes.push_back({"ceiling/divide_latency", CeilingProbe::latency, "dependent division", false, false, false, 1.0,
                    0.0, "division latency", "one division at a time"});
  const Json analysis = analyse(results, probes).figures;
  const Json& divide = analysis["ceilings"]["ceiling/divide_latency"];
  // 4 ns at 3 GHz are 12 cycles.
  EXPECT_NEAR(divide["cycles_per_step"].get<double>(), 12.0, 1e-9);
  // The row appended last gives the first roof. It counts one operation per step: 0.25e9 per
  // second, about 0.23 in units of 2^30.
  const Json& roof = analysis["roofline"]["compute_roofs"][0];
  EXPECT_EQ(roof["name"], "division latency");
  EXPECT_NEAR(roof["gflops"].get<double>(), 1.0 / 4e-9 / (1024.0 * 1024.0 * 1024.0), 1e-9);
  const std::string text = summary(results, analysis, probes);
  EXPECT_NE(text.find("4 ns, 12 cycles per dependent division"), std::string::npos) << text;

  // The same results with the default table: the probe is still analysed, but as a throughput,
  // 1/12 of a step per cycle. The Json is taken by value because the Analysis is a temporary, and
  // a reference into its figures would dangle.
  const Json unlisted = analyse(results).figures["ceilings"]["ceiling/divide_latency"];
  EXPECT_FALSE(unlisted.contains("cycles_per_step"));
  EXPECT_NEAR(unlisted["steps_per_cycle"].get<double>(), 1.0 / 12.0, 1e-9);
}

// The roofline's roofs and points, in GFLOPS of 2^30 flops per second.

TEST(Analysis, TheRooflineFromTheCeilingsAndBlocks) {
  constexpr double gibi = 1024.0 * 1024.0 * 1024.0;
  Json results = fixture();
  // Marked before the analysis, so that the last two checks can follow the mark to the point of
  // C's kernel and see that the schedule's point stays clear.
  entry(results, "kernel/C")["disturbed"] = 1;
  const Json roofline = analyse(results).figures["roofline"];
  const Json& reads = roofline["bandwidth_roofs"];
  // The sizes are asserted, here and for the compute roofs, because the checks after them index
  // the arrays.
  ASSERT_EQ(reads.size(), 2u) << "the levels measured, not the blocks' working sets: " << reads;
  EXPECT_EQ(reads[0]["level"], "L1d");
  // 16384 bytes in 100 ns are 163.84e9 bytes per second, about 152.6 GiByte/s.
  EXPECT_DOUBLE_EQ(reads[0]["GiByte/s"].get<double>(), 16384 / 100e-9 / gibi);
  EXPECT_EQ(reads[1]["level"], "L3");
  const Json& compute = roofline["compute_roofs"];
  ASSERT_EQ(compute.size(), 3u) << "no fused probe in the fixture: " << compute;
  // Listed in the order expected, since they are compared by index. A pair is 2 flops, so 4 lanes
  // make 8 per 0.5 ns step (14.9 GFLOPS), a scalar pair makes 2 per 0.25 ns (7.45), and pairs that
  // wait for each addition make 2 per 1 ns (1.86).
  const std::pair<const char*, double> roofs[] = {{"vector pairs, unfused", 8 / 0.5e-9 / gibi},
                                                  {"scalar pairs", 2 / 0.25e-9 / gibi},
                                                  {"dependent-add latency", 2 / 1e-9 / gibi}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(compute[i]["name"], roofs[i].first);
    EXPECT_DOUBLE_EQ(compute[i]["gflops"].get<double>(), roofs[i].second) << roofs[i].first;
  }
  // Keyed by label so that the checks do not depend on the points' order.
  std::map<std::string, Json> points;
  for (const Json& point : roofline["points"]) points[point["label"].get<std::string>()] = point;
  // count and not [], because indexing the map would add the very label that must be absent.
  EXPECT_EQ(points.count("dgemv"), 0u) << "a failed benchmark has no point";
  // Intensity is flops per byte: A's 2.8e6 over 22.4e6 is 0.125. C's 2e9 flops over its three 1000
  // x 1000 matrices of 8-byte elements, 24e6 bytes, come to 83.3.
  EXPECT_DOUBLE_EQ(points["A kernel"]["intensity"].get<double>(), 0.125);
  // Kernel and ddot are credited with the same 2.8e6 flops, so only their times set them apart:
  // 1.74 GFLOPS at 1.5 ms, 2.09 at 1.25 ms.
  EXPECT_DOUBLE_EQ(points["A kernel"]["gflops"].get<double>(), 2.8e6 / 1.5e-3 / gibi);
  EXPECT_DOUBLE_EQ(points["ddot"]["gflops"].get<double>(), 2.8e6 / 1.25e-3 / gibi);
  EXPECT_EQ(points["ddot"]["block"], "A");
  EXPECT_DOUBLE_EQ(points["C schedule"]["intensity"].get<double>(), 2e9 / 24e6);
  EXPECT_EQ(points["C kernel"]["disturbed"], 1);
  EXPECT_EQ(points["C schedule"]["disturbed"], 0);
}

TEST(Analysis, SweepPoints) {
  const Json sweep = analyse(fixture()).figures["sweep"];
  // 4 MiB: 262144 dependent additions at 1 ns, in the L3 and read by its probe at its size
  const Json& long_chains = sweep["sweep/A/4194304"];
  // A pair of doubles is 16 bytes, so 4194304 bytes hold 262144 pairs. Their additions take 0.262
  // ms, longer than the 0.1 ms read, and the latency binds.
  EXPECT_EQ(long_chains["bound"], "ceiling/add_latency");
  EXPECT_NEAR(long_chains["fraction"].get<double>(), 0.8, 1e-12);
  EXPECT_NEAR(long_chains["bandwidth_bound_s"].get<double>(), 100e-6, 1e-15);
  // a 90 x 90 matrix: rows that overlap, bound by issuing its 8100 pairs at 0.25 ns; read as from the L1d,
  // since 64 KiB is less than the L2 probe's 256 KiB
  const Json& short_rows = sweep["sweep/B/65536"];
  // 65536 bytes hold 8192 doubles, and 90 x 90 = 8100 is the largest square matrix that fits. Its
  // pairs take 2.025 us, so a fraction of 0.5 means 4.05 us measured.
  EXPECT_EQ(short_rows["chains_overlap"], 1);
  EXPECT_EQ(short_rows["bound"], "ceiling/mul_add_throughput");
  EXPECT_NEAR(short_rows["fraction"].get<double>(), 0.5, 1e-12);
  // The matrix and its two vectors of 90 elements are 66240 bytes. At 16384 per 100 ns they take
  // 0.40 us, well under the pairs' 2.025 us.
  EXPECT_NEAR(short_rows["bandwidth_bound_s"].get<double>(), 8.0 * (8100 + 180) * 100e-9 / 16384, 1e-18);
}

// A fixture changed in one way, and what the analysis must then say.
struct Variation {
  // Shown with each failure through SCOPED_TRACE, so it states the rule that the case tests.
  const char* name;
  // Edits a fresh fixture in place before the analysis runs; an empty body tests the fixture as it
  // is.
  std::function<void(Json&)> change;
  // An ASSERT that fails in here leaves only this function, so the roofline check after it still
  // runs.
  std::function<void(const Analysis&)> check;
};

// The roofline draws the figures that the analysis gives: a point per
// block's figure with its marks, each schedule's own roof through its bound,
// each compute roof marked as its ceiling is.
void expect_roofline_of_the_figures(const Json& analysis) {
  constexpr double gibi = 1024.0 * 1024.0 * 1024.0;
  const Json& roofline = analysis["roofline"];
  // Counted from the blocks themselves, so a figure that lost its point shows as a difference in
  // size.
  std::size_t figures = 0;
  for (const auto& [name, row] : analysis["blocks"].items()) {
    for (const char* variant : {"kernel", "schedule", "openblas"}) figures += row.contains(variant) ? 1 : 0;
  }
  EXPECT_EQ(roofline["points"].size(), figures);
  for (const Json& point : roofline["points"]) {
    SCOPED_TRACE(point["label"].get<std::string>());
    // Block and variant lead from a point back to the figure it was drawn from.
    const Json& row = analysis["blocks"][point["block"].get<std::string>()];
    const Json& figure = row[point["variant"].get<std::string>()];
    for (const char* mark : {"disturbed", "above_ceiling", "ceiling_drifted"}) {
      // A figure without the mark counts as 0, and its point must then show 0 as well.
      EXPECT_EQ(point[mark], figure.value(mark, 0)) << mark;
    }
    EXPECT_DOUBLE_EQ(point["gflops"].get<double>(),
                     row["facts"]["flops"].get<double>() / figure["best_s"].get<double>() / gibi);
  }
  for (const Json& roof : roofline["schedule_roofs"]) {
    const Json& row = analysis["blocks"][roof["block"].get<std::string>()];
    const Json& schedule = row["schedule"];
    // A schedule's roof is the bandwidth that its bound amounts to, the block's bytes over the
    // bound's seconds, and it carries the name of the probe that binds.
    EXPECT_EQ(roof["probe"], schedule["bound"]);
    EXPECT_DOUBLE_EQ(roof["GiByte/s"].get<double>(),
                     row["facts"]["bytes"].get<double>() / schedule["bound_s"].get<double>() / gibi);
    // The mark comes from the ceiling and not from the schedule's own run, because the roof is
    // drawn from the probe's time.
    EXPECT_EQ(roof["disturbed"], schedule["ceiling_disturbed"]);
  }
  for (const Json& roof : roofline["compute_roofs"]) {
    // A compute roof belongs to no block, so its mark is looked up among the ceilings by the
    // probe's name.
    EXPECT_EQ(roof["disturbed"], analysis["ceilings"][roof["probe"].get<std::string>()]["disturbed"]);
  }
}

// Each case starts from a fixture of its own, so no edit reaches the next case and their order
// does not matter. Many checks also look at a neighbouring figure that the edit must leave alone,
// which catches a mark spread too widely.
TEST(Analysis, Variations) {
  const Variation cases[] = {
      {"a missing ceiling is named, and the figures it bounds have none",
       [](Json& r) { remove(r, "ceiling/add_latency"); },
       [](const Analysis& a) {
         // The whole list is compared: the ceiling is named once, though both A's kernel and the 4
         // MiB sweep point need it.
         EXPECT_EQ(a.missing_ceilings, std::vector<std::string>{"ceiling/add_latency"});
         EXPECT_FALSE(block(a.figures, "A", "kernel").contains("fraction"));
         EXPECT_FALSE(a.figures["sweep"]["sweep/A/4194304"].contains("fraction"));
         EXPECT_TRUE(a.figures["sweep"]["sweep/B/65536"].contains("fraction")) << "bound by throughput";
         // C's schedule is bound by vector pairs, into which the latency of an addition does not
         // enter.
         EXPECT_TRUE(block(a.figures, "C", "schedule").contains("fraction"));
       }},
      {"the copy missing leaves D's schedule without a bound", [](Json& r) { remove(r, "ceiling/copy"); },
       [](const Analysis& a) {
         EXPECT_EQ(a.missing_ceilings, std::vector<std::string>{"ceiling/copy"});
         // The copy's 2 ms would not bind, since the pairs take 3.25 ms, but without its time the
         // longer of the two is not known, so no bound is given.
         EXPECT_FALSE(block(a.figures, "D", "schedule").contains("fraction"));
       }},
      {"above a settled ceiling: a model error",
       [](Json& r) {
         // 0.0625 s, written in ns, is half of C's bound of 0.125 s: a fraction of 2.
         entry(r, "schedule/C")["real_time"] = 0.0625e9;
         // With three equal repetitions the ceiling is no longer rough, so a figure beyond it
         // speaks against the model and not against the probe.
         settle(r, "ceiling/vector/mul_add_throughput");
       },
       [](const Analysis& a) {
         EXPECT_EQ(a.figures["ceilings"]["ceiling/vector/mul_add_throughput"]["rough"], 0);
         EXPECT_EQ(block(a.figures, "C", "schedule")["rough"], 0);
         EXPECT_EQ(block(a.figures, "C", "schedule")["above_ceiling"], 1);
         ASSERT_EQ(a.figures["above_ceiling"].size(), 1u);
         EXPECT_EQ(a.figures["above_ceiling"][0]["figure"], "schedule/C");
         EXPECT_DOUBLE_EQ(a.figures["above_ceiling"][0]["fraction"].get<double>(), 2.0);
         EXPECT_EQ(a.figures["above_ceiling"][0]["bound"], "ceiling/vector/mul_add_throughput");
       }},
      {"above a ceiling of one quick repetition: rough, no model error",
       [](Json& r) { entry(r, "schedule/C")["real_time"] = 0.0625e9; },
       [](const Analysis& a) {
         // Without settle the ceiling rests on one repetition. The fraction is 2 again, but it is
         // put down to the ceiling: rough is set, and the list of model errors stays empty.
         EXPECT_EQ(a.figures["ceilings"]["ceiling/vector/mul_add_throughput"]["rough"], 1);
         EXPECT_EQ(block(a.figures, "C", "schedule")["rough"], 1);
         EXPECT_EQ(block(a.figures, "C", "schedule")["above_ceiling"], 0);
         EXPECT_TRUE(a.figures["above_ceiling"].empty());
       }},
      {"above a ceiling whose two fastest of three are 6% apart: rough",
       [](Json& r) {
         entry(r, "schedule/C")["real_time"] = 0.0625e9;
         // settle must come first: it adds the second and third repetitions, and entry throws for
         // one that is not there. One of the three is then made 6% faster, which leaves the two
         // fastest that far apart.
         settle(r, "ceiling/vector/mul_add_throughput");
         entry(r, "ceiling/vector/mul_add_throughput", 1)["real_time"] =
             entry(r, "ceiling/vector/mul_add_throughput", 0)["real_time"].get<double>() * 0.94;
       },
       [](const Analysis& a) {
         EXPECT_EQ(block(a.figures, "C", "schedule")["rough"], 1);
         EXPECT_TRUE(a.figures["above_ceiling"].empty());
       }},
      {"within its line a rough ceiling marks nothing", [](Json&) {},
       [](const Analysis& a) {
         // The ceiling is rough, but A's kernel stands at 1.4 / 1.5 = 0.93 of it, and only a
         // figure beyond its ceiling takes the mark.
         EXPECT_EQ(a.figures["ceilings"]["ceiling/add_latency"]["rough"], 1) << "two repetitions";
         EXPECT_EQ(block(a.figures, "A", "kernel")["rough"], 0);
       }},
      {"at 1.05 of its ceiling, still within it", [](Json& r) { entry(r, "kernel/C")["real_time"] = 1e9 / 1.05; },
       [](const Analysis& a) { EXPECT_EQ(block(a.figures, "C", "kernel")["above_ceiling"], 0); }},
      {"a disturbed ceiling marks what it bounds", [](Json& r) { entry(r, "ceiling/add_latency", 1)["disturbed"] = 1; },
       [](const Analysis& a) {
         // Repetition 1 is the 1.0 ms one, the fastest, on which the bound rests. A's kernel is
         // marked through it; B's schedule is bound by a read and is not.
         EXPECT_EQ(a.figures["ceilings"]["ceiling/add_latency"]["disturbed"], 1);
         EXPECT_EQ(block(a.figures, "A", "kernel")["ceiling_disturbed"], 1);
         EXPECT_EQ(block(a.figures, "B", "schedule")["ceiling_disturbed"], 0);
       }},
      {"a disturbed read marks the schedule it bounds, and that schedule's roof",
       [](Json& r) { entry(r, "ceiling/read/block_B")["disturbed"] = 1; },
       [](const Analysis& a) {
         // The probe was disturbed and the schedule's own repetitions were not, so the two marks
         // must differ.
         EXPECT_EQ(block(a.figures, "B", "schedule")["ceiling_disturbed"], 1);
         EXPECT_EQ(block(a.figures, "B", "schedule")["disturbed"], 0);
         // B's is the only schedule roof: the schedules of C and D are bound by vector pairs and
         // not by bytes.
         ASSERT_EQ(a.figures["roofline"]["schedule_roofs"].size(), 1u);
         EXPECT_EQ(a.figures["roofline"]["schedule_roofs"][0]["disturbed"], 1);
       }},
      {"beyond a disturbed ceiling a figure is marked c, not above its ceiling",
       [](Json& r) {
         entry(r, "schedule/C")["real_time"] = 0.0625e9;
         entry(r, "ceiling/vector/mul_add_throughput")["disturbed"] = 1;
       },
       [](const Analysis& a) {
         // The disturbance is explanation enough for a fraction of 2, so the figure takes that
         // mark and the model is not blamed.
         EXPECT_EQ(block(a.figures, "C", "schedule")["ceiling_disturbed"], 1);
         EXPECT_EQ(block(a.figures, "C", "schedule")["above_ceiling"], 0);
         EXPECT_TRUE(a.figures["above_ceiling"].empty());
       }},
      {"a disturbed slower repetition does not count: the fastest one is taken",
       [](Json& r) { entry(r, "ceiling/add_latency", 0)["disturbed"] = 1; },
       [](const Analysis& a) { EXPECT_EQ(block(a.figures, "A", "kernel")["ceiling_disturbed"], 0); }},
      {"a disturbed kernel", [](Json& r) { entry(r, "kernel/A", 1)["disturbed"] = 1; },
       [](const Analysis& a) {
         // One marked repetition shows in two places: on its figure and in the run's count of
         // disturbed repetitions.
         EXPECT_EQ(block(a.figures, "A", "kernel")["disturbed"], 1);
         EXPECT_EQ(a.figures["repetitions"]["disturbed"], 1);
       }},
      {"a ceiling 30% slower in the second half of the run has drifted",
       [](Json& r) { entry(r, "ceiling/add_latency", 1)["real_time"] = 1.43e6; },
       [](const Analysis& a) {
         // The change is relative to the best of the first half: 1.43 / 1.1 - 1 = 0.3.
         ASSERT_EQ(a.figures["drift"]["checked"], 1);
         const Json& drifted = a.figures["drift"]["drifted"]["ceiling/add_latency"];
         EXPECT_DOUBLE_EQ(drifted["start_best_s"].get<double>(), 1.1e-3);
         EXPECT_NEAR(drifted["change"].get<double>(), 0.3, 1e-12);
       }},
      {"9% faster in the second half is within the drift allowed", [](Json&) {},
       [](const Analysis& a) {
         // 1.0 ms after 1.1 ms is a change of -0.09, inside the 10% allowed. add_latency is the
         // one ceiling compared, with a repetition in each half of the run.
         EXPECT_EQ(a.figures["drift"]["checked"], 1);
         EXPECT_EQ(a.figures["drift"]["ceilings_compared"], 1);
         EXPECT_TRUE(a.figures["drift"]["drifted"].empty());
       }},
      {"without start times drift is not checked, and says why",
       [](Json& r) {
         for (Json& e : r["benchmarks"]) e.erase("started_s");
       },
       [](const Analysis& a) {
         // Without start times the halves of the run cannot be told apart. checked is then 0, so
         // that the absence of drifted ceilings is not read as a steady run.
         EXPECT_EQ(a.figures["drift"]["checked"], 0);
         EXPECT_NE(a.figures["drift"]["why"].get<std::string>().find("started"), std::string::npos);
       }},
      {"a schedule whose result differs in one repetition", [](Json& r) { entry(r, "schedule/D")["same_bits"] = 0; },
       [](const Analysis& a) { EXPECT_EQ(block(a.figures, "D", "schedule")["same_bits"], 0); }},
      {"a file of aggregates only takes the median",
       [](Json& r) {
         // The repetitions are removed first, so that the aggregate is the only source of A's
         // time. Its 1.4 ms equals the compute bound, hence a fraction of 1; a repetition left
         // behind would give 1.4 / 1.5.
         remove(r, "kernel/A");
         r["benchmarks"].push_back({{"name", "kernel/A/real_time_median"},
                                    {"run_name", "kernel/A/real_time"},
                                    {"run_type", "aggregate"},
                                    {"aggregate_name", "median"},
                                    {"real_time", 1.4},
                                    {"time_unit", "ms"}});
       },
       [](const Analysis& a) { EXPECT_DOUBLE_EQ(block(a.figures, "A", "kernel")["fraction"].get<double>(), 1.0); }},
      {"the names of a quick run's ceilings, which carry their minimum time",
       [](Json& r) { entry(r, "ceiling/copy")["run_name"] = "ceiling/copy/min_time:0.050/real_time"; },
       [](const Analysis& a) {
         // The minimum time sits between the name and /real_time. It has to be dropped for the
         // ceiling to be found under its plain name, by which D's schedule needs it.
         EXPECT_TRUE(a.missing_ceilings.empty());
         EXPECT_TRUE(a.figures["ceilings"].contains("ceiling/copy"));
       }},
  };
  for (const Variation& v : cases) {
    SCOPED_TRACE(v.name);
    Json results = fixture();
    v.change(results);
    const Analysis analysis = analyse(results);
    v.check(analysis);
    // Run after each variation, because marks, lost bounds and changed times must reach the
    // roofline whatever the edit was.
    expect_roofline_of_the_figures(analysis.figures);
  }
}

// A repetition of a ceiling that the small fixture lacks, in its layout.
void add_ceiling(Json& results, const std::string& name, double s_per_step, double lanes = 0.0) {
  // Stands for 1e6 steps: 1.5e-9 s a step becomes a real_time of 1.5e6 ns.
  Json entry = {{"name", name + "/real_time"}, {"run_name", name + "/real_time"}, {"run_type", "iteration"},
                {"real_time", s_per_step * 1e9 * 1e6}, {"time_unit", "ns"}, {"s_per_step", s_per_step},
                {"started_s", 1.2}};
  // Only a vector probe gets the key; with the default of 0 the entry has no lanes at all.
  if (lanes > 0.0) entry["lanes"] = lanes;
  results["benchmarks"].push_back(entry);
}

// Takes seconds and stores milliseconds, so 0.125 becomes 125. Unlike a ceiling, the entry has no
// time per step.
void add_openblas(Json& results, const std::string& name, double seconds) {
  results["benchmarks"].push_back({{"name", name + "/real_time"}, {"run_name", name + "/real_time"},
                                   {"run_type", "iteration"}, {"real_time", seconds * 1e3}, {"time_unit", "ms"},
                                   {"started_s", 6.5}});
}

// D's points are independent chains, so several can be in progress at once. Adding mul_add_latency
// lets the analysis say how many, and must leave the bound, the issue rate, as it was.
TEST(Analysis, OverlappedChainsAgainstBothModels) {
  Json results = fixture();
  // D: 2e6 points, each a chain of 13 dependent pairs; a pair's latency 1.5 ns
  add_ceiling(results, "ceiling/mul_add_latency", 1.5e-9);
  const Analysis analysis = analyse(results);
  const Json& kernel = block(analysis.figures, "D", "kernel");
  ASSERT_TRUE(kernel.contains("chains")) << kernel;
  EXPECT_NEAR(kernel["chains"]["one_at_a_time_s"].get<double>(), 26e6 * 1.5e-9, 1e-15);  // 39 ms
  EXPECT_NEAR(kernel["chains"]["in_flight"].get<double>(), 39e-3 / 13e-3, 1e-12);         // measured 13 ms: 3 at once
  // Horner's scheme with D's 14 coefficients needs 13 multiply-add pairs per point.
  EXPECT_EQ(kernel["chains"]["pairs_per_chain"], 13.0);
  EXPECT_EQ(kernel["bound"], "ceiling/mul_add_throughput") << "the bound stays the issue rate";
  EXPECT_DOUBLE_EQ(kernel["fraction"].get<double>(), 0.5);
  EXPECT_FALSE(block(analysis.figures, "A", "kernel").contains("chains")) << "one chain: its latency is the bound";
  const std::string text = summary(results, analysis.figures);
  // Matched with its spacing, so a change to the table's columns shows here too.
  EXPECT_NE(text.find("\nD     13 ms      13 ms    mul_add_throughput 0.50 "), std::string::npos)
      << "the row names the bound its fraction is of\n" << text;
  EXPECT_NE(text.find("D's kernel: chains of 13 pairs, 3 at once: one chain at a time (mul_add_latency) would take "
                      "39 ms"),
            std::string::npos)
      << text;
  // a file without the pair's latency, as older ones: no model, and no ceiling missing for it
  const Analysis older = analyse(fixture());
  // This probe explains a figure but bounds none, so its absence takes the chains away and is not
  // reported as a missing ceiling.
  EXPECT_FALSE(block(older.figures, "D", "kernel").contains("chains"));
  EXPECT_TRUE(older.missing_ceilings.empty());
}

TEST(Analysis, OpenBLASAgainstItsOwnBound) {
  {  // a filtered run without the fused ceiling: dgemm has no bound, and no ceiling is missing for it
    Json filtered = fixture();
    add_openblas(filtered, "openblas/dgemm", 0.125);
    const Analysis without = analyse(filtered);
    EXPECT_FALSE(block(without.figures, "C", "openblas").contains("fraction"));
    EXPECT_TRUE(without.missing_ceilings.empty());
  }
  Json results = fixture();
  // The fused step is shorter than the 0.5 ns of the unfused vector pair, whose bound of 0.125 s
  // would put dgemm at 1.0 instead of 0.8.
  add_ceiling(results, "ceiling/vector/fused_throughput", 0.4e-9, 4);
  add_openblas(results, "openblas/dgemm", 0.125);
  add_openblas(results, "openblas/dnrm2", 0.625e-3);
  const Json analysis = analyse(results).figures;
  const Expected cases[] = {
      // dgemm: C's 1e9 pairs, 4 lanes at a time, at 0.4 ns a fused vector: 0.1 s
      {"C", "openblas", "bound_s", 0.1},
      {"C", "openblas", "fraction", 0.8},
      // dnrm2 reads 5A's one vector, 11.2 MB at 0.5 ms
      {"5A", "openblas", "bound_s", 0.5e-3},
      {"5A", "openblas", "fraction", 0.8},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(std::string(e.block) + " " + e.kind + " " + e.key);
    EXPECT_NEAR(block(analysis, e.block, e.kind)[e.key].get<double>(), e.value, 1e-12 * std::abs(e.value));
  }
  EXPECT_EQ(block(analysis, "C", "openblas")["bound"], "ceiling/vector/fused_throughput");
  EXPECT_EQ(block(analysis, "A", "openblas")["bound"], "ceiling/read/block_A");
  const std::string text = summary(results, analysis);
  EXPECT_NE(text.find("OpenBLAS is bound: ddot by read/block_A, dgemm by vector/fused_throughput, dnrm2 by "
                      "read/block_5A"),
            std::string::npos)
      << text;
}

TEST(Analysis, ADriftedCeilingMarksTheFiguresItBindsAndNoOther) {
  Json results = fixture();
  // the first half's 1.1 ns, the second's 1.43 ns: 30% slower, and A bound at 1.1 ns now
  entry(results, "ceiling/add_latency", 1)["real_time"] = 1.43e6;
  const Analysis analysis = analyse(results);
  const Json& a = analysis.figures;
  // The kernels of A, B and 5B are bound by chains of additions and take the mark from
  // add_latency. ddot, the schedules and D's kernel are bound by reads or by pairs, whose probes
  // did not drift.
  for (const auto& [name, kind, drifted] : {std::tuple<const char*, const char*, int>{"A", "kernel", 1},
                                            {"B", "kernel", 1},
                                            {"5B", "kernel", 1},
                                            {"A", "openblas", 0},
                                            {"B", "schedule", 0},
                                            {"C", "schedule", 0},
                                            {"D", "kernel", 0}}) {
    EXPECT_EQ(block(a, name, kind)["ceiling_drifted"], drifted) << name << " " << kind;
  }
  EXPECT_EQ(a["sweep"]["sweep/A/4194304"]["ceiling_drifted"], 1);
  EXPECT_EQ(a["sweep"]["sweep/B/65536"]["ceiling_drifted"], 0) << "bound by the pairs' throughput";
  const std::string text = summary(results, a);
  // The bound is now 1.4e6 x 1.1 ns = 1.54 ms, and 1.54 / 1.5 = 1.03: past the ceiling, yet under
  // the 1.05 that still counts as within it.
  EXPECT_NE(text.find("1.03 ~"), std::string::npos) << "A's fraction carries it\n" << text;
  EXPECT_NE(text.find("~: that ceiling drifted by more than 10% within the run"), std::string::npos) << text;
  // The legend must go with the marks: when no ceiling drifted, the character appears nowhere in
  // the text.
  EXPECT_EQ(summary(fixture(), analyse(fixture()).figures).find('~'), std::string::npos) << "no drift, no mark";
}

TEST(Analysis, TheSameFromTheFileItWasWrittenInto) {
  Json results = fixture();
  // The analysis is stored in the file it was made from, so a second analysis must not take the
  // stored one for input.
  results["analysis"] = analyse(results).figures;
  // Numbers are written with enough digits for parse to restore the same doubles, which the exact
  // comparison below relies on.
  const Json reread = Json::parse(results.dump(2));
  EXPECT_EQ(analyse(reread).figures, results["analysis"]);
  EXPECT_EQ(summary(reread, analyse(reread).figures), summary(results, results["analysis"]));
}

TEST(Analysis, OddEntriesAreSkippedNotFatal) {
  Json results = fixture();
  // Not an object, so it has no name to look up.
  results["benchmarks"].push_back(nullptr);
  // Named like A's kernel but without a time; the entry after it has a time in an unknown unit.
  // Had that 1.0 been taken as milliseconds, it would beat the 1.5 ms best and show in the check
  // below.
  results["benchmarks"].push_back({{"run_name", "kernel/A/real_time"}, {"run_type", "iteration"}});
  results["benchmarks"].push_back(
      {{"run_name", "kernel/A/real_time"}, {"run_type", "iteration"}, {"real_time", 1.0}, {"time_unit", "weeks"}});
  // Where sweep/B/65536 has its size, this name has x, so no matrix can be sized from it.
  results["benchmarks"].push_back(
      {{"run_name", "sweep/B/x"}, {"run_type", "iteration"}, {"real_time", 1.0}, {"time_unit", "ns"}});
  // A bare word in place of the cache data must not stop the analysis either.
  results["context"]["caches"] = "none";
  const Analysis analysis = analyse(results);
  // The fixture's own repetitions still decide A's best time, the same 1.5 ms as without the odd
  // entries.
  EXPECT_DOUBLE_EQ(block(analysis.figures, "A", "kernel")["best_s"].get<double>(), 1.5e-3);
  EXPECT_FALSE(analysis.figures["sweep"].contains("sweep/B/x"));
}

}  // namespace
