#pragma once
// gemv's driver: y's elements split in strips over the threads, each strip
// the path's loop along A's rows or down its columns.
#include <cstddef>

#include "path.h"

namespace plainbits {

// s[i] = the sum over j of A(i, j) * x[j], i < M, j < N, x contiguous: A's
// rows contiguous, `ld` apart, where `along_rows`, else its columns.
template <class T>
void matrix_vector(const Kernels<T>& kernels, bool along_rows, const T* A, std::size_t ld, const T* x, T* s,
                   std::size_t M, std::size_t N);

}  // namespace plainbits
