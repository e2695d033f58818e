/*
 * Turns counts per iteration into rates: the library multiplies each by the iterations run and
 * divides by the measured time.
 */
#include "rate_counters.h"

#include "model/results_names.h"

void set_rate_counters(benchmark::State& state, double operations, double bytes) {
  state.counters[key::gflops_counter] =
      benchmark::Counter(operations / gibi, benchmark::Counter::kIsIterationInvariantRate);
  state.counters[key::gibyte_per_s] = benchmark::Counter(bytes / gibi, benchmark::Counter::kIsIterationInvariantRate);
}
