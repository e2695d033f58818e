// The cache levels: the probes and the level that holds a working set.
#include <gtest/gtest.h>

#include "model/cache_levels.h"

namespace {

TEST(CacheLevels, ProbesAndTheLevelThatHolds) {
  const CacheSizes zen{32 << 10, 512 << 10, 32 << 20, {}};
  const std::vector<Level> found = levels(zen);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].probe(), "ceiling/read/L1d");
  EXPECT_EQ(found[0].probe_bytes, 16u << 10);
  EXPECT_EQ(found[2].probe_bytes, 4u << 20) << "the shared L3 at most eight times the L2";
  EXPECT_EQ(found[3].probe_bytes, 128u << 20) << "memory: four times the last level";
  const std::pair<std::size_t, const char*> holds[] = {
      {32 << 10, "L1d"}, {(32 << 10) + 1, "L2"}, {32 << 20, "L3"}, {(32 << 20) + 1, "memory"}};
  for (const auto& [bytes, level] : holds) EXPECT_EQ(holding_level(bytes, zen).name, level) << bytes;
  // a guest reporting its host's huge L3, and a machine that reports no caches
  EXPECT_EQ(levels({48 << 10, 2 << 20, 300 << 20, {}})[2].probe_bytes, 16u << 20);
  const std::vector<Level> none = levels({});
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].name, "memory");
}

}  // namespace
