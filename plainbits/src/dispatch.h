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

// The paths built in that this processor executes, widest first, and their count.
std::size_t runnable_paths(const Path* (&paths)[8]);

}  // namespace plainbits
