#include "ceilings.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "block_sizes.h"
#include "counters.h"
#include "data_sets.h"
#include "disturbance.h"
#include "probes.h"
#include "schedules.h"
#include "schedules/schedule_path.h"

namespace {

// Steps of one iteration of the latency probes, and of each chain of the
// throughput probe, which makes as many steps in all.
constexpr std::uint64_t probe_steps = 1 << 20;
constexpr std::uint64_t chain_steps = probe_steps / independent_chains;
constexpr std::uint64_t throughput_steps = chain_steps * independent_chains;
// Steps of one iteration of the vector probes: a multiple of every chain count.
constexpr std::uint64_t vector_steps = 720720;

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

// Named by its level or its block alone, the same on every machine; its size is a counter.
// Doubles in a buffer that starts on a 64-byte boundary, so that no vector load crosses a cache line.
struct AlignedDoubles {
  std::unique_ptr<double, decltype(&std::free)> data;
  std::size_t count;
};

AlignedDoubles aligned_ones(std::size_t count) {
  const std::size_t bytes = (count * sizeof(double) + 63) / 64 * 64;
  auto* data = static_cast<double*>(std::aligned_alloc(64, bytes));
  if (data == nullptr) throw std::bad_alloc();
  std::fill(data, data + count, 1.0);
  return {{data, &std::free}, count};
}

void read_bandwidth_probe(benchmark::State& state, std::size_t bytes, const SchedulePath* path) {
  const AlignedDoubles values = aligned_ones(bytes / sizeof(double));
  run_iterations(state, [&] {
    benchmark::DoNotOptimize(path->read_all(values.data.get(), values.count));
  });
  state.counters["GiByte/s"] = benchmark::Counter(static_cast<double>(bytes) / gibi,
                                                  benchmark::Counter::kIsIterationInvariantRate);
  state.counters["working_set_bytes"] = static_cast<double>(bytes);
}

// The read-bandwidth probe of each level: half the level, so that it stays
// there; for the L3, which other cores share (and, in a guest, other guests:
// a guest may report its host's whole L3, whose half then reads at memory
// speed), at most eight times the L2, a working set that one core surely
// keeps there; for main memory four times the last level.
struct Level {
  const char* name;
  std::size_t probe_bytes;
  std::size_t holds_up_to;  // the largest working set that this level holds
};

std::vector<Level> levels(const CacheSizes& caches) {
  std::vector<Level> found;
  if (caches.l1d > 0) found.push_back({"L1d", caches.l1d / 2, caches.l1d});
  if (caches.l2 > 0) found.push_back({"L2", caches.l2 / 2, caches.l2});
  if (caches.l3 > 0) {
    const std::size_t probe = caches.l2 > 0 ? std::min(caches.l3 / 2, 8 * caches.l2) : caches.l3 / 2;
    found.push_back({"L3", probe, caches.l3});
  }
  found.push_back({"memory", 4 * last_level_cache(caches), SIZE_MAX});
  return found;
}

// The level that holds a working set: main memory, the last, holds any.
Level holding_level(std::size_t working_set, const CacheSizes& caches) {
  const std::vector<Level> all = levels(caches);
  for (const Level& level : all) {
    if (working_set <= level.holds_up_to) return level;
  }
  return all.back();
}

// bench's working sets, each read by a probe of its own at its own size: the
// bandwidth of the level that holds it, where in that level it lies, which
// for a shared L3 depends on how much of it this core gets.
struct BlockWorkingSet {
  const char* block;
  double bytes;
};
constexpr BlockWorkingSet block_working_sets[] = {
    {"A", bytesA}, {"5A", 8.0 * NA}, {"B", bytesB}, {"C", bytesC}, {"D", bytesD}};

struct ReadProbe {
  std::string name;
  std::size_t bytes;  // what it reads
};

ReadProbe probe_of(const Level& level) { return {std::string("ceiling/read/") + level.name, level.probe_bytes}; }

ReadProbe probe_of(const BlockWorkingSet& set) {
  return {std::string("ceiling/read/block_") + set.block, static_cast<std::size_t>(set.bytes)};
}

// The probe that gives the read time of a working set: its own where it is one
// of bench's blocks', else its level's.
ReadProbe read_probe(double working_set, const CacheSizes& caches) {
  for (const BlockWorkingSet& set : block_working_sets) {
    if (set.bytes == working_set) return probe_of(set);
  }
  return probe_of(holding_level(static_cast<std::size_t>(working_set), caches));
}

// The time to read `bytes` at the bandwidth that the probe measured.
std::optional<double> time_to_read(const MeasuredTimes& measured, const ReadProbe& probe, double bytes) {
  const auto seconds = measured.best_s(probe.name);
  if (!seconds) return std::nullopt;
  const double bandwidth = static_cast<double>(probe.bytes) / *seconds;
  return bytes / bandwidth;
}

}  // namespace

std::optional<double> times(std::optional<double> seconds, double count) {
  if (!seconds) return std::nullopt;
  return *seconds * count;
}

std::optional<double> Ceilings::seconds_per_step(const char* probe, double steps) const {
  const auto seconds = measured_.best_s(probe);
  if (!seconds) return std::nullopt;
  return *seconds / steps;
}

std::optional<double> Ceilings::add_latency_s() const { return seconds_per_step("ceiling/add_latency", probe_steps); }

std::optional<double> Ceilings::mul_add_throughput_s() const {
  return seconds_per_step("ceiling/mul_add_throughput", throughput_steps);
}

std::optional<double> Ceilings::vector_mul_add_throughput_s() const {
  return seconds_per_step("ceiling/vector/mul_add_throughput", vector_steps);
}

std::optional<double> Ceilings::copy_s() const { return measured_.best_s("ceiling/copy"); }

std::optional<double> Ceilings::compute_s(const ComputeBound& bound) const {
  return times(bound.kind == ComputeBound::latency ? add_latency_s() : mul_add_throughput_s(), bound.count);
}

std::string Ceilings::read_ceiling_name(double bytes) const { return read_probe(bytes, caches_).name; }

std::optional<double> Ceilings::read_time_s(double bytes) const {
  return time_to_read(measured_, read_probe(bytes, caches_), bytes);
}

void Ceilings::report_bound(benchmark::State& state, std::optional<double> bound_s,
                            const std::string& ceiling) const {
  if (!bound_s) {
    state.SetLabel("ceilings not measured in this run");
    return;
  }
  state.counters["bound_s"] = *bound_s;
  state.counters["ceiling_fraction"] = per_measured_time(*bound_s);
  state.counters["ceiling_disturbed"] = measured_.fastest_was_disturbed(ceiling) ? 1.0 : 0.0;
  state.SetLabel("bound by " + ceiling);
}

void Ceilings::report_ceilings(benchmark::State& state, const ComputeBound& compute, double bytes) const {
  const auto compute_bound_s = compute_s(compute);
  const ReadProbe read = read_probe(bytes, caches_);
  const auto read_s = time_to_read(measured_, read, bytes);
  if (!compute_bound_s || !read_s) {
    state.SetLabel("ceilings not measured in this run");
    return;
  }
  const double bandwidth_bound_s = *read_s;
  const bool compute_binds = *compute_bound_s >= bandwidth_bound_s;
  state.counters["compute_bound_s"] = *compute_bound_s;
  state.counters["bandwidth_bound_s"] = bandwidth_bound_s;
  state.counters["ceiling_fraction"] = per_measured_time(std::max(*compute_bound_s, bandwidth_bound_s));
  const bool latency = compute.kind == ComputeBound::latency;
  const char* compute_probe = latency ? "ceiling/add_latency" : "ceiling/mul_add_throughput";
  const bool disturbed = measured_.fastest_was_disturbed(compute_probe) || measured_.fastest_was_disturbed(read.name);
  state.counters["ceiling_disturbed"] = disturbed ? 1.0 : 0.0;
  state.SetLabel(std::string("bound by ") + (compute_binds ? (latency ? "latency" : "throughput") : "bandwidth"));
}

namespace {

// The fastest chain count of a vector probe, at the first call: each count
// runs a short while, timed by the clock, its best of three kept, so that
// every repetition then measures the same loop.
std::size_t fastest_chain_count(const SchedulePath& path) {
  static std::map<const SchedulePath*, std::size_t> chosen;
  if (const auto found = chosen.find(&path); found != chosen.end()) return found->second;
  std::size_t fastest = 0;
  double best_s_per_step = 0.0;
  for (std::size_t n = 0; n < SchedulePath::chain_counts; ++n) {
    const std::uint64_t steps = vector_steps / 4 / path.mul_add_chains[n];
    double best = 0.0;
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(path.mul_add[n](0.5, 1.0, steps));
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      const double s_per_step = took.count() / static_cast<double>(steps * path.mul_add_chains[n]);
      if (attempt == 0 || s_per_step < best) best = s_per_step;
    }
    if (n == 0 || best < best_s_per_step) {
      fastest = n;
      best_s_per_step = best;
    }
  }
  return chosen[&path] = fastest;
}

// Independent vector multiply-then-add pairs, unfused: the issue rate that a
// schedule may reach. A step is one pair of vectors, `lanes` pairs of doubles.
void vector_mul_add_throughput(benchmark::State& state, const SchedulePath* path) {
  const std::size_t n = fastest_chain_count(*path);
  const std::uint64_t steps = vector_steps / path->mul_add_chains[n];
  run_iterations(state, [&] { benchmark::DoNotOptimize(path->mul_add[n](0.5, 1.0, steps)); });
  set_seconds_per_step(state, vector_steps);
  state.counters["chains"] = static_cast<double>(path->mul_add_chains[n]);
  state.counters["lanes"] = static_cast<double>(path->lanes);
}

// The same fused into one rounding: what the fixed order forbids.
void vector_fused_throughput(benchmark::State& state, const SchedulePath* path) {
  const std::uint64_t steps = vector_steps / path->fused_chains;
  run_iterations(state, [&] { benchmark::DoNotOptimize(path->fused_mul_add(0.5, 1.0, steps)); });
  set_seconds_per_step(state, vector_steps);
  state.counters["chains"] = static_cast<double>(path->fused_chains);
  state.counters["lanes"] = static_cast<double>(path->lanes);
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
  state.counters["GiByte/s"] = benchmark::Counter(16.0 * ND / gibi, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

void register_ceilings(const CacheSizes& caches, const SchedulePath& path) {
  register_lab_benchmark("ceiling/add_latency", add_latency);
  register_lab_benchmark("ceiling/mul_add_latency", mul_add_latency);
  register_lab_benchmark("ceiling/mul_add_throughput", mul_add_throughput);
  register_lab_benchmark("ceiling/vector/mul_add_throughput", vector_mul_add_throughput, &path);
  if (path.fused_mul_add != nullptr && path.fused_runs_here()) {
    register_lab_benchmark("ceiling/vector/fused_throughput", vector_fused_throughput, &path);
  }
  register_lab_benchmark("ceiling/copy", copy_into_fresh_vector);
  std::vector<ReadProbe> reads;
  for (const Level& level : levels(caches)) reads.push_back(probe_of(level));
  for (const BlockWorkingSet& set : block_working_sets) reads.push_back(probe_of(set));
  for (const ReadProbe& probe : reads) register_lab_benchmark(probe.name, read_bandwidth_probe, probe.bytes, &path);
}
