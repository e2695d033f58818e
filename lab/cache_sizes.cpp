/*
 * Condenses Google Benchmark's cache list into three sizes, builds from them the levels from
 * nearest to memory, and places a working set in the first level whose limit it fits.
 */
#include "cache_sizes.h"

#include <algorithm>
#include <cstdint>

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

std::vector<Level> levels(const CacheSizes& caches) {
  std::vector<Level> found;
  if (caches.l1d > 0) found.push_back({"L1d", caches.l1d / 2, caches.l1d});
  if (caches.l2 > 0) found.push_back({"L2", caches.l2 / 2, caches.l2});
  if (caches.l3 > 0) {
    // With a 1 MiB L2 and a 32 MiB L3, the smaller of 16 and 8 MiB: 8 MiB.
    const std::size_t probe = caches.l2 > 0 ? std::min(caches.l3 / 2, 8 * caches.l2) : caches.l3 / 2;
    found.push_back({"L3", probe, caches.l3});
  }
  // SIZE_MAX makes every search end here at the latest, even with no cache reported; the probe is
  // then 4 MiB.
  found.push_back({"memory", 4 * last_level_cache(caches), SIZE_MAX});
  return found;
}

Level holding_level(std::size_t working_set, const CacheSizes& caches) {
  const std::vector<Level> all = levels(caches);
  for (const Level& level : all) {
    if (working_set <= level.holds_up_to) return level;
  }
  return all.back();
}
