#pragma once
// The triangular routines of Level 3 through gemm's product: a triangular
// matrix times a block of vectors, or solved for it, in place, in blocks of
// rows, each element's chain in the contract's order, the rectangular part
// of each block a product carried on from what the block holds.
#include <cstddef>

#include "path.h"

namespace plainbits {

// A matrix to overwrite: element (i, j) at data[i * row_stride + j *
// column_stride], one of the two strides 1.
struct Mutable {
  double* data;
  std::ptrdiff_t row_stride, column_stride;
  double& at(std::size_t i, std::size_t j) const {
    return data[static_cast<std::ptrdiff_t>(i) * row_stride + static_cast<std::ptrdiff_t>(j) * column_stride];
  }
};

// X (m x n) := T^-1 X, T (m x m) lower (`lower`) or upper triangular,
// element (i, k) at T.at(i, k), its diagonal 1 where `unit` (not read).
// Each x(i, j) starts from what X holds and subtracts fl(t(i, k) x(k, j))
// in the order of substitution (ascending k for a lower T, descending for an
// upper one), then is divided by t(i, i).
void solve_triangular(const Strided& T, bool lower, bool unit, std::size_t m, std::size_t n, const Mutable& X);

// X (m x n) := T X: each x(i, j) starts from fl(t(i, i) x(i, j)) (x(i, j)
// where `unit`) and adds fl(t(i, k) x(k, j)) for k moving out from the
// diagonal (ascending for an upper T, descending for a lower one).
void multiply_triangular(const Strided& T, bool lower, bool unit, std::size_t m, std::size_t n, const Mutable& X);

}  // namespace plainbits
