#pragma once
// The reporter of bench-lab: a line of progress per benchmark on the console,
// every repetition into Google Benchmark's JSON text, and the failures of
// benchmarks that measured nothing. The figures derived from the runs come
// after the run, from the analysis of that text.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Thrown out of the run where the console went away and no results file
// keeps what it measures: nothing could be kept, so the run stops at once.
// The program's main decides what then becomes of the process.
struct ConsoleLost : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class LabReporter : public benchmark::BenchmarkReporter {
 public:
  // `benchmarks`: how many the run will measure, for the progress lines.
  // Without a results file, a console that goes away stops the run
  // (ConsoleLost): nothing measured could be kept.
  LabReporter(std::size_t benchmarks, bool results_file);

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  int measured_runs() const { return runs_; }
  // A failure outside the runs, named on standard error and in the results.
  void add_failure(const std::string& failure);
  const std::vector<std::string>& failures() const { return failures_; }
  // Google Benchmark's JSON text of the run, strict: null for its bare NaN and
  // Infinity, and its strings escaped.
  std::string json() const;
  // Why the console output was first lost (an errno), or 0.
  int console_error() const { return console_error_; }

 private:
  benchmark::JSONReporter json_;
  std::ostringstream json_text_;
  std::size_t benchmarks_, reported_ = 0;
  bool results_file_;
  int runs_ = 0;  // repetitions reported
  int console_error_ = 0;
  void note_console_error();
  std::vector<std::string> failures_;  // "out of memory in kernel/C"
};
