// bench's benchmark_B, benchmark_C and benchmark_D are the library's gemv,
// gemm and horner with alpha 1, beta 0, row-major and no transpose: the same
// bits on bench's own sizes and data, on every path, and on the cases that
// a fused or reordered evaluation gets wrong.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "kernels/benchmark.h"
#include "driver/block_sizes.h"
#include "driver/data_sets.h"
#include "plainbits/plainbits.hpp"
#include "test_data.h"

namespace {

using test_data::same_elements;
using test_data::Vector;

using BenchKernels = test_data::OnEveryPath;

TEST_P(BenchKernels, BenchSizesAndData) {
  const MatrixVectorData B = matrix_vector_data(MB, NB);
  EXPECT_TRUE(same_elements(plainbits::gemv(B.A, B.x), benchmark_B(B.A, B.x)));
  const MatrixMatrixData C = matrix_matrix_data(MC, LC, NC);
  EXPECT_TRUE(same_elements(plainbits::gemm(C.A, C.B, MC), benchmark_C(C.A, C.B, MC)));
  const HornerData D = horner_data(p, ND);
  EXPECT_TRUE(same_elements(plainbits::horner(D.coeff, D.x), benchmark_D(D.coeff, D.x)));
  const DotData A = dot_data(1000);
  EXPECT_TRUE(same_elements({plainbits::dot(A.x, A.y)}, {benchmark_A(A.x, A.y)}));
}

// Rounded before the addition, (1 + 2^-30)^2 cancels against -(1 + 2^-29)
// to +0.0; fused, it leaves 2^-60. Enough results that every vector path runs.
TEST_P(BenchKernels, ProductsAreRoundedBeforeTheyAreAdded) {
  const double a30 = 1.0 + std::ldexp(1.0, -30), minus_a29 = -(1.0 + std::ldexp(1.0, -29));
  constexpr std::size_t many = 100;
  Vector rows, column_pairs(2 * many);
  for (std::size_t i = 0; i < many; ++i) rows.insert(rows.end(), {minus_a29, a30});
  for (std::size_t j = 0; j < many; ++j) {
    column_pairs[j] = 1.0;
    column_pairs[many + j] = a30;
  }
  EXPECT_TRUE(same_elements(plainbits::gemv(rows, {1.0, a30}), Vector(many, 0.0)));
  EXPECT_TRUE(same_elements(plainbits::gemm(rows, column_pairs, many), Vector(many * many, 0.0)));
  EXPECT_TRUE(same_elements(plainbits::horner({minus_a29, a30}, Vector(many, a30)), Vector(many, 0.0)));
  const std::vector<double> pairs = {minus_a29, a30}, ones_a30 = {1.0, a30};
  EXPECT_TRUE(same_elements({plainbits::dot(pairs, ones_a30)}, {0.0}));
}

// A sum of products that are all -0.0 is +0.0, as the plain loop started at +0.0 gives.
TEST_P(BenchKernels, ASumStartsAtPlusZero) {
  const Vector A(64, -0.0), x(8, 1.0);
  EXPECT_TRUE(same_elements(plainbits::gemv(A, x), benchmark_B(A, x)));
  EXPECT_TRUE(same_elements(plainbits::gemm(A, x, 8), Vector(8, 0.0)));
}

INSTANTIATE_TEST_SUITE_P(Paths, BenchKernels, ::testing::ValuesIn(test_data::built()), test_data::path_name);

}  // namespace
