#pragma once
// The ceiling probes of this core: the latency and the issue rate of its
// additions and multiply-then-add pairs, scalar and in the vectors of the
// schedules' path (plainbits', whose vectors the probe path of the same name
// has), a copy, and the read bandwidth of each cache level and
// at the size of each block's working set.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/cache_levels.h"
#include "model/ceiling_probes.h"

struct ProbePath;

// In a quick run the ceilings still run this long, so that they are warm and
// a bound divided by them holds.
constexpr double quick_ceiling_min_time_s = 0.05;

// The loop that measures a row of the probes' table, named as its row, and
// whether it runs on a path (on every path where it does not say).
struct ProbeLoop {
  const char* name;
  void (*measure)(benchmark::State&, const ProbePath*);
  bool (*runs_on)(const ProbePath&) = nullptr;
};

// The lab's loops, one for each row of ceiling_probes().
const std::vector<ProbeLoop>& ceiling_probe_loops();

// A step probe's "s_per_step": the time measured over the `steps` that each
// iteration of its loop ran.
void set_seconds_per_step(benchmark::State& state, std::uint64_t steps);

// Registers the ceiling probes, the rows of `table` each measured by its loop
// in `loops`, and the reads, the vector ones on the path given; returns them.
// A row without a loop there is refused (std::logic_error) before any is
// registered.
std::vector<benchmark::internal::Benchmark*> register_ceilings(
    const CacheSizes& caches, const ProbePath& path, bool quick,
    const std::vector<CeilingProbe>& table = ceiling_probes(),
    const std::vector<ProbeLoop>& loops = ceiling_probe_loops());
