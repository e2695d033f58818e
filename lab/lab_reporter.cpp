#include "lab_reporter.h"

#include <unistd.h>

#include <iostream>
#include <map>
#include <string>

#include "lab.h"

namespace {

std::map<std::string, double>& seconds_by_name() {
  static std::map<std::string, double> table;
  return table;
}

benchmark::ConsoleReporter::OutputOptions console_options() {
  return isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                               : benchmark::ConsoleReporter::OO_Tabular;
}

}  // namespace

std::optional<double> measured_seconds(const std::string& name) {
  const auto found = seconds_by_name().find(name);
  if (found == seconds_by_name().end()) return std::nullopt;
  return found->second;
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
    if (run.error_occurred) continue;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.run_type == Run::RT_Iteration || median) {
      seconds_by_name()[run.run_name.function_name] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }
  console_.ReportRuns(runs);
  if (write_json_) json_.ReportRuns(runs);
}

void LabReporter::Finalize() {
  console_.Finalize();
  if (write_json_) json_.Finalize();
}
