/*
 * Stands between Google Benchmark and its console and JSON reporters. Each batch of runs is
 * recorded in the caller's MeasuredTimes, checked for failures, disturbance and spread, given
 * extra counters and then passed on. Marks found on a benchmark's repetitions are kept by name, so
 * that the aggregates arriving in a later call get them too. Finalize prints the totals, and
 * json() gives the complete text only after that.
 */
#include "lab_reporter.h"

#include <unistd.h>

#include <cmath>
#include <iostream>
#include <map>
#include <string>

#include "disturbance.h"
#include "json_text.h"
#include "run_outcome.h"

namespace {

// An absent counter counts as not set, the same as zero.
bool counter_set(const benchmark::BenchmarkReporter::Run& run, const char* name) {
  const auto found = run.counters.find(name);
  return found != run.counters.end() && found->second.value > 0.0;
}

// The coefficient of variation of the repetitions' times; 0 for fewer than two.
double spread(const std::vector<double>& seconds) {
  if (seconds.size() < 2) return 0.0;
  double mean = 0.0;
  for (double s : seconds) mean += s;
  mean /= static_cast<double>(seconds.size());
  double squares = 0.0;
  for (double s : seconds) squares += (s - mean) * (s - mean);
  // Divides by one less than the count, as for a sample. Times of 9 and 11 have mean 10 and
  // squares summing to 2, so the result is sqrt(2 / 1) / 10, about 0.14.
  return std::sqrt(squares / static_cast<double>(seconds.size() - 1)) / mean;
}

benchmark::ConsoleReporter::OutputOptions console_options() {
  // Colour codes go only to a terminal, not into a redirected file or pipe.
  return isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                               : benchmark::ConsoleReporter::OO_Tabular;
}

}  // namespace

LabReporter::LabReporter(const ReporterOptions& options, MeasuredTimes& measured)
    : console_(console_options()), options_(options), measured_(measured) {
  // The JSON is collected in memory, because json() still has to alter it.
  json_.SetOutputStream(&json_text_);
  json_.SetErrorStream(&std::cerr);
}

bool LabReporter::ReportContext(const Context& context) {
  const bool console_ok = console_.ReportContext(context);
  // The console's result is tested last, so the JSON reporter gets its context even if the console
  // refused.
  return (!options_.write_json || json_.ReportContext(context)) && console_ok;
}

// Google Benchmark reports a benchmark's repetitions in one call and, where
// there are two or more, their aggregates in the next.
void LabReporter::ReportRuns(const std::vector<Run>& reported) {
  if (reported.empty()) return;
  // A copy, since counters and flags are changed below and the argument is const.
  std::vector<Run> runs = reported;
  std::vector<double> repetition_seconds;
  for (const Run& run : runs) {
    if (run_measured_nothing(run)) {
      const std::string failure = run_failure_message(run) + " in " + run.run_name.function_name;
      // Compares with the latest failure only, which is enough because repetitions arrive one
      // after another.
      if (failures_.empty() || failures_.back() != failure) add_failure(failure);  // once for its repetitions
      continue;
    }
    // Must come before the fastest_was_disturbed query below, which needs this batch's times.
    measured_.record(run);
    // Aggregates are recorded but not counted as runs, nor do they enter the spread.
    if (run.run_type == Run::RT_Aggregate) continue;
    repetition_seconds.push_back(seconds_per_iteration(run));
    ++runs_;
    if (counter_set(run, "disturbed")) ++disturbed_runs_;
  }

  const std::string& name = runs.front().run_name.function_name;
  const bool aggregates = runs.front().run_type == Run::RT_Aggregate;
  if (!repetition_seconds.empty()) {
    const bool ceiling = name.rfind("ceiling/", 0) == 0;
    // Filled only from repetitions; a batch of aggregates skips this block and finds the entry
    // further down.
    Marks& marks = marks_[name];
    marks.unstable = spread(repetition_seconds) > unstable_spread;
    marks.short_run = options_.short_run && (ceiling || counter_set(runs.front(), "ceiling_fraction"));
    if (marks.unstable) ++unstable_;
    if (ceiling) {
      ++ceilings_;
      if (measured_.fastest_was_disturbed(name)) ++disturbed_ceilings_;
    }
  }
  // Ratios computed as rates (a time over the measured time) print as plain numbers, not per second.
  for (Run& run : runs) {
    for (const char* ratio : {"speedup", "ceiling_fraction"}) {
      if (const auto found = run.counters.find(ratio); found != run.counters.end()) {
        // The values are already computed as rates by now, so clearing the flags changes only how
        // they are shown.
        found->second.flags = benchmark::Counter::kDefaults;
      }
    }
  }
  if (const auto marks = marks_.find(name); marks != marks_.end()) {
    for (Run& run : runs) {
      run.counters["unstable"] = marks->second.unstable ? 1.0 : 0.0;
      if (marks->second.short_run) run.counters["short_run"] = 1.0;
    }
  }
  // With aggregates_only a lone repetition is still printed, since no aggregate would follow it;
  // three repetitions are held back. The JSON gets every batch either way.
  const bool aggregates_follow = !aggregates && repetition_seconds.size() > 1;
  if (!options_.aggregates_only || !aggregates_follow) console_.ReportRuns(runs);
  if (options_.write_json) json_.ReportRuns(runs);
}

void LabReporter::add_failure(const std::string& failure) {
  failures_.push_back(failure);
  // Goes to the error stream, apart from the results on standard output.
  std::cerr << "bench-lab: " << failure << '\n';
}

void LabReporter::Finalize() {
  console_.Finalize();
  if (options_.write_json) json_.Finalize();
  std::cout << "bench-lab: " << disturbed_runs_ << " of " << runs_ << " runs were disturbed";
  if (disturbed_runs_ > 0) {
    std::cout << " (off the processor or stolen by the hypervisor for more than " << 100 * disturbed_share
              << "% of their time; \"disturbed\" is 1): their times are too slow. Run on a quieter machine,"
                 " or with more repetitions (--benchmark_repetitions=N) and compare the fastest";
  }
  std::cout << ".\n";
  if (disturbed_ceilings_ > 0) {
    std::cout << "bench-lab: " << disturbed_ceilings_ << " of " << ceilings_
              << " ceilings were disturbed in their fastest repetition: the fractions divided by them are too"
                 " low (\"ceiling_disturbed\" is 1).\n";
  }
  if (unstable_ > 0) {
    std::cout << "bench-lab: " << unstable_ << " results were unstable: their repetitions spread by more than "
              << 100 * unstable_spread << "% (\"unstable\" is 1), with or without a counter that explains it.\n";
  }
  std::cout << std::flush;
}

std::string LabReporter::json() const {
  // Works on a copy, so the collected text stays as it was and json() can be called again.
  std::string text = with_null_for_non_numbers(json_text_.str());
  if (!failures_.empty()) {
    std::string what;
    // Joins the failures as "first; second", with no separator before the first.
    for (const std::string& failure : failures_) what += (what.empty() ? "" : "; ") + failure;
    text = with_context_entry(text, "incomplete", what);
  }
  return text;
}
