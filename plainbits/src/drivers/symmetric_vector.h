#pragma once
// symv's driver: a symmetric matrix, one triangle stored, times a vector, on
// the path's gemv loops, each stored element read once from memory.
#include <cstddef>

#include "path.h"

namespace plainbits {

// The scratch symmetric_vector needs for `threads` threads, in elements.
std::size_t symmetric_vector_scratch(std::size_t threads);

// s[i] carried on by the chain over j ascending of A(i, j) * x[j], i, j < n,
// s[i] holding its start value: A symmetric, its lower triangle stored
// (A(i, j), i >= j, at A[i + j * ld]) where `lower`, else its upper one,
// column-major; x contiguous. `threads` is the caller's reading of
// thread_count(), and `scratch` holds symmetric_vector_scratch(threads)
// elements.
template <class T>
void symmetric_vector(const Kernels<T>& kernels, bool lower, const T* A, std::size_t ld, const T* x, T* s,
                      std::size_t n, std::size_t threads, T* scratch);

}  // namespace plainbits
