/*
 * Filters the built paths down to those that run on this processor and picks the one that calls
 * use. An override set by set_active_path comes first; otherwise the choice is made once and kept,
 * so later changes to PLAINBITS_PATH have no effect.
 */
#include "dispatch.h"

#include "fp_rules.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "built_paths.h"

namespace plainbits {

const Path* const built_paths[] = {BUILT_PATHS};
const std::size_t built_path_count = std::size(built_paths);
static_assert(std::size(built_paths) == BUILT_PATH_COUNT);

namespace {

std::atomic<const Path*> override_path{nullptr};

const Path& chosen_path() {
  static const Path* const chosen = [] {
    const PathList paths = runnable_paths();
    const char* forced = std::getenv("PLAINBITS_PATH");
    for (const Path* path : paths) {
      // A name that matches no runnable path is ignored, and the first runnable path is taken.
      if (forced != nullptr && std::strcmp(path->name, forced) == 0) return path;
    }
    return paths.first[0];
  }();
  return *chosen;
}

}  // namespace

PathList runnable_paths() {
  static const Path* runnable[std::size(built_paths)];
  static const std::size_t count = [] {
#if defined(__x86_64__)
    __builtin_cpu_init();  // may run before the constructors, from a static initializer
#endif
    std::size_t found = 0;
    for (const Path* path : built_paths) {
      if (path->runs_here()) runnable[found++] = path;
    }
    return found;
  }();
  // The list points into a static array, so copies of it stay valid after the return.
  return {runnable, count};
}

const Path& active_path() {
  const Path* path = override_path.load(std::memory_order_acquire);
  return path != nullptr ? *path : chosen_path();
}

void set_active_path(const Path* path) { override_path.store(path, std::memory_order_release); }

}  // namespace plainbits
