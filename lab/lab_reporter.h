#pragma once
// The reporter of bench-lab: Google Benchmark's console output as progress,
// its JSON into a stream of ours (so that a failed write is seen), and the
// times that later benchmarks compare themselves with.
#include <ostream>
#include <vector>

#include <benchmark/benchmark.h>

class LabReporter : public benchmark::BenchmarkReporter {
 public:
  explicit LabReporter(std::ostream* json_out);

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  benchmark::ConsoleReporter console_;
  benchmark::JSONReporter json_;
  bool write_json_;
  int runs_ = 0, disturbed_runs_ = 0;  // repetitions reported, and those disturbed
};
