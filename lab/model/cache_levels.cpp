/*
 * Converts cache sizes to and from text and derives from them the levels, their probe sizes and
 * the level that holds a working set.
 */
#include "model/cache_levels.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

void record_cache(CacheSizes& sizes, int level, const std::string& type, std::size_t size) {
  if (level == 1 && type == "Data") sizes.l1d = size;
  if (level == 2 && type != "Instruction") sizes.l2 = size;
  if (level == 3 && type != "Instruction") sizes.l3 = size;
}

std::string cache_sizes_text(const CacheSizes& caches) {
  if (!caches.known()) return unknown_cache_sizes;
  return "l1d=" + std::to_string(caches.l1d) + " l2=" + std::to_string(caches.l2) + " l3=" + std::to_string(caches.l3);
}

bool cache_sizes_from_text(const std::string& text, CacheSizes& caches) {
  if (text == unknown_cache_sizes) {
    caches = {};
    return true;
  }
  unsigned long long l1d = 0, l2 = 0, l3 = 0;
  char rest = 0;
  // The trailing %c succeeds only if text follows the last number, making the count 4, so exactly
  // 3 means a full match. On failure caches is left unchanged.
  if (std::sscanf(text.c_str(), "l1d=%llu l2=%llu l3=%llu%c", &l1d, &l2, &l3, &rest) != 3) return false;
  caches = {static_cast<std::size_t>(l1d), static_cast<std::size_t>(l2), static_cast<std::size_t>(l3), {}};
  return true;
}

std::size_t last_level_cache(const CacheSizes& caches) {
  return std::max({caches.l1d, caches.l2, caches.l3, std::size_t{1} << 20});
}

std::vector<Level> levels(const CacheSizes& caches) {
  std::vector<Level> found;
  if (caches.l1d > 0) found.push_back({"L1d", caches.l1d / 2, caches.l1d});
  if (caches.l2 > 0) found.push_back({"L2", caches.l2 / 2, caches.l2});
  if (caches.l3 > 0) {
    // With an L2 of 512 KiB and an L3 of 32 MiB this is min(16 MiB, 4 MiB), so 4 MiB.
    const std::size_t probe = caches.l2 > 0 ? std::min(caches.l3 / 2, 8 * caches.l2) : caches.l3 / 2;
    found.push_back({"L3", probe, caches.l3});
  }
  found.push_back({"memory", 4 * last_level_cache(caches), SIZE_MAX});
  return found;
}

Level holding_level(std::size_t working_set, const CacheSizes& caches) {
  const std::vector<Level> all = levels(caches);
  for (const Level& level : all) {
    // The bound is inclusive, and memory's SIZE_MAX ensures that some level matches.
    if (working_set <= level.holds_up_to) return level;
  }
  return all.back();
}
