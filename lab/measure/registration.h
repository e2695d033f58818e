#pragma once
// How a lab benchmark is registered.
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "measure/progress.h"

// Registers a benchmark of the lab, timed in real time. A failed allocation in
// it ends that benchmark as an error ("out of memory") instead of the process.
template <class Function, class... Args>
benchmark::internal::Benchmark* register_lab_benchmark(const std::string& name, Function function, Args... args) {
  return benchmark::RegisterBenchmark(name.c_str(),
                                      [=](benchmark::State& state) {
                                        try {
                                          progress_benchmark(name);
                                          function(state, args...);
                                        } catch (const std::bad_alloc&) {
                                          state.SkipWithError("out of memory");
                                        }
                                      })
      ->UseRealTime();
}
