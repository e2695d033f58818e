#pragma once
// Runs the real bench executable as a child process and watches it while it runs.
#include <sys/resource.h>

#include <string>

struct BenchRun {
  int wait_status = 0;  // as waitpid reports it
  std::string out;      // standard output
  std::string err;      // standard error
  int max_threads = 0;  // the most threads seen while it ran
  // Read once the first block had been reported:
  long vm_peak_kib = 0;    // peak virtual size so far
  std::string libraries;   // the shared objects mapped, one path a line
};

struct BenchOptions {
  rlim_t address_space = RLIM_INFINITY;  // RLIMIT_AS of the child
  bool stdout_to_dev_full = false;       // a device on which every write fails
  // The reader of standard output goes away after this many lines, as `| head -N` does (0: never).
  int reader_leaves_after_lines = 0;
  bool sigpipe_ignored = false;          // as inherited from a parent that ignores it
};

BenchRun run_bench(const BenchOptions& options);
