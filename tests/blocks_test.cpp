// The table of blocks: bench's blocks, in bench's order.
#include <gtest/gtest.h>

#include "model/blocks.h"

namespace {

TEST(BlockTable, BenchsBlocksInBenchsOrder) {
  std::vector<std::string> names;
  for (const BlockFacts& block : blocks()) names.push_back(block.name);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D", "5A", "5B"}));
  EXPECT_EQ(find_block("5B")->read_probe(), "ceiling/read/block_A") << "5B reads block A's data";
  EXPECT_EQ(find_block("C")->openblas_benchmark(), "openblas/dgemm");
  EXPECT_EQ(find_block("X"), nullptr);
}

}  // namespace
