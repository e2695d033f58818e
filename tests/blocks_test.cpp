// The table of blocks: what its rows must agree on.
#include <gtest/gtest.h>

#include <set>

#include "model/blocks.h"

namespace {

TEST(BlockTable, EachNameOnce) {
  std::set<std::string> names;
  for (const BlockFacts& block : blocks()) EXPECT_TRUE(names.insert(block.name).second) << block.name << " twice";
  EXPECT_EQ(find_block("X"), nullptr);
}

// A block that reads another's data builds the same data set and shares that
// block's read probe, and that block reads its own.
TEST(BlockTable, ABlockOnAnothersDataHasItsDataSetAndProbe) {
  for (const BlockFacts& block : blocks()) {
    if (block.same_data_as.empty()) continue;
    SCOPED_TRACE(block.name);
    const BlockFacts* owner = find_block(block.same_data_as);
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(owner->same_data_as.empty());
    EXPECT_EQ(block.data_set, owner->data_set);
    EXPECT_EQ(block.read_probe(), owner->read_probe());
  }
  EXPECT_EQ(find_block("5B")->read_probe(), "ceiling/read/block_A");
}

}  // namespace
