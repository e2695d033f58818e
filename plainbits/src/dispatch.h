#pragma once
// The path a call runs on, and each path's blocking on this machine: chosen
// once, at the first call.
#include <cstddef>

#include "path.h"

namespace plainbits {

// The widest path this processor executes, or the one PLAINBITS_PATH names
// where it runs here; set_active_path's, where one is set.
const Path& active_path();

// Runs every later call on `path` (null: the path chosen at the first call
// again), for the tests that cross every path in one process.
void set_active_path(const Path* path);

// Paths, widest first: first[0] .. first[count - 1].
struct PathList {
  const Path* const* first;
  std::size_t count;
  const Path* const* begin() const { return first; }
  const Path* const* end() const { return first + count; }
};

// The paths built in that this processor executes, widest first, the
// baseline one last: found once, at the first call.
PathList runnable_paths();

}  // namespace plainbits
