/*
 * Turns the processor's cache sizes into the depth, columns and rows of a product's blocks. Each
 * size comes from sysconf, or from sysfs where sysconf gives nothing positive, and a size still
 * unknown leaves that path's default in place. machine_blocking works out one Blocking for each
 * runnable path at its first call for an element type, then finds a path's entry by comparing
 * addresses.
 */
#include "blocking.h"

#include "fp_rules.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "built_paths.h"
#include "dispatch.h"

namespace plainbits {
namespace {

// A cache's size from sysfs, where sysconf has none (64-bit Arm's glibc).
std::size_t sysfs_cache(int level, const char* type) {
  std::size_t found = 0;
  // The search ends at the first entry that gives a nonzero size, so 0 comes back only when none
  // of the eight does.
  for (int index = 0; index < 8 && found == 0; ++index) {
    char path[96], text[32] = {};
    const auto field = [&](const char* name) {
      std::snprintf(path, sizeof path, "/sys/devices/system/cpu/cpu0/cache/index%d/%s", index, name);
      std::FILE* file = std::fopen(path, "r");
      if (file == nullptr) return false;
      const bool read = std::fgets(text, sizeof text, file) != nullptr;
      std::fclose(file);
      return read;
    };
    if (!field("level") || std::atoi(text) != level) continue;
    // fgets keeps the line's newline, so only the length of type is compared. The check also tells
    // a level 1 data cache from an instruction cache of the same level.
    if (!field("type") || std::strncmp(text, type, std::strlen(type)) != 0) continue;
    if (!field("size")) continue;
    char* unit = nullptr;
    const unsigned long value = std::strtoul(text, &unit, 10);
    // strtoul leaves unit at the first character after the digits: "48K" gives 48 * 1024 = 49152,
    // and a number with no suffix is taken as bytes.
    found = value * (*unit == 'K' ? 1024 : *unit == 'M' ? 1024 * 1024 : 1);
  }
  return found;
}

std::size_t cache_size(int name, int level, const char* type) {
  const long size = sysconf(name);
  return size > 0 ? static_cast<std::size_t>(size) : sysfs_cache(level, type);
}

std::size_t rounded_down(std::size_t value, std::size_t multiple, std::size_t least) {
  // Integer division drops the remainder: 437 with multiple 8 gives 432. least is returned as it
  // is, without rounding.
  const std::size_t rounded = value / multiple * multiple;
  return rounded < least ? least : rounded;
}

}  // namespace

const CacheSizes& machine_caches() {
  static const CacheSizes caches{cache_size(_SC_LEVEL1_DCACHE_SIZE, 1, "Data"),
                                 cache_size(_SC_LEVEL2_CACHE_SIZE, 2, "Unified"),
                                 cache_size(_SC_LEVEL3_CACHE_SIZE, 3, "Unified")};
  return caches;
}

template <class T>
Blocking blocking_for(const Kernels<T>& path, const CacheSizes& caches) {
  using namespace tuning;
  constexpr std::size_t bytes = sizeof(T);
  Blocking blocking = path.default_blocking;
  if (caches.l1d > 0) {
    // Depth has to be settled first, because the columns and rows below are divided by it, whether
    // it was computed here or is the default.
    const auto depth = static_cast<std::size_t>(static_cast<double>(caches.l1d) * l1_share) / (path.tile_rows * bytes);
    blocking.depth = rounded_down(depth < most_depth ? depth : most_depth, 8, least_depth);
  }
  if (caches.l2 > 0) {
    const auto columns = static_cast<std::size_t>(static_cast<double>(caches.l2) * l2_share) / (blocking.depth * bytes);
    // The tile's width is both multiple and minimum, so a small L2 still leaves one whole tile
    // rather than zero columns.
    blocking.columns = rounded_down(columns, path.tile_columns, path.tile_columns);
  }
  if (caches.l3 > 0) {
    std::size_t share = static_cast<std::size_t>(static_cast<double>(caches.l3) * l3_share);
    if (share > l3_cap) share = l3_cap;
    blocking.rows = rounded_down(share / (blocking.depth * bytes), path.tile_rows, path.tile_rows);
  }
  return blocking;
}

template <class T>
const Blocking& machine_blocking(const Path& path) {
  // One a runnable path, in runnable_paths()' order.
  static Blocking blockings[BUILT_PATH_COUNT];
  // blockings is filled inside the initializer of paths. C++ runs that once and makes concurrent
  // first callers wait, so no thread reads a half-filled table.
  static const PathList paths = [] {
    const PathList runnable = runnable_paths();
    for (std::size_t i = 0; i < runnable.count; ++i)
      blockings[i] = blocking_for(runnable.first[i]->kernels<T>(), machine_caches());
    return runnable;
  }();
  for (std::size_t i = 0; i < paths.count; ++i) {
    if (paths.first[i] == &path) return blockings[i];
  }
  // A path that is not among the runnable ones has no entry, so it gets its built-in default.
  return path.kernels<T>().default_blocking;
}

template const Blocking& machine_blocking<double>(const Path&);
template const Blocking& machine_blocking<float>(const Path&);
template const Blocking& machine_blocking<ComplexDouble>(const Path&);
template const Blocking& machine_blocking<ComplexFloat>(const Path&);

template Blocking blocking_for<double>(const Kernels<double>&, const CacheSizes&);
template Blocking blocking_for<float>(const Kernels<float>&, const CacheSizes&);

}  // namespace plainbits
