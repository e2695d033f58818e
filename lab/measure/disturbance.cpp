#include "measure/disturbance.h"

#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "model/results_names.h"

namespace {

double seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The steal time of this core so far, from its line of /proc/stat: the eighth
// count after the name, in clock ticks; zero where the kernel counts none.
// Empty where /proc/stat cannot be read (a limit on open files, a container)
// or names no such core: unknown, not zero. The variable BENCH_LAB_PROC_STAT
// names another file in its place, for the tests.
std::optional<unsigned long long> steal_ticks() {
  const int core = sched_getcpu();
  if (core < 0) return std::nullopt;
  static const char* const proc_stat = std::getenv("BENCH_LAB_PROC_STAT");
  std::ifstream stat(proc_stat != nullptr ? proc_stat : "/proc/stat");
  if (!stat) return std::nullopt;
  const std::string name = "cpu" + std::to_string(core);
  for (std::string line; std::getline(stat, line);) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first != name) continue;
    unsigned long long count = 0, steal = 0;
    for (int field = 1; field <= 8 && fields >> count; ++field) {
      if (field == 8) steal = count;
    }
    return steal;
  }
  return std::nullopt;
}

const double process_start_s = seconds(CLOCK_MONOTONIC);

double tick_seconds() { return 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK)); }

long involuntary_switches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nivcsw;
}

}  // namespace

double seconds_into_run(double monotonic_s) { return monotonic_s - process_start_s; }

bool is_disturbed(double wall_s, double off_cpu_s, unsigned long long stolen_ticks, double steal_s) {
  const double allowed_s = disturbed_share * wall_s;
  return off_cpu_s > allowed_s || (stolen_ticks >= min_steal_ticks && steal_s > allowed_s);
}

DisturbanceStart disturbance_start() {
  return {involuntary_switches(), steal_ticks(), seconds(CLOCK_MONOTONIC), seconds(CLOCK_THREAD_CPUTIME_ID)};
}

double report_disturbance(benchmark::State& state, const DisturbanceStart& start) {
  const double wall_s = seconds(CLOCK_MONOTONIC) - start.wall_s;
  const double off_cpu_s = wall_s - (seconds(CLOCK_THREAD_CPUTIME_ID) - start.cpu_s);
  const std::optional<unsigned long long> end_ticks = steal_ticks();
  const bool steal_known = start.steal_ticks && end_ticks;
  const unsigned long long stolen_ticks = steal_known ? *end_ticks - *start.steal_ticks : 0;
  const double steal_s = static_cast<double>(stolen_ticks) * tick_seconds();
  state.counters[key::preempted] = static_cast<double>(involuntary_switches() - start.involuntary_switches);
  // Unknown steal is no number (null in the results) and is marked; the rule then has the time off the processor.
  state.counters[key::steal_s] = steal_known ? steal_s : std::nan("");
  if (!steal_known) state.counters[key::steal_unavailable] = 1.0;
  state.counters[key::off_cpu_s] = off_cpu_s > 0.0 ? off_cpu_s : 0.0;
  state.counters[key::disturbed] = is_disturbed(wall_s, off_cpu_s, stolen_ticks, steal_s) ? 1.0 : 0.0;
  return wall_s;
}
