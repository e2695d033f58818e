#pragma once
// trsv and trmv on doubles in blocks of rows: each block's terms from the
// x(k) outside its diagonal block one product through the path's gemv
// kernels, carried on from what the block's x(i) hold, and the diagonal
// block's own terms the generic loop of routines/level2_triangular.h;
// every chain in its order (level2_triangular.h), so the bits are the
// generic loop's.
#include <cstddef>
#include <cstdint>

namespace plainbits {

// x := op(S)^-1 x (`solve`) or op(S) x, S (n x n) column-major, columns lda
// apart, upper or lower, op(S) = S^T where `transposed`, its diagonal ones
// where `unit` (not read); x's n elements incx apart in BLAS's order
// (element 0 at the far end for a negative incx). False, x untouched,
// where the path has no gemv kernels or the scratch could not be had: the
// caller then runs the generic loop.
bool triangular_vector(bool solve, const double* S, std::size_t lda, std::size_t n, bool upper, bool transposed,
                       bool unit, double* x, std::int64_t incx);

}  // namespace plainbits
