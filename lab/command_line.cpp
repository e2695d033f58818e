#include "command_line.h"

#include <cctype>
#include <cstdlib>
#include <initializer_list>

std::string lab_usage(const std::string& path_names) {
  return "Usage: bench-lab [--json=FILE] [--quick] [--schedule_path=NAME] [GOOGLE_BENCHMARK_FLAG]...\n"
    "  or:  bench-lab --explain=FILE [--json=OUT]\n"
    "Measures bench's kernels against this core's ceilings, OpenBLAS and bit-identical schedules, then\n"
    "explains each figure by the bound that binds it.\n"
    "\n"
    "Options:\n"
    "  --json=FILE             write the results and their analysis as JSON to FILE, whole or not at\n"
    "                          all (an old FILE is kept on failure)\n"
    "  --explain=FILE          print the summary of the results file FILE, from its analysis made\n"
    "                          anew, measuring nothing; with --json=OUT, write FILE's results and\n"
    "                          that analysis to OUT\n"
    "  --quick                 every benchmark briefly, once, with a coarser sweep\n"
    "  --schedule_path=NAME    run the schedules and the vector ceilings on path NAME instead of the\n"
    "                          widest this processor runs; built in: " +
         path_names + "\n"
    "  --help                  this text, then Google Benchmark's flags\n"
    "The process holds itself to the core it starts on: choose it with taskset -c N.\n"
    "The console shows a line per benchmark, then the summary; --benchmark_format takes only 'console'.\n"
    "\n"
    "Google Benchmark's flags, in its own usage:\n";
}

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

// Google Benchmark takes each of its flags from the environment too, as
// BENCHMARK_<NAME>, read before main: these are the ones the lab must see to
// check or take over them, each as the flag it stands for.
std::vector<std::string> flags_from_environment() {
  static const char* const names[] = {"benchmark_out", "benchmark_out_format", "benchmark_format",
                                      "benchmark_time_unit", "benchmark_report_aggregates_only",
                                      "benchmark_display_aggregates_only", "benchmark_filter",
                                      "benchmark_repetitions", "benchmark_min_time", "benchmark_list_tests",
                                      "benchmark_enable_random_interleaving"};
  std::vector<std::string> flags;
  for (const char* name : names) {
    std::string variable;
    for (const char* c = name; *c != '\0'; ++c) {
      variable += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
    if (const char* value = std::getenv(variable.c_str())) flags.push_back(std::string("--") + name + "=" + value);
  }
  return flags;
}

bool one_of(const std::string& value, std::initializer_list<const char*> allowed) {
  for (const char* one : allowed) {
    if (value == one) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> parse_command_line(int argc, char** argv, LabOptions& options) {
  std::vector<std::string> given;
  std::optional<double> min_time_s;
  std::optional<std::string> benchmark_out;
  // The environment's first, so that the command line wins; a message names where a value came from.
  std::vector<std::string> args = flags_from_environment();
  const std::size_t from_environment = args.size();
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::string shown = i < from_environment ? arg + " (from the environment)" : arg;
    // --NAME=VALUE, or a bare --NAME (a boolean's true)
    const std::string::size_type equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : arg.substr(equals + 1);
    const bool has_value = equals != std::string::npos;
    const bool passed_on = i >= from_environment;  // Google Benchmark read the environment's itself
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
      if (!repetitions || *repetitions < 1 || *repetitions > most_repetitions) {
        return shown + ": the number of repetitions must be a whole number from 1 to " +
               std::to_string(most_repetitions);
      }
      given.push_back(arg);
    } else if (name == "--benchmark_min_time" && has_value) {
      bool iterations = false;
      min_time_s = min_time_seconds(value, iterations);
      if (!iterations && (!min_time_s || !(*min_time_s >= min_time_floor_s))) {
        return shown + ": the minimum time must be a number of seconds of at least " +
               std::to_string(min_time_floor_s) + ", enough for the clock to time a ceiling";
      }
      if (!iterations && !(*min_time_s <= min_time_ceiling_s)) {
        return shown + ": the minimum time must be at most " + std::to_string(static_cast<int>(min_time_ceiling_s)) +
               " s, or the run would not end";
      }
      given.push_back(iterations ? arg : seconds_flag(*min_time_s));  // in this library's own form
    } else if (name == "--benchmark_format" && has_value) {
      if (value != "console") {
        return shown + ": the console shows progress and the summary; write the results with --json=FILE";
      }
    } else if (name == "--benchmark_time_unit" && has_value) {
      if (!one_of(value, {"ns", "us", "ms", "s"})) return shown + ": the time unit is one of ns, us, ms and s";
      if (passed_on) given.push_back(arg);
    } else if (name == "--benchmark_out" && has_value) {
      benchmark_out = value;  // written by the lab, whole and strict, as --json=FILE
    } else if (name == "--benchmark_out_format" && has_value) {
      if (!one_of(value, {"json", "console", "csv"})) {
        return shown + ": the output format is one of json, console and csv";
      }
      if (value != "json") return shown + ": the lab writes its results as JSON only; give --json=FILE";
    } else if (name == "--benchmark_list_tests") {
      options.list_only = truthy(value);
      if (passed_on) given.push_back(arg);
    } else if (name == "--benchmark_display_aggregates_only" || name == "--benchmark_report_aggregates_only") {
      // taken here, not given on: the console shows no table, and the file keeps every repetition
    } else if (name == "--benchmark_enable_random_interleaving") {
      options.interleaved = truthy(value);
      if (passed_on) given.push_back(arg);
    } else {
      if (name == "--benchmark_filter") options.filter = value;
      if (passed_on) given.push_back(arg);
    }
  }
  if (benchmark_out && !benchmark_out->empty() && !options.explain_path) {  // --explain writes only OUT
    if (options.json_path && *options.json_path != *benchmark_out) {
      return "--benchmark_out=" + *benchmark_out + " and --json=" + *options.json_path +
             " name two results files: give one, as --json=FILE";
    }
    options.json_path = benchmark_out;
  }
  if (options.explain_path && argc > (options.json_path ? 3 : 2)) {
    return "--explain=FILE takes no other flag but --json=OUT: it measures nothing";
  }
  options.short_run = min_time_s && *min_time_s < min_time_warning_s;
  // What the lab takes over, set back whatever the environment said; then the
  // defaults, so that the same flags given on the command line win.
  options.benchmark_flags = {argv[0],
                             "--benchmark_out=",
                             "--benchmark_out_format=json",
                             "--benchmark_format=console",
                             "--benchmark_report_aggregates_only=false",
                             "--benchmark_display_aggregates_only=false"};
  if (options.quick) {
    options.benchmark_flags.insert(options.benchmark_flags.end(),
                                   {"--benchmark_repetitions=1", seconds_flag(min_time_warning_s)});
  } else {
    options.benchmark_flags.insert(options.benchmark_flags.end(), {"--benchmark_repetitions=5", seconds_flag(0.2)});
  }
  options.benchmark_flags.insert(options.benchmark_flags.end(), given.begin(), given.end());
  return std::nullopt;
}
