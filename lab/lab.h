#pragma once
// What the parts of bench-lab share: the measured ceilings, the counters in
// bench's units, and the cache sizes that place a working set.
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// bench counts its rates in units of 2^30 per second.
constexpr double gibi = 1024.0 * 1024.0 * 1024.0;

// Seconds per iteration of a benchmark that has already run and been reported
// in this process: the median over its repetitions, or its only run.
std::optional<double> measured_seconds(const std::string& name);

// The same from its fastest repetition (the median where only aggregates were
// reported). A ceiling is what the core can do, and a disturbance only ever
// slows a probe down, so ceilings are taken from this.
std::optional<double> best_seconds(const std::string& name);

// Whether the fastest repetition of that benchmark was disturbed.
bool fastest_was_disturbed(const std::string& name);

// Registers a benchmark of the lab, timed in real time. A failed allocation in
// it ends that benchmark as an error ("out of memory") instead of the process.
template <class Function, class... Args>
benchmark::internal::Benchmark* register_lab_benchmark(const std::string& name, Function function, Args... args) {
  return benchmark::RegisterBenchmark(name.c_str(),
                                      [=](benchmark::State& state) {
                                        try {
                                          function(state, args...);
                                        } catch (const std::bad_alloc&) {
                                          state.SkipWithError("out of memory");
                                        }
                                      })
      ->UseRealTime();
}

// "GFLOPS" and "GiByte/s": operations and bytes per iteration as rates in
// 2^30 per second, from the same nominal counts as bench.
void set_rate_counters(benchmark::State& state, double operations, double bytes);

// Cache sizes in bytes, as the operating system reports them (0 where absent).
struct CacheSizes {
  std::size_t l1d = 0, l2 = 0, l3 = 0;
};
CacheSizes cache_sizes();
std::size_t last_level_cache(const CacheSizes& caches);

// The ceilings, measured by the "ceiling/..." benchmarks of this run, which
// run first; empty where a filter left one out.
std::optional<double> add_latency_s();         // one dependent addition
std::optional<double> mul_add_latency_s();     // one dependent multiply-then-add pair
std::optional<double> mul_add_throughput_s();  // one pair among independent ones
// The time to read `bytes` at the read bandwidth of the level that holds them,
// and the name of that level's read probe.
std::optional<double> read_time_s(double bytes, const CacheSizes& caches);
std::string read_ceiling_name(double bytes, const CacheSizes& caches);
// One pair of vectors (of the path's lanes) among independent ones, unfused.
std::optional<double> vector_mul_add_throughput_s();
// bench's D points copied into a freshly built vector.
std::optional<double> copy_s();

// Compares a schedule with its own bound, the time of the ceiling named:
// "bound_s", "ceiling_fraction" (the bound over the measured time),
// "ceiling_disturbed", and the label "bound by <ceiling>".
void report_bound(benchmark::State& state, std::optional<double> bound_s, const std::string& ceiling);

// Compares a kernel with its two ceilings: the time its fixed order allows
// (compute_bound, of the kind named) and the time to move its bytes at the
// read bandwidth of the level that holds them. Sets "compute_bound_s",
// "bandwidth_bound_s", "ceiling_fraction" (the binding bound over the measured
// time; 1 means at the ceiling), "ceiling_disturbed" (1 where the fastest
// repetition of either ceiling was disturbed) and the label naming the ceiling
// that binds. compute_kind is "latency" (of one addition) or "throughput" (of
// independent multiply-then-add pairs).
void report_ceilings(benchmark::State& state, std::optional<double> compute_bound_s,
                     const char* compute_kind, double bytes, const CacheSizes& caches);

struct SchedulePath;
// The ceilings and the schedules run on the path given.
void register_ceilings(const CacheSizes& caches, const SchedulePath& path);
void register_kernels(const CacheSizes& caches, const SchedulePath& path);
void register_sweep(const CacheSizes& caches, bool quick);

// bench's data at other sizes: x = 1, 2, ..., 219, 1, ... and y = 1 / x.
struct DotData {
  std::vector<double> x, y;
};
DotData dot_data(std::uint32_t n);

// An n x n matrix of bench's pattern and the reciprocals of one of its rows.
struct MatrixVectorData {
  std::vector<double> A, x;
};
MatrixVectorData matrix_vector_data(std::uint32_t n);

// count * seconds, where the seconds are known.
std::optional<double> times(std::optional<double> seconds, double count);
