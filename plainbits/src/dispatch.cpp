/*
 * Selects the path that calls run on and answers the C interface's questions about names, versions
 * and status codes. The built table is filtered by each path's own check, keeping table order, so
 * that order is the priority. The first unforced lookup caches a choice; an override is held apart
 * from it, so clearing the override brings the cached choice back.
 */
#include "dispatch.h"

#include "fp_rules.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "built_paths.h"
#include "plainbits/plainbits.h"

namespace plainbits {

const Path* const built_paths[] = {BUILT_PATHS};
const std::size_t built_path_count = sizeof built_paths / sizeof built_paths[0];

namespace {

std::atomic<const Path*> override_path{nullptr};

const Path& chosen_path() {
  // The environment is read once, so changing the variable after this has run has no effect.
  static const Path* const chosen = [] {
    const Path* paths[8];
    const std::size_t count = runnable_paths(paths);
    const char* forced = std::getenv("PLAINBITS_PATH");
    for (std::size_t i = 0; forced != nullptr && i < count; ++i) {
      if (std::strcmp(paths[i]->name, forced) == 0) return paths[i];
    }
    // Reached when no name is forced or the name matches no runnable path; relies on at least one
    // path running here.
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
    // Packs the accepted paths to the front; entries from count onwards stay unwritten, so callers
    // must stop there.
    if (built_paths[i]->runs_here()) paths[count++] = built_paths[i];
  }
  return count;
}

const Path& active_path() {
  // Pairs with the release store in set_active_path, so a thread that sees the pointer also sees
  // what was written before it was set.
  const Path* path = override_path.load(std::memory_order_acquire);
  return path != nullptr ? *path : chosen_path();
}

void set_active_path(const Path* path) { override_path.store(path, std::memory_order_release); }

}  // namespace plainbits

extern "C" {

const char* plainbits_path_name(void) { return plainbits::active_path().name; }

const char* plainbits_runnable_paths(void) {
  // Written once, into a buffer of its own: nothing here may throw.
  static char names[128];
  static const bool written = [] {
    const plainbits::Path* paths[8];
    const std::size_t count = plainbits::runnable_paths(paths);
    for (std::size_t i = 0; i < count; ++i) {
      // The bound leaves room for the terminator, which strncat adds beyond it; a list too long is
      // cut short.
      if (i > 0) std::strncat(names, ",", sizeof names - std::strlen(names) - 1);
      std::strncat(names, paths[i]->name, sizeof names - std::strlen(names) - 1);
    }
    return true;
  }();
  (void)written;
  return names;
}

int plainbits_contract_version(void) { return PLAINBITS_CONTRACT_VERSION; }

const char* plainbits_version(void) { return PLAINBITS_VERSION_TEXT; }

const char* plainbits_status_text(int status) {
  switch (status) {
    case PLAINBITS_OK: return "success";
    case PLAINBITS_ERR_LAYOUT: return "a layout that is neither row-major (101) nor column-major (102)";
    case PLAINBITS_ERR_TRANSPOSE: return "a transpose that is not 111, 112 or 113";
    case PLAINBITS_ERR_DIMENSION: return "a negative size";
    case PLAINBITS_ERR_LEADING_DIMENSION: return "a leading dimension below its matrix's row width (or 1)";
    case PLAINBITS_ERR_INCREMENT: return "an increment of 0";
    case PLAINBITS_ERR_NULL_POINTER: return "a null pointer to elements that exist";
    case PLAINBITS_ERR_OVERFLOW: return "sizes whose extent overflows 64 bits";
    case PLAINBITS_ERR_NO_MEMORY: return "no memory for the scratch";
    case PLAINBITS_ERR_UPLO: return "a triangle that is neither upper (121) nor lower (122)";
    default: return "unknown status";
  }
}

}  // extern "C"
