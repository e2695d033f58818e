#pragma once
// The lab's benchmarks: how one is registered, and the counters in bench's units.
#include <new>
#include <string>

#include <benchmark/benchmark.h>

// bench counts its rates in units of 2^30 per second.
constexpr double gibi = 1024.0 * 1024.0 * 1024.0;

// "GFLOPS" and "GiByte/s": operations and bytes per iteration as rates in
// 2^30 per second, from the same nominal counts as bench.
void set_rate_counters(benchmark::State& state, double operations, double bytes);

// A counter that holds `value` over the measured time: a ratio where value is
// a time, such as "speedup" or "ceiling_fraction".
benchmark::Counter per_measured_time(double value);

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
