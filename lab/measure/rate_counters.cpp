#include "rate_counters.h"

void set_rate_counters(benchmark::State& state, double operations, double bytes) {
  state.counters["GFLOPS"] = benchmark::Counter(operations / gibi, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["GiByte/s"] = benchmark::Counter(bytes / gibi, benchmark::Counter::kIsIterationInvariantRate);
}
