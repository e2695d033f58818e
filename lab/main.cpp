// bench-lab: bench's kernels measured with Google Benchmark against the
// ceilings of this core and against OpenBLAS, with JSON results.
//
//   bench-lab [--json=FILE] [--quick] [Google Benchmark flags]
//
// --json=FILE writes Google Benchmark's JSON to FILE, whole or not at all.
// --quick runs every benchmark briefly, once, with a coarser sweep (for CI).
// The ceilings run first: the kernels compare themselves with them. The
// process is held on the core it starts on, so that all are measured there.
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "build_info.h"
#include "lab.h"
#include "lab_reporter.h"
#include "schedules.h"

namespace {

bool is_regular_or_absent(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode);
}

// A file is written under a temporary name beside it and renamed into place
// once complete; a device or pipe is written directly.
struct ResultsFile {
  std::string path, written;
  std::ofstream stream;
};

int write_failed(const ResultsFile& file, int error) {
  std::cerr << "bench-lab: the results could not be written to " << file.path << ": " << std::strerror(error)
            << '\n';
  return EXIT_FAILURE;
}

int open_results(ResultsFile& file) {
  file.written = file.path;
  if (is_regular_or_absent(file.path)) {
    const std::string::size_type slash = file.path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : file.path.substr(0, slash);
    std::string name = dir + "/.bench-lab-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) return write_failed(file, errno);
    const mode_t umask_bits = umask(0);  // mkstemp makes 0600; give the usual mode
    umask(umask_bits);
    fchmod(fd, 0666 & ~umask_bits);
    close(fd);
    file.written = name;
  }
  file.stream.open(file.written);
  if (!file.stream) return write_failed(file, errno);
  return EXIT_SUCCESS;
}

int close_results(ResultsFile& file) {
  errno = 0;
  file.stream.close();
  const int write_error = errno != 0 ? errno : EIO;
  const bool complete = !file.stream.fail();
  if (file.written == file.path) {
    return complete ? EXIT_SUCCESS : write_failed(file, write_error);
  }
  if (!complete) {
    std::remove(file.written.c_str());
    return write_failed(file, write_error);
  }
  if (std::rename(file.written.c_str(), file.path.c_str()) != 0) {
    const int rename_error = errno;
    std::remove(file.written.c_str());
    return write_failed(file, rename_error);
  }
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  ResultsFile results;
  bool quick = false;
  std::vector<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--json=", 0) == 0) {
      results.path = arg.substr(7);
    } else if (arg == "--quick") {
      quick = true;
    } else {
      given.push_back(arg);
    }
  }
  // Defaults first, so that the same flags given on the command line win.
  std::vector<std::string> flags = {argv[0]};
  if (quick) {
    flags.insert(flags.end(), {"--benchmark_repetitions=1", "--benchmark_min_time=0.001"});
  } else {
    flags.insert(flags.end(), {"--benchmark_repetitions=5", "--benchmark_min_time=0.2"});
  }
  flags.insert(flags.end(), given.begin(), given.end());
  std::vector<char*> args;
  for (std::string& flag : flags) args.push_back(flag.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return EXIT_FAILURE;

  if (!results.path.empty()) {
    if (const int status = open_results(results); status != EXIT_SUCCESS) return status;
  }
  if (const int core = sched_getcpu(); core >= 0) {
    cpu_set_t this_core;
    CPU_ZERO(&this_core);
    CPU_SET(core, &this_core);
    if (sched_setaffinity(0, sizeof this_core, &this_core) == 0) {
      benchmark::AddCustomContext("pinned_to_cpu", std::to_string(core));
    }
  }

  benchmark::AddCustomContext("compiler", BUILD_COMPILER);
  benchmark::AddCustomContext("kernel_flags", BUILD_KERNEL_FLAGS);
  benchmark::AddCustomContext("schedule_flags", BUILD_SCHEDULE_FLAGS);
  benchmark::AddCustomContext("schedule_path", schedule_path_name(chosen_schedule_path()));
  const CacheSizes caches = cache_sizes();
  register_ceilings(caches);
  register_kernels(caches);
  register_sweep(caches, quick);

  LabReporter reporter(results.path.empty() ? nullptr : &results.stream);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return results.path.empty() ? EXIT_SUCCESS : close_results(results);
}
