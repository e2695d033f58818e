/*
 * Passes what the library reports on to a JSON reporter that writes into memory, while printing
 * progress to the console and collecting failures. Each write to standard output is flushed and
 * then checked; the first loss is remembered, and without a results file it ends the run by an
 * exception. The text is made strict only when it is asked for, and is complete only after
 * Finalize.
 */
#include "measure/lab_reporter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "measure/json_text.h"
#include "measure/progress.h"
#include "measure/run_outcome.h"
#include "model/console_text.h"
#include "model/results_names.h"
#include "model/run_names.h"

namespace {

// A counter that is absent or NaN counts as not set.
bool counter_set(const benchmark::BenchmarkReporter::Run& run, const char* name) {
  const auto found = run.counters.find(name);
  return found != run.counters.end() && found->second.value > 0.0;
}

double seconds_per_iteration(const benchmark::BenchmarkReporter::Run& run) {
  // The adjusted time is per iteration in the run's own unit: 250 in nanoseconds, divided by 1e9,
  // is 2.5e-7 s.
  return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

}  // namespace

LabReporter::LabReporter(std::size_t benchmarks, bool results_file)
    : benchmarks_(benchmarks), results_file_(results_file) {
  // The library's default stream is standard output, where the JSON would mix with the progress
  // lines.
  json_.SetOutputStream(&json_text_);
  json_.SetErrorStream(&std::cerr);
}

bool LabReporter::ReportContext(const Context& context) {
  clear_progress();
  std::cout << "bench-lab: measuring " << benchmarks_ << " benchmarks on one core; the summary follows them\n"
            << std::flush;
  note_console_error();
  return json_.ReportContext(context);
}

// Google Benchmark reports a benchmark's repetitions in one call and, where
// there are two or more, their aggregates in the next: one progress line for
// the repetitions.
void LabReporter::ReportRuns(const std::vector<Run>& runs) {
  if (runs.empty()) return;
  std::vector<double> seconds;
  int disturbed = 0;
  for (const Run& run : runs) {
    if (run_measured_nothing(run)) {
      const std::string failure = run_failure_message(run) + " in " + run.run_name.function_name;
      if (failures_.empty() || failures_.back() != failure) add_failure(failure);  // once for its repetitions
      continue;
    }
    // Aggregates are no repetitions: they go to the JSON below, but a call holding nothing else
    // prints no line and does not advance the count.
    if (run.run_type == Run::RT_Aggregate) continue;
    seconds.push_back(seconds_per_iteration(run));
    if (counter_set(run, key::disturbed)) ++disturbed;
  }
  // Failed runs are passed on as well, and before the console write, which may throw.
  json_.ReportRuns(runs);
  if (seconds.empty()) return;
  runs_ += static_cast<int>(seconds.size());
  ++reported_;
  std::sort(seconds.begin(), seconds.end());
  std::string name = benchmark_name(runs.front().run_name.str());
  // 37 characters and the three dots fill the 40 columns of the format below.
  if (name.size() > 40) name = name.substr(0, 37) + "...";
  char line[summary_columns + 1];
  // Sorted, so the front is the fastest repetition. snprintf cuts the line at summary_columns; the
  // disturbed note is appended outside the buffer and is never cut.
  std::snprintf(line, sizeof line, "[%3zu/%zu] %-40s best %-10s of %zu", reported_, benchmarks_, name.c_str(),
                seconds_text(seconds.front()).c_str(), seconds.size());
  clear_progress();  // where the console and the progress share a terminal
  std::cout << line << (disturbed > 0 ? ", " + std::to_string(disturbed) + " disturbed" : std::string()) << '\n'
            << std::flush;
  note_console_error();
}

// The first failure's errno, read right after the write that failed.
void LabReporter::note_console_error() {
  if (console_error_ != 0 || !std::cout.fail()) return;
  // EIO stands in where errno is 0, since a stored 0 would mean that nothing was lost.
  console_error_ = errno != 0 ? errno : EIO;
  if (!results_file_) {
    throw ConsoleLost(std::string("the results could not be written to standard output: ") +
                      std::strerror(console_error_) + "; the run stops, since there is no --json=FILE to keep them");
  }
}

void LabReporter::add_failure(const std::string& failure) {
  clear_progress();
  failures_.push_back(failure);
  std::cerr << "bench-lab: " << failure << '\n';
}

void LabReporter::Finalize() {
  clear_progress();
  json_.Finalize();
}

std::string LabReporter::json() const { return with_strict_strings(with_null_for_non_numbers(json_text_.str())); }
