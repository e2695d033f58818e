// The sweep's points, from their names.
#include <gtest/gtest.h>

#include "model/sweep_points.h"

namespace {

TEST(SweepPoints, FromTheirNames) {
  std::int64_t bytes = 0;
  const SweepFamily* family = sweep_family_of("sweep/B/2097152", bytes);
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(bytes, 2097152);
  const SweepPoint point = family->at(bytes);
  // 2097152 bytes are 512 * 512 doubles of 8 bytes, hence 512.
  EXPECT_EQ(point.elements, 512u);
  EXPECT_TRUE(point.chains_overlap);
  // For A, 1048576 bytes over 65536 elements make 16 bytes each, two doubles.
  EXPECT_FALSE(sweep_families()[0].at(1 << 20).chains_overlap) << "A's 65536 elements a call";
  // A size that is empty or has trailing characters is refused, as is a name outside the sweep.
  EXPECT_EQ(sweep_family_of("sweep/B/", bytes), nullptr);
  EXPECT_EQ(sweep_family_of("sweep/B/12x", bytes), nullptr);
  EXPECT_EQ(sweep_family_of("kernel/B", bytes), nullptr);
}

}  // namespace
