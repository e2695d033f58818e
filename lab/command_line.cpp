#include "command_line.h"

#include <sys/resource.h>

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

// One flag as given: its name, its value (empty for a bare --NAME, a
// boolean's true), and how a message names it.
struct Flag {
  std::string text, name, value, shown;
  bool has_value;
  bool passed_on;  // given on to Google Benchmark, which read the environment's itself
};

// What the flags build up: the options, the flags given on to Google
// Benchmark, and what is checked once all are read.
struct Parse {
  LabOptions& options;
  std::vector<std::string> given;
  std::optional<double> min_time_s;
  std::optional<std::string> benchmark_out;
};

using Problem = std::optional<std::string>;
using Rule = Problem (*)(const Flag&, Parse&);

Problem passed_on(const Flag& flag, Parse& parse) {
  if (flag.passed_on) parse.given.push_back(flag.text);
  return std::nullopt;
}

Problem json(const Flag& flag, Parse& parse) {
  if (flag.value.empty()) return "--json= names no file: give --json=FILE";
  parse.options.json_path = flag.value;
  return std::nullopt;
}

Problem explain(const Flag& flag, Parse& parse) {
  if (flag.value.empty()) return "--explain= names no file: give --explain=FILE";
  parse.options.explain_path = flag.value;
  return std::nullopt;
}

Problem schedule_path(const Flag& flag, Parse& parse) {
  parse.options.schedule_path = flag.value;
  return std::nullopt;
}

Problem quick(const Flag&, Parse& parse) {
  parse.options.quick = true;
  return std::nullopt;
}

Problem help(const Flag& flag, Parse& parse) {
  parse.options.help = true;
  parse.given.push_back(flag.text);
  return std::nullopt;
}

Problem repetitions(const Flag& flag, Parse& parse) {
  const auto count = whole_number(flag.value);
  if (!count || *count < 1 || *count > most_repetitions) {
    return flag.shown + ": the number of repetitions must be a whole number from 1 to " +
           std::to_string(most_repetitions);
  }
  parse.given.push_back(flag.text);
  return std::nullopt;
}

Problem min_time(const Flag& flag, Parse& parse) {
  bool iterations = false;
  parse.min_time_s = min_time_seconds(flag.value, iterations);
  const std::optional<double>& seconds = parse.min_time_s;
  if (!iterations && (!seconds || !(*seconds >= min_time_floor_s))) {
    return flag.shown + ": the minimum time must be a number of seconds of at least " +
           std::to_string(min_time_floor_s) + ", enough for the clock to time a ceiling";
  }
  if (!iterations && !(*seconds <= min_time_ceiling_s)) {
    return flag.shown + ": the minimum time must be at most " + std::to_string(static_cast<int>(min_time_ceiling_s)) +
           " s, or the run would not end";
  }
  parse.given.push_back(iterations ? flag.text : seconds_flag(*seconds));  // in this library's own form
  return std::nullopt;
}

Problem format(const Flag& flag, Parse&) {
  if (flag.value != "console") {
    return flag.shown + ": the console shows progress and the summary; write the results with --json=FILE";
  }
  return std::nullopt;
}

Problem time_unit(const Flag& flag, Parse& parse) {
  if (!one_of(flag.value, {"ns", "us", "ms", "s"})) return flag.shown + ": the time unit is one of ns, us, ms and s";
  return passed_on(flag, parse);
}

Problem out(const Flag& flag, Parse& parse) {
  parse.benchmark_out = flag.value;  // written by the lab, whole and strict, as --json=FILE
  return std::nullopt;
}

Problem out_format(const Flag& flag, Parse&) {
  if (!one_of(flag.value, {"json", "console", "csv"})) {
    return flag.shown + ": the output format is one of json, console and csv";
  }
  if (flag.value != "json") return flag.shown + ": the lab writes its results as JSON only; give --json=FILE";
  return std::nullopt;
}

Problem list_tests(const Flag& flag, Parse& parse) {
  parse.options.list_only = truthy(flag.value);
  return passed_on(flag, parse);
}

// Taken here, not given on: the console shows no table, and the file keeps
// every repetition.
Problem aggregates_only(const Flag&, Parse&) { return std::nullopt; }

Problem interleaving(const Flag& flag, Parse& parse) {
  parse.options.interleaved = truthy(flag.value);
  return passed_on(flag, parse);
}

// Google Benchmark's regular expressions recurse about once a character of
// the pattern, some 430 bytes of stack each time: a pattern is held to a
// character per KiB of the stack (256 at the least a run takes, 8192 at
// Linux's default), so that it is refused, never a crash.
std::size_t longest_filter() {
  rlimit stack{};
  if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY) return 8192;
  return static_cast<std::size_t>(stack.rlim_cur / 1024);
}

Problem filter(const Flag& flag, Parse& parse) {
  if (flag.value.size() > longest_filter()) {
    return flag.name + ": a pattern of " + std::to_string(flag.value.size()) + " characters, more than the " +
           std::to_string(longest_filter()) + " that the stack limit (ulimit -s) lets its matching take" +
           (flag.passed_on ? "" : " (from the environment)");
  }
  parse.options.filter = flag.value;
  return passed_on(flag, parse);
}

// The flags the lab reads, checks or takes over, and whether each must have
// a value; any other flag is Google Benchmark's, given on as it is.
struct FlagRule {
  const char* name;
  bool needs_value;
  Rule rule;
};
constexpr FlagRule flag_rules[] = {
    {"--json", true, json},
    {"--explain", true, explain},
    {"--schedule_path", true, schedule_path},
    {"--benchmark_repetitions", true, repetitions},
    {"--benchmark_min_time", true, min_time},
    {"--benchmark_format", true, format},
    {"--benchmark_time_unit", true, time_unit},
    {"--benchmark_out", true, out},
    {"--benchmark_out_format", true, out_format},
    {"--benchmark_list_tests", false, list_tests},
    {"--benchmark_display_aggregates_only", false, aggregates_only},
    {"--benchmark_report_aggregates_only", false, aggregates_only},
    {"--benchmark_enable_random_interleaving", false, interleaving},
    {"--benchmark_filter", false, filter},
};

// The rule for one flag: --quick and --help only bare, the table's by name.
Rule rule_for(const Flag& flag) {
  if (flag.text == "--quick") return quick;
  if (flag.text == "--help") return help;
  for (const FlagRule& entry : flag_rules) {
    if (flag.name == entry.name && (flag.has_value || !entry.needs_value)) return entry.rule;
  }
  return passed_on;
}

// What the lab takes over, set back whatever the environment said; then the
// defaults, so that the same flags given on the command line win.
std::vector<std::string> benchmark_flags(const char* program, bool quick_run, const std::vector<std::string>& given) {
  std::vector<std::string> flags = {program,
                                    "--benchmark_out=",
                                    "--benchmark_out_format=json",
                                    "--benchmark_format=console",
                                    "--benchmark_report_aggregates_only=false",
                                    "--benchmark_display_aggregates_only=false"};
  if (quick_run) {
    flags.insert(flags.end(), {"--benchmark_repetitions=1", seconds_flag(min_time_warning_s)});
  } else {
    flags.insert(flags.end(), {"--benchmark_repetitions=5", seconds_flag(0.2)});
  }
  flags.insert(flags.end(), given.begin(), given.end());
  return flags;
}

}  // namespace

std::optional<std::string> parse_command_line(int argc, char** argv, LabOptions& options) {
  Parse parse{options, {}, std::nullopt, std::nullopt};
  // The environment's first, so that the command line wins; a message names where a value came from.
  std::vector<std::string> args = flags_from_environment();
  const std::size_t from_environment = args.size();
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // --NAME=VALUE, or a bare --NAME (a boolean's true)
    const std::string::size_type equals = arg.find('=');
    const Flag flag{arg,
                    arg.substr(0, equals),
                    equals == std::string::npos ? std::string() : arg.substr(equals + 1),
                    i < from_environment ? arg + " (from the environment)" : arg,
                    equals != std::string::npos,
                    i >= from_environment};
    if (const Problem problem = rule_for(flag)(flag, parse)) return problem;
  }
  const std::optional<std::string>& benchmark_out = parse.benchmark_out;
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
  options.short_run = parse.min_time_s && *parse.min_time_s < min_time_warning_s;
  options.benchmark_flags = benchmark_flags(argv[0], options.quick, parse.given);
  return std::nullopt;
}
