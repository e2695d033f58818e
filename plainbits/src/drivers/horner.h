#pragma once
// Horner's driver: the points split in runs of whole chunks over the
// threads; strided points a chunk at a time through buffers that stay in L1.
#include <cstddef>

#include "path.h"

namespace plainbits {

// y's element i = the polynomial of `count` coefficients (count >= 1) at x's
// element i, i < N: element i of x at x_first[i * incx], of y at
// y_first[i * incy].
template <class T>
void horner_points(const Kernels<T>& kernels, const T* coeff, std::size_t count, const T* x_first,
                   std::ptrdiff_t incx, T* y_first, std::ptrdiff_t incy, std::size_t N);

}  // namespace plainbits
