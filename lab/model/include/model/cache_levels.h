#pragma once
// The cache sizes that place a working set in a level of the memory
// hierarchy, and the levels' read probes.
#include <cstddef>
#include <string>
#include <vector>

#include "model/results_names.h"

// In bytes, as the operating system reports them (0 where absent).
struct CacheSizes {
  std::size_t l1d = 0, l2 = 0, l3 = 0;
  bool known() const { return l1d > 0 || l2 > 0 || l3 > 0; }
  std::string refused;  // why the sizes the system gave were not taken, where they were not
};

// The largest cache size taken from the system: the probes and the sweep go
// to four times the last level, which a larger size would overflow.
constexpr std::size_t largest_cache_bytes = std::size_t{1} << 40;

// Takes one cache as the operating system lists it (level 1 and type "Data",
// "Instruction" or "Unified") into the sizes, where it is one of theirs.
void record_cache(CacheSizes& sizes, int level, const std::string& type, std::size_t size);

// "l1d=32768 l2=524288 l3=33554432", as the results' context keeps them, or
// "unavailable"; and back, where the text is one of those.
constexpr char unknown_cache_sizes[] = "unavailable";
std::string cache_sizes_text(const CacheSizes& caches);
bool cache_sizes_from_text(const std::string& text, CacheSizes& caches);

// The largest of them, and at least 1 MiB.
std::size_t last_level_cache(const CacheSizes& caches);

// A level and its read probe, which reads half the level, so that it stays
// there; for the L3, which other cores share (and, in a guest, other guests:
// a guest may report its host's whole L3, whose half then reads at memory
// speed), at most eight times the L2, a working set that one core surely
// keeps there; for main memory four times the last level.
struct Level {
  std::string name;         // "L1d", "L2", "L3", "memory"
  std::size_t probe_bytes;  // what its probe reads
  std::size_t holds_up_to;  // the largest working set that this level holds
  std::string probe() const { return prefix::read + name; }
};

// The levels of the sizes given, fastest first; main memory, the last, is always there.
std::vector<Level> levels(const CacheSizes& caches);

// The level that holds a working set: main memory, the last, holds any.
Level holding_level(std::size_t working_set, const CacheSizes& caches);
