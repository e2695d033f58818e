#pragma once
// The ceiling probes of this core: the latency and the issue rate of its
// additions and multiply-then-add pairs, scalar and in the vectors of the
// schedules' path (plainbits', whose vectors the probe path of the same name
// has), a copy, and the read bandwidth of each cache level and
// at the size of each block's working set.
#include <vector>

#include <benchmark/benchmark.h>

#include "model/cache_levels.h"
#include "model/ceiling_probes.h"

struct ProbePath;

// In a quick run the ceilings still run this long, so that they are warm and
// a bound divided by them holds.
constexpr double quick_ceiling_min_time_s = 0.05;

// Registers the ceiling probes, the rows of `table` and the reads, the vector
// ones on the path given; returns them. A row without a loop here is refused
// (std::logic_error) before any is registered.
std::vector<benchmark::internal::Benchmark*> register_ceilings(
    const CacheSizes& caches, const ProbePath& path, bool quick,
    const std::vector<CeilingProbe>& table = ceiling_probes());
