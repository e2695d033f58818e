// bench's data sets: the pattern wraps after 219, and the reciprocals are
// the rounded quotients.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "driver/data_sets.h"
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

// x of block B is the reciprocals of the guard row, or of row guard_row mod
// rows in a matrix of fewer rows; the builders give every block its sizes.
TEST(DataSets, BuildersFillAsTheBlocksDo) {
  const MatrixVectorData bench_B = matrix_vector_data(1700, 1700);
  EXPECT_TRUE(same_bits(bench_B.x[0], 1.0 / 18.0));
  EXPECT_TRUE(same_bits(bench_B.x[201], 1.0 / 219.0));
  EXPECT_TRUE(same_bits(bench_B.x[202], 1.0));
  const MatrixVectorData small = matrix_vector_data(5, 3);
  EXPECT_EQ(small.A, (std::vector<double>{1, 2, 3, 2, 3, 4, 3, 4, 5, 4, 5, 6, 5, 6, 7}));
  EXPECT_EQ(small.x, (std::vector<double>{1.0 / 3.0, 1.0 / 4.0, 1.0 / 5.0}));

  const MatrixMatrixData C = matrix_matrix_data(2, 3, 1);
  EXPECT_EQ(C.A, (std::vector<double>{1, 2, 3, 2, 3, 4}));
  EXPECT_EQ(C.B, (std::vector<double>{1, 2, 3}));

  const HornerData D = horner_data(14, 3);
  EXPECT_EQ(D.coeff.size(), 14u);
  EXPECT_EQ(D.coeff.back(), 14.0);
  EXPECT_EQ(D.x, (std::vector<double>{1, 2, 3}));

  const DotData A = dot_data(2);
  EXPECT_EQ(A.x, (std::vector<double>{1, 2}));
  EXPECT_EQ(A.y, (std::vector<double>{1, 0.5}));
  EXPECT_TRUE(matrix_vector_data(0, 4).A.empty());
}

}  // namespace test_cases
