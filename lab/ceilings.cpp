// The ceilings of this core, measured first in every run, and the comparison
// of a kernel with them.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "disturbance.h"
#include "lab.h"
#include "probes.h"

namespace {

// Steps of one iteration of the latency probes, and of each chain of the
// throughput probe, which makes as many steps in all.
constexpr std::uint64_t probe_steps = 1 << 20;
constexpr std::uint64_t chain_steps = probe_steps / independent_chains;
constexpr std::uint64_t throughput_steps = chain_steps * independent_chains;

// "s_per_step": the measured time over the steps of one iteration.
void set_seconds_per_step(benchmark::State& state, std::uint64_t steps) {
  state.counters["s_per_step"] = benchmark::Counter(
      static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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

// Named by its level alone, the same on every machine; its size is a counter.
void read_bandwidth_probe(benchmark::State& state, std::size_t bytes) {
  const std::vector<std::uint64_t> words(bytes / sizeof(std::uint64_t), 1);
  run_iterations(state, [&] {
    benchmark::DoNotOptimize(read_all(words.data(), words.size()));
  });
  state.counters["GiByte/s"] = benchmark::Counter(static_cast<double>(bytes) / gibi,
                                                  benchmark::Counter::kIsIterationInvariantRate);
  state.counters["working_set_bytes"] = static_cast<double>(bytes);
}

// The read-bandwidth probe of each level: half the level, so that it stays
// there, and for main memory four times the last level.
struct Level {
  const char* name;
  std::size_t probe_bytes;
  std::size_t holds_up_to;  // the largest working set that this level holds
};

std::vector<Level> levels(const CacheSizes& caches) {
  std::vector<Level> found;
  for (const auto& [name, size] : {std::pair<const char*, std::size_t>{"L1d", caches.l1d},
                                   {"L2", caches.l2},
                                   {"L3", caches.l3}}) {
    if (size > 0) found.push_back({name, size / 2, size});
  }
  found.push_back({"memory", 4 * last_level_cache(caches), SIZE_MAX});
  return found;
}

std::string read_probe_name(const Level& level) { return std::string("ceiling/read/") + level.name; }

// The level that holds a working set: main memory holds any.
std::optional<Level> holding_level(std::size_t working_set, const CacheSizes& caches) {
  for (const Level& level : levels(caches)) {
    if (working_set <= level.holds_up_to) return level;
  }
  return std::nullopt;
}

std::optional<double> seconds_per_step(const char* probe, std::uint64_t steps) {
  const auto seconds = best_seconds(probe);
  if (!seconds) return std::nullopt;
  return *seconds / static_cast<double>(steps);
}

}  // namespace

void set_rate_counters(benchmark::State& state, double operations, double bytes) {
  state.counters["GFLOPS"] = benchmark::Counter(operations / gibi, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["GiByte/s"] = benchmark::Counter(bytes / gibi, benchmark::Counter::kIsIterationInvariantRate);
}

CacheSizes cache_sizes() {
  CacheSizes sizes;
  for (const auto& cache : benchmark::CPUInfo::Get().caches) {
    const auto size = static_cast<std::size_t>(cache.size);
    if (cache.level == 1 && cache.type == "Data") sizes.l1d = size;
    if (cache.level == 2) sizes.l2 = size;
    if (cache.level == 3) sizes.l3 = size;
  }
  return sizes;
}

std::size_t last_level_cache(const CacheSizes& caches) {
  return std::max({caches.l1d, caches.l2, caches.l3, std::size_t{1} << 20});
}

std::optional<double> add_latency_s() { return seconds_per_step("ceiling/add_latency", probe_steps); }

std::optional<double> mul_add_latency_s() { return seconds_per_step("ceiling/mul_add_latency", probe_steps); }

std::optional<double> mul_add_throughput_s() { return seconds_per_step("ceiling/mul_add_throughput", throughput_steps); }

std::optional<double> read_bandwidth(std::size_t working_set, const CacheSizes& caches) {
  const auto level = holding_level(working_set, caches);
  const auto seconds = best_seconds(read_probe_name(*level));
  if (!seconds) return std::nullopt;
  return static_cast<double>(level->probe_bytes) / *seconds;
}

void report_ceilings(benchmark::State& state, std::optional<double> compute_bound_s,
                     const char* compute_kind, double bytes, const CacheSizes& caches) {
  const auto working_set = static_cast<std::size_t>(bytes);
  const auto bandwidth = read_bandwidth(working_set, caches);
  if (!compute_bound_s || !bandwidth) {
    state.SetLabel("ceilings not measured in this run");
    return;
  }
  const double bandwidth_bound_s = bytes / *bandwidth;
  const bool compute_binds = *compute_bound_s >= bandwidth_bound_s;
  state.counters["compute_bound_s"] = *compute_bound_s;
  state.counters["bandwidth_bound_s"] = bandwidth_bound_s;
  state.counters["ceiling_fraction"] = benchmark::Counter(
      std::max(*compute_bound_s, bandwidth_bound_s), benchmark::Counter::kIsIterationInvariantRate);
  const char* compute_probe =
      std::string(compute_kind) == "throughput" ? "ceiling/mul_add_throughput" : "ceiling/add_latency";
  const auto read_level = holding_level(working_set, caches);
  state.counters["ceiling_disturbed"] =
      fastest_was_disturbed(compute_probe) || fastest_was_disturbed(read_probe_name(*read_level)) ? 1.0 : 0.0;
  state.SetLabel(std::string("bound by ") + (compute_binds ? compute_kind : "bandwidth"));
}

void register_ceilings(const CacheSizes& caches) {
  register_lab_benchmark("ceiling/add_latency", add_latency);
  register_lab_benchmark("ceiling/mul_add_latency", mul_add_latency);
  register_lab_benchmark("ceiling/mul_add_throughput", mul_add_throughput);
  for (const Level& level : levels(caches)) {
    register_lab_benchmark(read_probe_name(level), read_bandwidth_probe, level.probe_bytes);
  }
}
