#include "cache_sizes.h"

#include <algorithm>

#include <benchmark/benchmark.h>

CacheSizes cache_sizes() {
  CacheSizes sizes;
  for (const auto& cache : benchmark::CPUInfo::Get().caches) {
    const auto size = static_cast<std::size_t>(cache.size);
    if (cache.level == 1 && cache.type == "Data") sizes.l1d = size;
    if (cache.level == 2) sizes.l2 = size;
    if (cache.level == 3) sizes.l3 = size;
  }
  return sizes;
}

std::size_t last_level_cache(const CacheSizes& caches) {
  return std::max({caches.l1d, caches.l2, caches.l3, std::size_t{1} << 20});
}
