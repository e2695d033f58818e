#pragma once
// gemm's product on a path, over its blocks for the caches and the threads
// in force.
#include <cstddef>

#include "path.h"

namespace plainbits {

// How a block of the product is split among threads: `rows` groups of its
// panels of A by `columns` groups of its tiles of C's columns, one part a
// group of each, taken by the threads in turn.
struct ProductSplit {
  std::size_t rows, columns;
};

// The split of a block of `panels` panels by `tiles` tiles of columns
// among `threads`, for a product of depth K: groups of rows alone, one a
// thread, where K is so short that writing C dominates; else the groups, at
// most `threads`, whose largest takes the least time (its pairs, and its
// packing of B, which each group of rows does again for its columns), then
// each group of columns in pieces of `block_tiles` tiles (a block of B) or
// more. Groups of rows alone (columns = 1) run the product each from start
// to end.
ProductSplit product_split(std::size_t threads, std::size_t panels, std::size_t tiles, std::size_t tile_rows,
                           std::size_t tile_columns, std::size_t block_tiles, std::size_t K);

// C (M x N, row-major, rows `ldc` apart) = A (M x K) times B (K x N),
// each element the chain of its K terms in ascending k, started at +0.0
// (C not read) or carried on from what C holds, as `chain` says, K >= 1,
// with a path's kernels for T and `blocking`: a status of plainbits.h
// (PLAINBITS_OK, or PLAINBITS_ERR_NO_MEMORY with C unwritten: the caller
// computes without scratch).
template <class T>
int product(const Kernels<T>& kernels, const Blocking& blocking, const StridedOf<T>& A, const StridedOf<T>& B, T* C,
            std::size_t ldc, std::size_t M, std::size_t N, std::size_t K, const ChainOf<T>& chain = {});

}  // namespace plainbits
