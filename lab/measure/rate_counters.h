#pragma once
// The rate counters of the lab's benchmarks, in bench's units.
#include <benchmark/benchmark.h>

#include "model/rate_units.h"

// "GFLOPS" and "GiByte/s": operations and bytes per iteration as rates in
// 2^30 per second, from the same nominal counts as bench.
void set_rate_counters(benchmark::State& state, double operations, double bytes);
