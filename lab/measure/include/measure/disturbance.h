#pragma once
// What took the core away from a benchmark while its iterations ran, read
// before and after them and never within: the involuntary context switches of
// its thread, the steal time of its core (the hypervisor running another
// guest there), and the time it was off the processor.
#include <optional>

#include <benchmark/benchmark.h>

#include "model/thresholds.h"

bool is_disturbed(double wall_s, double off_cpu_s, unsigned long long stolen_ticks, double steal_s);

struct DisturbanceStart {
  long involuntary_switches;
  std::optional<unsigned long long> steal_ticks;  // empty where /proc/stat cannot be read
  double wall_s, cpu_s;
};

DisturbanceStart disturbance_start();

// Sets the counters "preempted" (involuntary context switches), "steal_s"
// (null and "steal_unavailable" 1 where the steal time cannot be read),
// "off_cpu_s" (wall time minus the thread's processor time) and "disturbed"
// (is_disturbed: 1, else 0) for the iterations since start; returns their wall time.
double report_disturbance(benchmark::State& state, const DisturbanceStart& start);

// Seconds since the process started, on the clock the disturbance is read with.
double seconds_into_run(double monotonic_s);
