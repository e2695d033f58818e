// The probe paths built in, and the ones this processor runs.
#include "probes/probe_path.h"

#include <cstddef>

#include "built_probe_paths.h"
#include "fp_rules.h"

namespace {

const ProbePath* const built[] = {BUILT_PATHS};

}  // namespace

std::vector<const ProbePath*> runnable_probe_paths() {
#if defined(__x86_64__)
  __builtin_cpu_init();  // may run before the constructors, from a static initializer
#endif
  std::vector<const ProbePath*> runnable;
  for (const ProbePath* path : built) {
    if (path->runs_here()) runnable.push_back(path);
  }
  return runnable;
}

const ProbePath* probe_path_named(const std::string& name) {
  for (const ProbePath* path : runnable_probe_paths()) {
    if (name == path->name) return path;
  }
  return nullptr;
}

std::string probe_path_names() {
  std::string names;
  for (const ProbePath* path : built) names += (names.empty() ? "" : ", ") + std::string(path->name);
  return names;
}
