#pragma once
// gemv's driver: y's elements split in strips over the threads, each strip
// the path's loop along A's rows or down its columns.
#include <cstddef>

#include "path.h"

namespace plainbits {

// s[i] = the chain over j ascending of A(i, j) * x[j], i < M, j < N, x
// contiguous, started at +0.0 or, `from_s`, at s[i]: A's rows contiguous,
// `ld` apart, where `along_rows`, else its columns.
template <class T>
void matrix_vector(const Kernels<T>& kernels, bool along_rows, const T* A, std::size_t ld, const T* x, T* s,
                   std::size_t M, std::size_t N, bool from_s);

}  // namespace plainbits
