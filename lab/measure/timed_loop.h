#pragma once
// The timed loop of every lab benchmark.
#include <benchmark/benchmark.h>

#include "measure/disturbance.h"
#include "measure/progress.h"
#include "model/results_names.h"

// Runs the timed iterations of a benchmark, one call of body each, with the
// disturbance counters read around them and never within, and "started_s",
// when in the run they started, which tells the two halves of a run apart.
// body is inlined into the loop.
template <class Body>
void run_iterations(benchmark::State& state, Body&& body) {
  const DisturbanceStart start = disturbance_start();
  for (auto _ : state) body();
  const double ended_s = report_disturbance(state, start);
  state.counters[key::started_s] = seconds_into_run(start.wall_s);
  progress_trial(ended_s);
}
