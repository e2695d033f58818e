// bench-lab: bench's kernels measured with Google Benchmark against the
// ceilings of this core and against OpenBLAS, with JSON results.
//
//   bench-lab [--json=FILE] [--quick] [--schedule_path=NAME] [Google Benchmark flags]   (--help lists them)
//   bench-lab --explain=FILE [--json=OUT]
//
// The benchmarks only measure; the analysis after the run derives every
// figure from the results, and the summary shows it. The process is held on
// the core it starts on, so that all are measured there. Only this file
// decides how the process ends (the reporter stops a run whose console is
// lost with ConsoleLost); the exit statuses are the one list's
// (model/exit_status.h, made from lab/benchlab/exit_statuses.json).
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <cblas.h>

#include "analyse/analysis.h"
#include "analyse/results_rule.h"
#include "build_info.h"
#include "command_line.h"
#include "measure/block_benchmarks.h"
#include "measure/cache_sysfs.h"
#include "measure/ceilings.h"
#include "measure/json_text.h"
#include "measure/lab_reporter.h"
#include "measure/machine.h"
#include "measure/progress.h"
#include "measure/run_limits.h"
#include "measure/sweep.h"
#include "model/cache_levels.h"
#include "model/console_text.h"
#include "model/exit_status.h"
#include "model/results_names.h"
#include "results/results_file.h"
#include "report/summary.h"
#include "plainbits/plainbits.h"
#include "probes/probe_path.h"

namespace {

// Standard descriptors closed at start are opened on /dev/null, so that no
// file opened later takes their number and receives the console's output.
// Returns the descriptors that were closed.
std::vector<int> reopen_closed_standard_descriptors() {
  std::vector<int> closed;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      closed.push_back(fd);
      const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      if (opened != fd && opened >= 0) close(opened);  // only the lowest free number is wanted
    }
  }
  return closed;
}

// Which kernels OpenBLAS runs: its own choice for this processor, unless the
// environment names a core type (OPENBLAS_CORETYPE), which it then follows.
// The two that choose its kernels are named even unset; any other OPENBLAS_
// variable where it is set.
void describe_openblas() {
  benchmark::AddCustomContext(key::openblas_corename, openblas_get_corename());
  benchmark::AddCustomContext(key::openblas_config, openblas_get_config());
  for (const char* variable : {"OPENBLAS_CORETYPE", "OPENBLAS_L2_SIZE"}) {
    const char* value = std::getenv(variable);
    benchmark::AddCustomContext(std::string("env_") + variable, value ? value : "(unset)");
  }
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    if (name.rfind("OPENBLAS_", 0) != 0 || equals == std::string::npos || name == "OPENBLAS_CORETYPE" ||
        name == "OPENBLAS_L2_SIZE") {
      continue;
    }
    benchmark::AddCustomContext("env_" + name, text.substr(equals + 1));
  }
}

void hold_to_this_core() {
  const int core = sched_getcpu();
  if (core < 0) return;
  cpu_set_t this_core;
  CPU_ZERO(&this_core);
  CPU_SET(core, &this_core);
  if (sched_setaffinity(0, sizeof this_core, &this_core) == 0) {
    benchmark::AddCustomContext(key::pinned_to_cpu, std::to_string(core));
  }
}

// One line on standard error; the names in it, from outside, escaped.
int fail(const std::string& message, int status = exit_failure) {
  std::cerr << "bench-lab: " << console_text(message) << '\n';
  return status;
}

// At exit, where Google Benchmark ends the process after its help: the
// help that could not be written (a full disk, a closed pipe) is exit 1.
extern "C" void help_written_or_fail() {
  std::cout.flush();
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::cout.fail()) {
    std::cerr << "bench-lab: the help could not be written to standard output: " << std::strerror(errno) << '\n';
    _exit(exit_failure);
  }
}

// The whole of a file, up to results_max_bytes however large it is or
// endless a device; where it cannot be read, `why` says so.
bool read_whole_file(const std::string& path, std::string& text, std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat found {};
  if (fd < 0 || fstat(fd, &found) != 0) {
    why = std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  const bool too_large = S_ISREG(found.st_mode) && static_cast<std::size_t>(found.st_size) > results_max_bytes;
  char chunk[65536];
  ssize_t got = 0;
  while (!S_ISDIR(found.st_mode) && !too_large && text.size() <= results_max_bytes &&
         (got = read(fd, chunk, sizeof chunk)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  why = S_ISDIR(found.st_mode) ? std::strerror(EISDIR) : got < 0 ? std::strerror(errno) : "";
  if (too_large || text.size() > results_max_bytes) {
    why = "not a bench-lab results file: it is larger than " + std::to_string(results_max_bytes >> 20) +
          " MiB, more than any run of bench-lab writes";
  }
  close(fd);
  return why.empty();
}

// --explain=FILE: the summary of a results file, from its analysis made anew;
// with --json=OUT, the results and that analysis written to OUT. A file that
// lacks ceilings is judged as the run that wrote it was: its summary names
// them, and its figures have times without fractions.
int explain(const std::string& path, const std::optional<std::string>& out, const std::vector<int>& closed_at_start) {
  std::string text, why;
  if (!read_whole_file(path, text, why)) return fail("--explain=" + path + ": " + why);
  if (const auto too_low = address_space_too_low_for(text.size())) return fail("--explain=" + path + ": " + *too_low);
  Json results;
  if (!read_lab_results(text, results, why)) return fail("--explain=" + path + ": not a bench-lab results file: " + why);
  std::string().swap(text);  // parsed: its memory back before the analysis and OUT's text
  const Analysis analysis = analyse(results);
  results[key::analysis] = analysis.figures;
  if (!is_lab_results(results, why)) {  // its figures out of a double's range: nothing shown that the rule refuses
    return fail("--explain=" + path + ": not a bench-lab results file: its figures overflow: " + why);
  }
  std::optional<ResultsFile> file;  // opened first: a refused OUT is said before any summary
  if (out && !file.emplace(*out, closed_at_start).open()) return exit_failure;
  std::cout << summary(results, analysis.figures) << std::flush;
  if (file && !file->commit(results.dump(2, ' ', false, Json::error_handler_t::replace) + "\n")) return exit_failure;
  return std::cout.fail() ? fail("the summary could not be written to standard output") : exit_success;
}

// --explain=FILE as explain() answers it; where memory runs out (ulimit -v),
// one line that says so.
int explain_in_memory(const std::string& path, const std::optional<std::string>& out,
                      const std::vector<int>& closed_at_start) {
  try {
    return explain(path, out, closed_at_start);
  } catch (const std::bad_alloc&) {
    return fail("--explain=" + path + ": out of memory (ulimit -v?)");
  }
}

// Google Benchmark's flags handed to it, argv[0] first; true where it took
// them all. It keeps argv[0] for the run's context: the flags must outlive it.
bool initialize_benchmark(std::vector<std::string>& flags) {
  std::vector<char*> args;
  for (std::string& flag : flags) args.push_back(flag.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());  // --help prints Google Benchmark's flags and exits here
  return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

// The benchmarks the flags select (the last of them
// --benchmark_list_tests=false), by name: listed, not run, into a sink, and
// then the flags given to Google Benchmark again as they were.
std::vector<std::string> selected_benchmarks(std::vector<std::string>& flags) {
  std::vector<std::string> listing = flags;
  listing.back() = "--benchmark_list_tests=true";
  initialize_benchmark(listing);
  std::ostringstream sink;
  benchmark::ConsoleReporter counter;
  counter.SetOutputStream(&sink);
  counter.SetErrorStream(&sink);
  benchmark::RunSpecifiedBenchmarks(&counter);
  initialize_benchmark(flags);
  std::vector<std::string> names;
  std::istringstream lines(sink.str());
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

// The repetitions of each benchmark: the last such flag given to Google Benchmark.
std::size_t repetitions_of(const std::vector<std::string>& flags) {
  const std::string flag = "--benchmark_repetitions=";
  std::size_t repetitions = 1;
  for (const std::string& given : flags) {
    if (given.rfind(flag, 0) == 0) repetitions = std::strtoul(given.c_str() + flag.size(), nullptr, 10);
  }
  return repetitions;
}

// What the progress line counts: every repetition of the selected
// benchmarks, each done when a trial has run for its minimum time (the last
// such flag; a count of iterations makes every trial one).
ProgressPlan progress_plan(const LabOptions& options, const std::vector<std::string>& selected) {
  ProgressPlan plan;
  plan.repetitions_each = repetitions_of(options.benchmark_flags);
  plan.repetitions_in_all = selected.size() * plan.repetitions_each;
  const std::string flag = "--benchmark_min_time=";
  for (const std::string& given : options.benchmark_flags) {
    if (given.rfind(flag, 0) != 0) continue;
    const std::string value = given.substr(flag.size());
    plan.min_time_s = !value.empty() && value.back() == 'x' ? std::nullopt
                                                             : std::optional<double>(std::strtod(value.c_str(), nullptr));
  }
  if (options.quick) plan.ceiling_min_time_s = quick_ceiling_min_time_s;
  return plan;
}

// OpenBLAS's buffer mapped now, while the address space for it was just
// found, so that no benchmark waits on its allocation later.
void map_openblas_buffer() {
  double a[4] = {1.0, 0.0, 0.0, 1.0}, c[4] = {};
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, 2, 2, 2, 1.0, a, 2, a, 2, 0.0, c, 2);
}

// The results as JSON with their analysis; the summary into `shown`. Where
// the text cannot be read back (a context value that is not valid UTF-8),
// the text as it is, and standard error says why there is no analysis.
std::string analysed(std::string text, const std::vector<std::string>& failures, std::string& shown) {
  std::string incomplete;
  for (const std::string& failure : failures) incomplete += (incomplete.empty() ? "" : "; ") + failure;
  Json results = Json::parse(text, nullptr, false);
  if (results.is_discarded() || !results.is_object() || !results.contains(key::context)) {
    std::cerr << "bench-lab: the results could not be read back for their analysis; they are kept as measured\n";
    return incomplete.empty() ? text : with_context_entry(text, key::incomplete, incomplete);
  }
  if (!incomplete.empty()) results[key::context][key::incomplete] = incomplete;
  const Analysis analysis = analyse(results);
  results[key::analysis] = analysis.figures;
  std::string why;
  if (!is_lab_results(results, why)) {  // never a file that the readers would refuse
    std::cerr << "bench-lab: the results cannot be analysed (" << why << "); they are kept as measured\n";
    results.erase(key::analysis);
    return results.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  }
  shown = summary(results, analysis.figures);
  return results.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The path the schedules and the vector ceilings run on: plainbits' choice
// (the widest this processor runs), or the one --schedule_path names, which
// plainbits is told through its environment variable before its first call
// (null, and why, where it does not run here).
const ProbePath* schedule_path_of(const LabOptions& options, std::string& refused) {
  if (options.schedule_path) {
    std::string runnable;
    for (const ProbePath* path : runnable_probe_paths()) runnable += (runnable.empty() ? "" : ", ") + std::string(path->name);
    if (probe_path_named(*options.schedule_path) == nullptr) {
      refused = "--schedule_path=" + *options.schedule_path + ": not a path that this processor runs; it runs " + runnable;
      return nullptr;
    }
    setenv("PLAINBITS_PATH", options.schedule_path->c_str(), 1);
  }
  const ProbePath* path = probe_path_named(plainbits_path_name());
  if (path == nullptr || (options.schedule_path && *options.schedule_path != plainbits_path_name())) {
    refused = std::string("plainbits runs its path ") + plainbits_path_name() + ", which the lab has no probes of";
    return nullptr;
  }
  return path;
}

// The run's context: the machine, the build, the path, OpenBLAS, the order and the caches.
void add_context(const ProbePath& path, const LabOptions& options, const CacheSizes& caches) {
  for (const auto& [key, value] : machine_facts(sched_getcpu())) benchmark::AddCustomContext(key, value);
  benchmark::AddCustomContext(key::benchmark_version, BUILD_BENCHMARK_VERSION);
  benchmark::AddCustomContext(key::compiler, BUILD_COMPILER);
  benchmark::AddCustomContext(key::kernel_flags, BUILD_KERNEL_FLAGS);
  benchmark::AddCustomContext(key::schedule_flags, BUILD_SCHEDULE_FLAGS);
  benchmark::AddCustomContext(key::schedule_path, path.name);
  describe_openblas();
  benchmark::AddCustomContext(key::run_order, options.interleaved ? "interleaved" : "as registered");
  if (options.short_run) benchmark::AddCustomContext(key::short_run, "1");
  benchmark::AddCustomContext(key::cache_sizes, cache_sizes_text(caches));
  if (!caches.known()) {
    std::cerr << "bench-lab: the cache sizes of this core cannot be read ("
              << (caches.refused.empty() ? "its cache entries in sysfs are missing" : caches.refused) << "):"
                 " the read probes of the cache levels and of main memory are not run, the sweep goes to 256 MiB,"
                 " and its points have no bound (the context's \"cache_sizes\" is \"unavailable\")\n";
  }
}

// The process held to the core it runs on, the run's context, and the
// benchmarks registered for that core's caches.
void register_on_this_core(const ProbePath& path, const LabOptions& options) {
  hold_to_this_core();
  const CacheSizes caches = cache_sizes(sched_getcpu());
  add_context(path, options, caches);
  register_ceilings(caches, path, options.quick);
  register_block_benchmarks();
  register_sweep(caches, options.quick);
}

// What the selected benchmarks need of the process's limits.
RunNeeds needs_of(const LabOptions& options, const std::vector<std::string>& selected) {
  RunNeeds needs;
  needs.benchmarks = selected.size();
  needs.repetitions = repetitions_of(options.benchmark_flags);
  needs.results_file = options.json_path.has_value();
  for (const std::string& name : selected) needs.openblas = needs.openblas || name.rfind(prefix::openblas, 0) == 0;
  return needs;
}

// The selected benchmarks run into the reporter. Out of memory between
// benchmarks, the rest is not run and the reporter says so; where the
// console is lost, the progress line is cleared and the reason returned.
std::optional<std::string> run_benchmarks(LabReporter& reporter) {
  try {
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::bad_alloc&) {
    reporter.add_failure("out of memory between benchmarks");
    reporter.Finalize();
  } catch (const ConsoleLost& lost) {
    clear_progress();
    return std::string(lost.what());
  }
  return std::nullopt;
}

// After the run: the analysis and the summary, the results file committed or
// left as it was, and the exit status that says what was kept.
int finish(const LabReporter& reporter, std::optional<ResultsFile>& results, const LabOptions& options) {
  std::string shown;
  const std::string text = reporter.measured_runs() > 0 ? analysed(reporter.json(), reporter.failures(), shown) : "";
  errno = 0;
  if (!shown.empty()) std::cout << '\n' << shown;
  std::cout.flush();
  const int console_error =
      reporter.console_error() != 0 ? reporter.console_error() : std::cout.fail() ? (errno != 0 ? errno : EIO) : 0;
  if (reporter.measured_runs() == 0) {
    const std::string why = options.list_only ? "--benchmark_list_tests lists the benchmarks and measures none"
                                              : "no benchmark was measured: --benchmark_filter=" + options.filter +
                                                    " matches none, or is not a valid pattern";
    if (!results) {
      if (options.list_only && console_error != 0) {
        return fail(std::string("the list could not be written to standard output: ") + std::strerror(console_error));
      }
      if (!options.list_only) std::cerr << "bench-lab: " << why << '\n';
      return exit_success;
    }
    results->discard();
    return fail(why + "; " + results->path() + " was left as it was");
  }
  if (results && !results->commit(text)) return exit_failure;
  if (console_error != 0) {
    if (!results) return fail(std::string("the results could not be written to standard output: ") +
                              std::strerror(console_error));
    return fail(std::string("the console output was lost (") + std::strerror(console_error) + "); the results are in " +
                results->path());
  }
  if (!reporter.failures().empty()) {
    return fail(std::string("the run is incomplete: the benchmarks that failed have no results") +
                (results ? "; " + results->path() + " holds the others, marked \"incomplete\"" : ""));
  }
  return exit_success;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<int> closed_at_start = reopen_closed_standard_descriptors();
  const bool output_was_closed =
      std::find(closed_at_start.begin(), closed_at_start.end(), STDOUT_FILENO) != closed_at_start.end();
  // A reader that goes away (`| head`, a quit pager) is a failed write, which
  // the run survives where there is a results file to keep, not a death.
  signal(SIGPIPE, SIG_IGN);
  if (const auto too_low = stack_too_low()) return fail(*too_low + ": nothing was measured");
  LabOptions options;
  if (const auto invalid = parse_command_line(argc, argv, options)) return fail(*invalid, exit_refused_call);
  if (options.explain_path) return explain_in_memory(*options.explain_path, options.json_path, closed_at_start);
  if (options.help) {
    std::cout << lab_usage(probe_path_names()) << std::flush;
    std::atexit(help_written_or_fail);
  }
  std::string refused;
  const ProbePath* path = schedule_path_of(options, refused);
  if (path == nullptr) return fail(refused, exit_refused_call);

  if (!options.list_only) options.benchmark_flags.push_back("--benchmark_list_tests=false");
  if (!initialize_benchmark(options.benchmark_flags)) return exit_refused_call;

  if (output_was_closed && !options.json_path && !options.list_only) {
    return fail("standard output is closed and no --json=FILE was given: the results would be lost");
  }
  if (options.short_run) {
    std::cerr << "bench-lab: a minimum time below " << min_time_warning_s
              << " s runs each ceiling an iteration or two, cold: the ceilings and the fractions divided by them"
                 " are distorted (the context's \"short_run\" is 1)\n";
  }

  register_on_this_core(*path, options);

  const std::vector<std::string> selected =
      options.list_only ? std::vector<std::string>() : selected_benchmarks(options.benchmark_flags);
  const RunNeeds needs = needs_of(options, selected);
  if (const auto too_low = limit_too_low(needs)) {
    return fail(*too_low + ": nothing was measured" +
                (options.json_path ? "; " + *options.json_path + " was left as it was" : std::string()));
  }
  std::optional<ResultsFile> results;
  if (options.json_path) {
    results.emplace(*options.json_path, closed_at_start);
    if (!results->open() || !results->room_for(results_bytes_at_least(needs))) return exit_failure;
  }
  if (needs.openblas) map_openblas_buffer();
  LabReporter reporter(selected.size(), results.has_value());
  start_progress(progress_plan(options, selected));
  if (const auto lost = run_benchmarks(reporter)) return fail(*lost);
  benchmark::Shutdown();
  return finish(reporter, results, options);
}
