#pragma once
// The cache sizes that place a working set in a level of the memory hierarchy.
#include <cstddef>

// In bytes, as the operating system reports them (0 where absent).
struct CacheSizes {
  std::size_t l1d = 0, l2 = 0, l3 = 0;
};
CacheSizes cache_sizes();

// The largest of them, and at least 1 MiB.
std::size_t last_level_cache(const CacheSizes& caches);
