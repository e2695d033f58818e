// bench's data sets: the pattern wraps after 219, and the reciprocals are
// the rounded quotients.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "data_sets.h"
#include "test_support.h"

namespace test_cases {

TEST(DataSets, VectorsRunThroughThePatternAndItsReciprocals) {
  std::vector<double> x(1400000), y(1400000);
  fill_pattern_and_reciprocals(x, y);
  EXPECT_EQ(x[0], 1.0);
  EXPECT_EQ(x[218], 219.0);
  EXPECT_EQ(x[219], 1.0);
  EXPECT_EQ(x[1399999], 152.0);
  EXPECT_TRUE(same_bits(y[0], 1.0));
  EXPECT_TRUE(same_bits(y[1], 0.5));
  EXPECT_TRUE(same_bits(y[2], 1.0 / 3.0));

  std::vector<double> points(2000000);
  fill_pattern(points);
  EXPECT_EQ(points[1999999], 92.0);
}

TEST(DataSets, MatrixElementIsThePatternAtRowPlusColumn) {
  const std::uint32_t n = 1700;
  std::vector<double> A(n * n);
  fill_matrix(A, n, n);
  EXPECT_EQ(A[0], 1.0);
  EXPECT_EQ(A[218], 219.0);
  EXPECT_EQ(A[219], 1.0);
  EXPECT_EQ(A[1699 * n + 1699], 114.0);
  // Row 17, whose reciprocals make block B's x: 1/18, ..., 1/219, then 1.
  EXPECT_EQ(A[17 * n], 18.0);
  EXPECT_EQ(A[17 * n + 201], 219.0);
  EXPECT_EQ(A[17 * n + 202], 1.0);

  std::vector<double> wide(2 * 3);
  fill_matrix(wide, 2, 3);
  EXPECT_EQ(wide, (std::vector<double>{1, 2, 3, 2, 3, 4}));
}

}  // namespace test_cases
