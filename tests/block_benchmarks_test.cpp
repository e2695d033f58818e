// Each block's code builds the data set its row of the table names, and has
// the OpenBLAS counterpart and schedule its row says: registration refuses
// any other.
#include "measure/block_benchmarks.h"

#include <gtest/gtest.h>

namespace {

TEST(BlockBenchmarks, EveryBlockCodeAgreesWithItsRow) { EXPECT_NO_THROW(register_block_benchmarks()); }

}  // namespace
