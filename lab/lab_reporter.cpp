#include "lab_reporter.h"

#include <unistd.h>

#include <iostream>
#include <map>
#include <string>

#include "disturbance.h"
#include "lab.h"
#include "run_outcome.h"

namespace {

std::map<std::string, double>& seconds_by_name() {
  static std::map<std::string, double> table;
  return table;
}

std::map<std::string, double>& best_seconds_by_name() {
  static std::map<std::string, double> table;
  return table;
}

double seconds_per_iteration(const benchmark::BenchmarkReporter::Run& run) {
  return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

std::optional<double> find(const std::map<std::string, double>& table, const std::string& name) {
  const auto found = table.find(name);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

benchmark::ConsoleReporter::OutputOptions console_options() {
  return isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                               : benchmark::ConsoleReporter::OO_Tabular;
}

}  // namespace

std::optional<double> measured_seconds(const std::string& name) { return find(seconds_by_name(), name); }

std::optional<double> best_seconds(const std::string& name) {
  const auto best = find(best_seconds_by_name(), name);
  return best ? best : measured_seconds(name);  // no repetition reported: only aggregates
}

LabReporter::LabReporter(std::ostream* json_out)
    : console_(console_options()), write_json_(json_out != nullptr) {
  if (write_json_) {
    json_.SetOutputStream(json_out);
    json_.SetErrorStream(&std::cerr);
  }
}

bool LabReporter::ReportContext(const Context& context) {
  const bool console_ok = console_.ReportContext(context);
  return (!write_json_ || json_.ReportContext(context)) && console_ok;
}

void LabReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run_measured_nothing(run)) continue;
    const std::string& name = run.run_name.function_name;
    const double seconds = seconds_per_iteration(run);
    const bool repetition = run.run_type == Run::RT_Iteration;
    if (repetition || run.aggregate_name == "median") seconds_by_name()[name] = seconds;
    if (repetition) {
      const auto best = find(best_seconds_by_name(), name);
      best_seconds_by_name()[name] = best && *best < seconds ? *best : seconds;
      ++runs_;
      const auto disturbed = run.counters.find("disturbed");
      if (disturbed != run.counters.end() && disturbed->second.value > 0.0) ++disturbed_runs_;
    }
  }
  console_.ReportRuns(runs);
  if (write_json_) json_.ReportRuns(runs);
}

void LabReporter::Finalize() {
  console_.Finalize();
  if (write_json_) json_.Finalize();
  std::cout << "bench-lab: " << disturbed_runs_ << " of " << runs_ << " runs were disturbed";
  if (disturbed_runs_ > 0) {
    std::cout << " (off the processor or stolen by the hypervisor for more than " << 100 * disturbed_share
              << "% of their time; \"disturbed\" is 1): their times are too slow. Run on a quieter machine,"
                 " or with more repetitions (--benchmark_repetitions=N) and compare the fastest";
  }
  std::cout << '.' << std::endl;
}
