#include "command_line.h"

#include <cctype>
#include <cstdlib>

const char lab_usage[] =
    "bench-lab: bench's kernels against this core's ceilings, OpenBLAS and bit-identical schedules.\n"
    "\n"
    "bench-lab's own flags:\n"
    "  --json=FILE             write the results and their analysis as JSON to FILE, whole or not at\n"
    "                          all (an old FILE is kept on failure)\n"
    "  --explain=FILE          print the summary of the results file FILE, from its analysis made\n"
    "                          anew, measuring nothing; with --json=OUT, write FILE's results and\n"
    "                          that analysis to OUT\n"
    "  --quick                 every benchmark briefly, once, with a coarser sweep\n"
    "  --schedule_path=NAME    run the schedules and the vector ceilings on that path (avx512f, avx,\n"
    "                          sse2, neon) instead of the widest this processor runs\n"
    "  --help                  this text, then Google Benchmark's flags\n"
    "The process holds itself to the core it starts on: choose it with taskset -c N.\n"
    "The console shows a line per benchmark, then the summary; --benchmark_format takes only 'console'.\n"
    "\n";

namespace {

// Google Benchmark's reading of a boolean flag's value: empty is true, and so
// is anything but 0, f, n, false, no and off.
bool truthy(const std::string& value) {
  std::string lower;
  for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return !(lower == "0" || lower == "f" || lower == "n" || lower == "false" || lower == "no" || lower == "off");
}

// A whole number, all of the text.
std::optional<long> whole_number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0') return std::nullopt;
  return value;
}

// Seconds as --benchmark_min_time gives them: a number, with "s" after it
// from Google Benchmark 1.8 on. Nothing for an iteration count ("100x").
std::optional<double> min_time_seconds(const std::string& text, bool& iterations) {
  iterations = !text.empty() && text.back() == 'x';
  if (iterations) return std::nullopt;
  const std::string number = !text.empty() && text.back() == 's' ? text.substr(0, text.size() - 1) : text;
  if (number.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  if (*end != '\0') return std::nullopt;
  return value;
}

std::string seconds_flag(double seconds) {
  std::string value = std::to_string(seconds);
#if BENCHMARK_MIN_TIME_TAKES_UNIT
  value += "s";
#endif
  return "--benchmark_min_time=" + value;
}

}  // namespace

std::optional<std::string> parse_command_line(int argc, char** argv, LabOptions& options) {
  std::vector<std::string> given;
  std::optional<double> min_time_s;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // --NAME=VALUE, or a bare --NAME (a boolean's true)
    const std::string::size_type equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : arg.substr(equals + 1);
    const bool has_value = equals != std::string::npos;
    if (name == "--json" && has_value) {
      if (value.empty()) return "--json= names no file: give --json=FILE";
      options.json_path = value;
    } else if (name == "--explain" && has_value) {
      if (value.empty()) return "--explain= names no file: give --explain=FILE";
      options.explain_path = value;
    } else if (name == "--schedule_path" && has_value) {
      options.schedule_path = value;
    } else if (arg == "--quick") {
      options.quick = true;
    } else if (arg == "--help") {
      options.help = true;
      given.push_back(arg);
    } else if (name == "--benchmark_repetitions" && has_value) {
      const auto repetitions = whole_number(value);
      if (!repetitions || *repetitions < 1) {
        return arg + ": the number of repetitions must be a whole number of at least 1";
      }
      given.push_back(arg);
    } else if (name == "--benchmark_min_time" && has_value) {
      bool iterations = false;
      min_time_s = min_time_seconds(value, iterations);
      if (!iterations && (!min_time_s || !(*min_time_s >= min_time_floor_s))) {
        return arg + ": the minimum time must be a number of seconds of at least " +
               std::to_string(min_time_floor_s) + ", enough for the clock to time a ceiling";
      }
      given.push_back(iterations ? arg : seconds_flag(*min_time_s));  // in this library's own form
    } else if (name == "--benchmark_format" && has_value) {
      if (value != "console") {
        return arg + ": the console shows progress and the summary; write the results with --json=FILE";
      }
    } else if (name == "--benchmark_list_tests") {
      options.list_only = truthy(value);
      given.push_back(arg);
    } else if (name == "--benchmark_display_aggregates_only" || name == "--benchmark_report_aggregates_only") {
      // taken here, not given on: the console shows no table, and the file keeps every repetition
    } else if (name == "--benchmark_enable_random_interleaving") {
      options.interleaved = truthy(value);
      given.push_back(arg);
    } else {
      if (name == "--benchmark_filter") options.filter = value;
      given.push_back(arg);
    }
  }
  if (options.explain_path && argc > (options.json_path ? 3 : 2)) {
    return "--explain=FILE takes no other flag but --json=OUT: it measures nothing";
  }
  options.short_run = min_time_s && *min_time_s < min_time_warning_s;
  // Defaults first, so that the same flags given on the command line win.
  options.benchmark_flags = {argv[0]};
  if (options.quick) {
    options.benchmark_flags.insert(options.benchmark_flags.end(),
                                   {"--benchmark_repetitions=1", seconds_flag(min_time_warning_s)});
  } else {
    options.benchmark_flags.insert(options.benchmark_flags.end(), {"--benchmark_repetitions=5", seconds_flag(0.2)});
  }
  options.benchmark_flags.insert(options.benchmark_flags.end(), given.begin(), given.end());
  return std::nullopt;
}
