#pragma once
// The ceilings of this core, measured by the "ceiling/..." benchmarks of each
// run, which run first, and the comparison of a kernel or a schedule with them.
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "cache_sizes.h"
#include "measured_times.h"

struct SchedulePath;

// Registers the ceiling probes, the vector ones on the path given.
void register_ceilings(const CacheSizes& caches, const SchedulePath& path);

// What a kernel's fixed order allows: `count` dependent additions
// ("latency"), or `count` multiply-then-add pairs among independent ones
// ("throughput").
struct ComputeBound {
  enum Kind { latency, throughput } kind;
  double count;
};

// The ceilings as this run measured them; each is empty where a filter left
// its probe out.
class Ceilings {
 public:
  Ceilings(const MeasuredTimes& measured, const CacheSizes& caches) : measured_(measured), caches_(caches) {}

  const CacheSizes& caches() const { return caches_; }

  std::optional<double> add_latency_s() const;         // one dependent addition
  std::optional<double> mul_add_throughput_s() const;  // one pair among independent ones
  // One pair of vectors (of the path's lanes) among independent ones, unfused.
  std::optional<double> vector_mul_add_throughput_s() const;
  // bench's D points copied into a freshly built vector.
  std::optional<double> copy_s() const;
  std::optional<double> compute_s(const ComputeBound& bound) const;

  // The time to read `bytes` at the read bandwidth of the level that holds
  // them, measured at that size where it is a block's working set, and the
  // name of the read probe it comes from.
  std::optional<double> read_time_s(double bytes) const;
  std::string read_ceiling_name(double bytes) const;

  // Compares a schedule with its own bound, the time of the ceiling named:
  // "bound_s", "ceiling_fraction" (the bound over the measured time),
  // "ceiling_disturbed", and the label "bound by <ceiling>".
  void report_bound(benchmark::State& state, std::optional<double> bound_s, const std::string& ceiling) const;

  // Compares a kernel with its two ceilings: the time its fixed order allows
  // and the time to move its bytes at the read bandwidth of the level that
  // holds them. Sets "compute_bound_s", "bandwidth_bound_s",
  // "ceiling_fraction" (the binding bound over the measured time; 1 means at
  // the ceiling), "ceiling_disturbed" (1 where the fastest repetition of
  // either ceiling was disturbed) and the label naming the ceiling that binds.
  void report_ceilings(benchmark::State& state, const ComputeBound& compute, double bytes) const;

 private:
  std::optional<double> seconds_per_step(const char* probe, double steps) const;

  const MeasuredTimes& measured_;
  CacheSizes caches_;
};

// count * seconds, where the seconds are known.
std::optional<double> times(std::optional<double> seconds, double count);
