#include "dispatch.h"

#include "fp_rules.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "built_paths.h"

namespace plainbits {

const Path* const built_paths[] = {BUILT_PATHS};
const std::size_t built_path_count = sizeof built_paths / sizeof built_paths[0];

namespace {

std::atomic<const Path*> override_path{nullptr};

const Path& chosen_path() {
  static const Path* const chosen = [] {
    const Path* paths[8];
    const std::size_t count = runnable_paths(paths);
    const char* forced = std::getenv("PLAINBITS_PATH");
    for (std::size_t i = 0; forced != nullptr && i < count; ++i) {
      if (std::strcmp(paths[i]->name, forced) == 0) return paths[i];
    }
    return paths[0];
  }();
  return *chosen;
}

}  // namespace

std::size_t runnable_paths(const Path* (&paths)[8]) {
#if defined(__x86_64__)
  __builtin_cpu_init();  // may run before the constructors, from a static initializer
#endif
  std::size_t count = 0;
  for (std::size_t i = 0; i < built_path_count && count < 8; ++i) {
    if (built_paths[i]->runs_here()) paths[count++] = built_paths[i];
  }
  return count;
}

const Path& active_path() {
  const Path* path = override_path.load(std::memory_order_acquire);
  return path != nullptr ? *path : chosen_path();
}

void set_active_path(const Path* path) { override_path.store(path, std::memory_order_release); }

}  // namespace plainbits
