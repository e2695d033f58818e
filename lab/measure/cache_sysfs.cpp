/*
 * Reads one core's cache sizes from sysfs: the level, type and size of each index entry are taken
 * as single words, the size is turned into bytes, and record_cache gathers them into the result.
 */
#include "measure/cache_sysfs.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

// The first word of a sysfs file; empty where it cannot be read.
std::string first_word(const std::string& path) {
  std::ifstream in(path);
  std::string word;
  in >> word;
  return word;
}

// "32K", "1M", "32768": bytes, or 0.
std::size_t bytes_of(const std::string& text) {
  char* end = nullptr;
  const unsigned long long number = std::strtoull(text.c_str(), &end, 10);
  if (end == text.c_str()) return 0;
  const std::string unit = end;
  const std::size_t scale = unit == "K" ? 1024 : unit == "M" ? 1024 * 1024 : unit == "G" ? 1024 * 1024 * 1024 : 1;
  // An unknown suffix leaves the scale at 1, so "32KB" gives 0, while "32K" gives 32 * 1024 =
  // 32768.
  return unit.empty() || scale > 1 ? static_cast<std::size_t>(number) * scale : 0;
}

}  // namespace

CacheSizes cache_sizes(int core) {
  const char* root = std::getenv("BENCH_LAB_SYSFS_CPU");
  const std::string caches = std::string(root != nullptr ? root : "/sys/devices/system/cpu") + "/cpu" +
                             std::to_string(core < 0 ? 0 : core) + "/cache/index";
  CacheSizes sizes;
  for (int index = 0; index < 16; ++index) {
    const std::string cache = caches + std::to_string(index) + "/";
    const std::string level = first_word(cache + "level");
    // A missing index is skipped, not taken as the end, so entries after a gap still count.
    if (level.empty()) continue;
    record_cache(sizes, std::atoi(level.c_str()), first_word(cache + "type"), bytes_of(first_word(cache + "size")));
  }
  if (std::max({sizes.l1d, sizes.l2, sizes.l3}) > largest_cache_bytes) {
    // A fresh object, so that no size already read is returned beside the refusal.
    CacheSizes none;
    none.refused = "a cache of " + std::to_string(std::max({sizes.l1d, sizes.l2, sizes.l3})) +
                   " bytes, more than the " + std::to_string(largest_cache_bytes) + " taken, is no cache's size";
    return none;
  }
  return sizes;
}
