#pragma once
// bench-lab's command line: its own flags, and the Google Benchmark flags that
// it checks before anything runs or takes over because they would otherwise
// lose or distort results. Everything else goes to Google Benchmark as given.
#include <optional>
#include <string>
#include <vector>

struct LabOptions {
  std::optional<std::string> json_path;  // --json=FILE
  std::optional<std::string> explain_path;  // --explain=FILE: its summary, nothing measured
  bool quick = false;                    // --quick
  std::optional<std::string> schedule_path;  // --schedule_path=NAME
  bool help = false;                     // --help
  bool list_only = false;                // --benchmark_list_tests: lists, measures nothing
  bool interleaved = false;              // --benchmark_enable_random_interleaving: repetitions in random order
  bool short_run = false;                // a minimum time too short for the ceilings: warn and mark
  std::string filter;                    // --benchmark_filter, as given
  std::vector<std::string> benchmark_flags;  // for Google Benchmark, defaults first
};

// Parses argv; on an invalid value returns the message naming the flag.
std::optional<std::string> parse_command_line(int argc, char** argv, LabOptions& options);

// The lab's own flags, a line each, for --help, naming the schedule paths built in.
std::string lab_usage(const std::string& path_names);

// The shortest --benchmark_min_time that the lab runs without warning: its
// --quick setting. Below min_time_floor_s, a ceiling is not measured at all.
constexpr double min_time_warning_s = 0.001;
constexpr double min_time_floor_s = 1e-6;
// The longest minimum time and the most repetitions taken: beyond them a
// run of some hundred benchmarks would not end in any useful time.
constexpr double min_time_ceiling_s = 3600.0;
constexpr long most_repetitions = 1000;
