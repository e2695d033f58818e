#pragma once
// The rate counters of the lab's benchmarks, in bench's units.
#include <benchmark/benchmark.h>

// bench counts its rates in units of 2^30 per second.
constexpr double gibi = 1024.0 * 1024.0 * 1024.0;

// "GFLOPS" and "GiByte/s": operations and bytes per iteration as rates in
// 2^30 per second, from the same nominal counts as bench.
void set_rate_counters(benchmark::State& state, double operations, double bytes);
