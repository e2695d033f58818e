#pragma once
// The reporter of bench-lab: Google Benchmark's console table as progress
// (only the aggregates where asked), every repetition into the JSON text, the
// runs marked where their figures cannot be trusted, and every run recorded
// into the store of measured times that later benchmarks compare themselves with.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "measured_times.h"

struct ReporterOptions {
  bool write_json = false;
  bool aggregates_only = false;  // on the console; the JSON keeps every repetition
  bool short_run = false;        // a minimum time too short for the ceilings
};

class LabReporter : public benchmark::BenchmarkReporter {
 public:
  LabReporter(const ReporterOptions& options, MeasuredTimes& measured);

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  int measured_runs() const { return runs_; }
  // A failure outside the runs, named on standard error and in the results.
  void add_failure(const std::string& failure);
  const std::vector<std::string>& failures() const { return failures_; }
  // The results as strict JSON, marked incomplete where a benchmark failed.
  std::string json() const;

 private:
  benchmark::ConsoleReporter console_;
  benchmark::JSONReporter json_;
  std::ostringstream json_text_;
  ReporterOptions options_;
  MeasuredTimes& measured_;
  int runs_ = 0, disturbed_runs_ = 0;        // repetitions reported, and those disturbed
  int ceilings_ = 0, disturbed_ceilings_ = 0;  // ceilings, and those whose fastest repetition was disturbed
  int unstable_ = 0;                         // benchmarks whose repetitions spread widely
  std::vector<std::string> failures_;        // "out of memory in kernel/C"
  struct Marks {
    bool unstable = false, short_run = false;
  };
  std::map<std::string, Marks> marks_;  // by benchmark, for its aggregates too
};
