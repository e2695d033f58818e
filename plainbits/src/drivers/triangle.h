#pragma once
// A triangle of C carried on by a product P Q^T, a band of rows at a time:
// syrk's (P = Q = op(A)) and syr2k's (P and Q op(A) and op(B) interleaved).
#include <cstddef>

#include "drivers/without_scratch.h"
#include "path.h"

namespace plainbits {

// The triangle (lower: j <= i; else j >= i) of C (n x n) carried on by
// P Q^T (P, Q n x K): each element's chain started at +0.0 (C not read) or,
// `from_c`, from what C holds, its terms fl(p(i, l) q(j, l)) as alpha (not
// 0) says, l ascending. The other triangle is not read or written.
void triangle_product(const Strided& P, const Strided& Q, bool lower, std::size_t n, std::size_t K, double alpha,
                      bool from_c, const Output& C);

}  // namespace plainbits
