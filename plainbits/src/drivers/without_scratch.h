#pragma once
// Products computed without scratch, element by element in the plain order:
// the same bits as the packed product, for the calls whose scratch cannot
// be had. Slower, but a BLAS name has no status to refuse with, so it
// computes its result whatever memory is left.
#include <cstddef>

#include "path.h"

namespace plainbits {

// Where a product's result goes: element (r, c) at
// data[r * row_stride + c * column_stride].
template <class T>
struct OutputOf {
  T* data;
  std::ptrdiff_t row_stride, column_stride;
  T& at(std::size_t r, std::size_t c) const {
    return data[static_cast<std::ptrdiff_t>(r) * row_stride + static_cast<std::ptrdiff_t>(c) * column_stride];
  }
};
using Output = OutputOf<double>;

// Each element c of C (M x N) the chain of A(i, :) times B(:, j): started
// at +0.0 (beta = 0, C not read), c (beta = 1) or fl(beta * c), its terms
// as alpha says (alpha not 0), k ascending. Allocates nothing and needs no
// more than a few KiB of stack.
template <class T>
void product_without_scratch(const StridedOf<T>& A, const StridedOf<T>& B, const OutputOf<T>& C, std::size_t M,
                             std::size_t N, std::size_t K, T alpha, T beta);

}  // namespace plainbits
