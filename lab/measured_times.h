#pragma once
// The times of the benchmarks that have already run in this process, by name:
// what later benchmarks compare themselves with (a kernel with its ceilings, a
// schedule with its plain kernel). Owned by main; the reporter records every
// run into it, the benchmarks read it.
#include <map>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

// A run's real time per iteration in seconds.
double seconds_per_iteration(const benchmark::BenchmarkReporter::Run& run);

class MeasuredTimes {
 public:
  // A repetition, or the median of a benchmark's repetitions; other
  // aggregates and runs that measured nothing are not recorded.
  void record(const benchmark::BenchmarkReporter::Run& run);

  // Seconds per iteration: the median over its repetitions, or its only run.
  std::optional<double> median_s(const std::string& name) const;

  // The same from its fastest repetition (the median where only aggregates
  // were reported). A ceiling is what the core can do, and a disturbance
  // only ever slows a probe down, so ceilings are taken from this.
  std::optional<double> best_s(const std::string& name) const;

  // Whether the fastest repetition of that benchmark was disturbed.
  bool fastest_was_disturbed(const std::string& name) const;

 private:
  struct Fastest {
    double seconds;
    bool disturbed;
  };
  std::map<std::string, double> median_;
  std::map<std::string, Fastest> fastest_;
};
