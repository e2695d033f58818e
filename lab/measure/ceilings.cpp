#include "measure/ceilings.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/block_sizes.h"
#include "driver/data_sets.h"
#include "model/blocks.h"
#include "model/ceiling_probes.h"
#include "model/results_names.h"
#include "rate_counters.h"
#include "registration.h"
#include "probes/aligned_doubles.h"
#include "probes/probes.h"
#include "probes/probe_path.h"
#include "timed_loop.h"

namespace {

// Steps of one iteration of the latency probes, and of each chain of the
// throughput probe, which makes as many steps in all.
constexpr std::uint64_t probe_steps = 1 << 20;
constexpr std::uint64_t chain_steps = probe_steps / independent_chains;
constexpr std::uint64_t throughput_steps = chain_steps * independent_chains;
// Steps of one iteration of the vector probes, shared among their chains:
// each chain runs whole steps, and the probe credits only those it ran.
constexpr std::uint64_t vector_steps = 720720;
struct ChainSteps {
  std::uint64_t each, all;
};
ChainSteps vector_chain_steps(std::size_t chains) {
  const std::uint64_t each = vector_steps / chains;
  return {each, each * chains};
}

// One dependent chain: the sum of `step` never leaves the normal range.
void add_latency(benchmark::State& state) {
  double s = 1.0;
  run_iterations(state, [&] {
    s = add_chain(s, 1.0, probe_steps);
    benchmark::DoNotOptimize(s);
  });
  set_seconds_per_step(state, probe_steps);
}

// The core's clock: dependent integer additions, one cycle each.
void core_clock(benchmark::State& state) {
  constexpr std::uint64_t steps = probe_steps / clock_chain_additions;
  std::uint64_t x = 0;
  run_iterations(state, [&] {
    x = integer_add_chain(x, steps);
    benchmark::DoNotOptimize(x);
  });
  set_seconds_per_step(state, steps * clock_chain_additions);
}

// s = s * 0.5 + 1 converges to 2 and stays there.
void mul_add_latency(benchmark::State& state) {
  double s = 1.0;
  run_iterations(state, [&] {
    s = mul_add_chain(s, 0.5, 1.0, probe_steps);
    benchmark::DoNotOptimize(s);
  });
  set_seconds_per_step(state, probe_steps);
}

void mul_add_throughput(benchmark::State& state) {
  run_iterations(state, [&] {
    benchmark::DoNotOptimize(mul_add_independent(0.5, 1.0, chain_steps));
  });
  set_seconds_per_step(state, throughput_steps);
}

AlignedDoubles aligned_ones(std::size_t count) {
  AlignedDoubles ones = aligned_doubles(count);
  std::fill(ones.data.get(), ones.data.get() + count, 1.0);
  return ones;
}


// The fastest of `count` variants of a probe's loop: each runs three times,
// timed by the clock, its best kept; seconds(n) runs variant n once and says
// how long it took per unit of work. The probe then measures that one
// variant in every repetition.
template <class Seconds>
std::size_t fastest_variant(std::size_t count, Seconds seconds) {
  std::size_t fastest = 0;
  double best = 0.0;
  for (std::size_t n = 0; n < count; ++n) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const double took = seconds(n);
      if ((n == 0 && attempt == 0) || took < best) {
        fastest = n;
        best = took;
      }
    }
  }
  return fastest;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest chain count of a vector probe, chosen at its first call.
std::size_t fastest_chain_count(const ProbePath& path) {
  static std::map<const ProbePath*, std::size_t> chosen;
  if (const auto found = chosen.find(&path); found != chosen.end()) return found->second;
  return chosen[&path] = fastest_variant(ProbePath::chain_counts, [&](std::size_t n) {
           const std::uint64_t steps = vector_steps / 4 / path.mul_add_chains[n];
           const auto start = std::chrono::steady_clock::now();
           benchmark::DoNotOptimize(path.mul_add[n](-1.0, 1.0, steps));
           return seconds_since(start) / static_cast<double>(steps * path.mul_add_chains[n]);
         });
}

// The fastest stream count of the read probe at a size, chosen at its first call there.
std::size_t fastest_stream_count(const ProbePath& path, const AlignedDoubles& values) {
  static std::map<std::pair<const ProbePath*, std::size_t>, std::size_t> chosen;
  const auto key = std::make_pair(&path, values.count);
  if (const auto found = chosen.find(key); found != chosen.end()) return found->second;
  return chosen[key] = fastest_variant(ProbePath::stream_counts, [&](std::size_t n) {
           const auto start = std::chrono::steady_clock::now();
           benchmark::DoNotOptimize(path.read_all[n](values.data.get(), values.count));
           return seconds_since(start);
         });
}

// Reading `bytes` with the path's widest loads, in the fastest number of streams at that size.
void read_bandwidth_probe(benchmark::State& state, std::size_t bytes, const ProbePath* path) {
  const AlignedDoubles values = aligned_ones(bytes / sizeof(double));
  const std::size_t n = fastest_stream_count(*path, values);
  run_iterations(state, [&] { benchmark::DoNotOptimize(path->read_all[n](values.data.get(), values.count)); });
  state.counters[key::gibyte_per_s] =
      benchmark::Counter(static_cast<double>(bytes) / gibi, benchmark::Counter::kIsIterationInvariantRate);
  state.counters[key::working_set_bytes] = static_cast<double>(bytes);
  state.counters[key::streams] = static_cast<double>(path->read_streams[n]);
}

// Independent vector multiply-then-add pairs, unfused: the issue rate that a
// schedule may reach. A step is one pair of vectors, `lanes` pairs of doubles.
void vector_mul_add_throughput(benchmark::State& state, const ProbePath* path) {
  const std::size_t n = fastest_chain_count(*path);
  const ChainSteps steps = vector_chain_steps(path->mul_add_chains[n]);
  run_iterations(state, [&] { benchmark::DoNotOptimize(path->mul_add[n](-1.0, 1.0, steps.each)); });
  set_seconds_per_step(state, steps.all);
  state.counters[key::chains] = static_cast<double>(path->mul_add_chains[n]);
  state.counters[key::lanes] = static_cast<double>(path->lanes);
}

// The same fused into one rounding: what the fixed order forbids.
void vector_fused_throughput(benchmark::State& state, const ProbePath* path) {
  const ChainSteps steps = vector_chain_steps(path->fused_chains);
  run_iterations(state, [&] { benchmark::DoNotOptimize(path->fused_mul_add(0.5, 1.0, steps.each)); });
  set_seconds_per_step(state, steps.all);
  state.counters[key::chains] = static_cast<double>(path->fused_chains);
  state.counters[key::lanes] = static_cast<double>(path->lanes);
}

// bench's D points read and written into a freshly built vector: the least
// memory traffic that any schedule of D has.
void copy_into_fresh_vector(benchmark::State& state) {
  const std::vector<double> x = pattern_vector(ND);
  std::vector<double> y;
  run_iterations(state, [&] {
    y = std::vector<double>();
    y.reserve(x.size());
    y.insert(y.end(), x.begin(), x.end());
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  });
  const double bytes = find_ceiling_probe(probe::copy)->bytes * ND;  // the table's bytes a point
  state.counters[key::gibyte_per_s] = benchmark::Counter(bytes / gibi, benchmark::Counter::kIsIterationInvariantRate);
}

const ProbeLoop& loop_of(const CeilingProbe& row, const std::vector<ProbeLoop>& loops) {
  for (const ProbeLoop& loop : loops) {
    if (std::string(loop.name) == row.name) return loop;
  }
  throw std::logic_error(std::string("ceiling probe ") + row.name + ": its row of the table has no loop");
}

}  // namespace

void set_seconds_per_step(benchmark::State& state, std::uint64_t steps) {
  state.counters[key::s_per_step] = benchmark::Counter(
      static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const std::vector<ProbeLoop>& ceiling_probe_loops() {
  static const std::vector<ProbeLoop> loops = {
      {probe::core_clock, [](benchmark::State& state, const ProbePath*) { core_clock(state); }},
      {probe::add_latency, [](benchmark::State& state, const ProbePath*) { add_latency(state); }},
      {probe::mul_add_latency, [](benchmark::State& state, const ProbePath*) { mul_add_latency(state); }},
      {probe::mul_add_throughput, [](benchmark::State& state, const ProbePath*) { mul_add_throughput(state); }},
      {probe::vector_mul_add_throughput, vector_mul_add_throughput},
      {probe::vector_fused_throughput, vector_fused_throughput,
       [](const ProbePath& path) { return path.fused_mul_add != nullptr && path.fused_runs_here(); }},
      {probe::copy, [](benchmark::State& state, const ProbePath*) { copy_into_fresh_vector(state); }},
  };
  return loops;
}

std::vector<benchmark::internal::Benchmark*> register_ceilings(const CacheSizes& caches, const ProbePath& path,
                                                               bool quick, const std::vector<CeilingProbe>& table,
                                                               const std::vector<ProbeLoop>& loops) {
  std::vector<const ProbeLoop*> measured;
  for (const CeilingProbe& row : table) measured.push_back(&loop_of(row, loops));
  std::vector<benchmark::internal::Benchmark*> probes;
  for (const ProbeLoop* loop : measured) {
    if (loop->runs_on == nullptr || loop->runs_on(path)) {
      probes.push_back(register_lab_benchmark(loop->name, loop->measure, &path));
    }
  }
  // Named by the level or the block alone, the same on every machine; the
  // size is a counter. Where the caches are unknown, no size is surely any
  // level's, and none is measured under a level's name.
  for (const Level& level : caches.known() ? levels(caches) : std::vector<Level>{}) {
    probes.push_back(register_lab_benchmark(level.probe(), read_bandwidth_probe, level.probe_bytes, &path));
  }
  for (const BlockFacts& block : blocks()) {
    if (!block.same_data_as.empty()) continue;  // read by that block's probe
    const auto bytes = static_cast<std::size_t>(block.working_set_bytes);
    probes.push_back(register_lab_benchmark(block.read_probe(), read_bandwidth_probe, bytes, &path));
  }
  if (quick) {
    for (auto* probe : probes) probe->MinTime(quick_ceiling_min_time_s);
  }
  return probes;
}
