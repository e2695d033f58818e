/*
 * Keeps two times per benchmark name, a median and the fastest repetition, as the runs are
 * reported. Repetitions feed both maps, while a median aggregate overwrites only the first.
 */
#include "measured_times.h"

#include "run_outcome.h"

double seconds_per_iteration(const benchmark::BenchmarkReporter::Run& run) {
  // The adjusted time is per iteration in the run's own unit, so 250 ms divided by 1000 gives 0.25
  // s.
  return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

void MeasuredTimes::record(const benchmark::BenchmarkReporter::Run& run) {
  using Run = benchmark::BenchmarkReporter::Run;
  if (run_measured_nothing(run)) return;
  // The function name lacks suffixes such as /real_time, so lookups use the name as registered.
  const std::string& name = run.run_name.function_name;
  const double seconds = seconds_per_iteration(run);
  if (run.run_type == Run::RT_Aggregate) {
    if (run.aggregate_name == "median") median_[name] = seconds;
    return;
  }
  median_[name] = seconds;  // until the median of the repetitions replaces it
  const auto disturbed = run.counters.find("disturbed");
  const bool was_disturbed = disturbed != run.counters.end() && disturbed->second.value > 0.0;
  const auto fastest = fastest_.find(name);
  // On a tie the earlier repetition stays, together with its disturbed flag.
  if (fastest == fastest_.end() || seconds < fastest->second.seconds) fastest_[name] = {seconds, was_disturbed};
}

std::optional<double> MeasuredTimes::median_s(const std::string& name) const {
  const auto found = median_.find(name);
  if (found == median_.end()) return std::nullopt;
  return found->second;
}

std::optional<double> MeasuredTimes::best_s(const std::string& name) const {
  const auto found = fastest_.find(name);
  if (found == fastest_.end()) return median_s(name);  // no repetition reported
  return found->second.seconds;
}

bool MeasuredTimes::fastest_was_disturbed(const std::string& name) const {
  const auto found = fastest_.find(name);
  return found != fastest_.end() && found->second.disturbed;
}
