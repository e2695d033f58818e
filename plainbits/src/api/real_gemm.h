#pragma once
// gemm of real elements (float and double) through the paths' kernels: the
// C API's checks, then each element's chain started in C as beta says and
// carried on by the product's terms. A status of plainbits.h.
#include <cstdint>

namespace plainbits {

template <class T>
int real_gemm(int layout, int transa, int transb, int64_t m, int64_t n, int64_t k, T alpha, const T* A, int64_t lda,
              const T* B, int64_t ldb, T beta, T* C, int64_t ldc);

}  // namespace plainbits
