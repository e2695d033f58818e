// gemm: every argument checked before anything is written, the layouts and
// transposes brought to one row-major product, each element's chain
// started in C as beta says and carried on by the product's terms.
#include <cstdint>

#include "api/real_gemm.h"

#include "api/arguments.h"
#include "blocking.h"
#include "chain.h"
#include "dispatch.h"
#include "drivers/product.h"
#include "drivers/without_scratch.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

namespace plainbits {
namespace {

// The product on the active path, with its blocking on this machine.
template <class T>
int active_product(const StridedOf<T>& A, const StridedOf<T>& B, T* C, std::size_t ldc, std::size_t M, std::size_t N,
                   std::size_t K, const ChainOf<T>& chain) {
  const Path& path = active_path();
  return product(path.kernels<T>(), machine_blocking<T>(path), A, B, C, ldc, M, N, K, chain);
}

}  // namespace

template <class T>
int real_gemm(int layout, int transa, int transb, int64_t m, int64_t n, int64_t k, T alpha, const T* A, int64_t lda,
              const T* B, int64_t ldb, T beta, T* C, int64_t ldc) {
  if (!valid_layout(layout)) return PLAINBITS_ERR_LAYOUT;
  if (!valid_transpose(transa) || !valid_transpose(transb)) return PLAINBITS_ERR_TRANSPOSE;
  if (m < 0 || n < 0 || k < 0) return PLAINBITS_ERR_DIMENSION;
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const bool ta = transa != PLAINBITS_NO_TRANS, tb = transb != PLAINBITS_NO_TRANS;
  // Each matrix as stored: its rows and columns, its leading dimension
  // spanning the row width (row-major) or the column height.
  const std::int64_t a_rows = ta ? k : m, a_columns = ta ? m : k, b_rows = tb ? n : k, b_columns = tb ? k : n;
  const auto least = [&](std::int64_t rows, std::int64_t columns) {
    const std::int64_t width = row_major ? columns : rows;
    return width > 1 ? width : 1;
  };
  if (lda < least(a_rows, a_columns) || ldb < least(b_rows, b_columns) || ldc < least(m, n)) {
    return PLAINBITS_ERR_LEADING_DIMENSION;
  }
  std::int64_t end = 0;
  const auto fits = [&](std::int64_t rows, std::int64_t columns, std::int64_t ld) {
    return row_major ? extent(rows, columns, ld, end) : extent(columns, rows, ld, end);
  };
  if (!fits(a_rows, a_columns, lda) || !fits(b_rows, b_columns, ldb) || !fits(m, n, ldc)) {
    return PLAINBITS_ERR_OVERFLOW;
  }
  if ((A == nullptr && m > 0 && k > 0) || (B == nullptr && k > 0 && n > 0) || (C == nullptr && m > 0 && n > 0)) {
    return PLAINBITS_ERR_NULL_POINTER;
  }
  if (m == 0 || n == 0) return PLAINBITS_OK;

  // C as row-major (M x N, rows ldc apart): C itself, or C transposed for a
  // column-major C, whose product is B^T A^T. The same products in the same
  // order: a(i, k) * b(k, j) is b(k, j) * a(i, k).
  using Operand = StridedOf<T>;
  const Operand a = operand(A, lda, row_major != ta), b = operand(B, ldb, row_major != tb);
  const Operand left = row_major ? a : Operand{b.data, b.column_stride, b.row_stride};
  const Operand right = row_major ? b : Operand{a.data, a.column_stride, a.row_stride};
  const auto M = static_cast<std::size_t>(row_major ? m : n), N = static_cast<std::size_t>(row_major ? n : m);
  const auto K = static_cast<std::size_t>(k), ldc_ = static_cast<std::size_t>(ldc);

  const Scalar<T> start(beta);
  if (alpha == T{0} || K == 0) {
    for (std::size_t i = 0; i < M; ++i) {
      for (std::size_t j = 0; j < N; ++j) C[i * ldc_ + j] = start_value(start, C[i * ldc_ + j]);
    }
    return PLAINBITS_OK;
  }
  // Each element's start value in C (none to write for beta 0 or 1), and
  // the product's terms carried on from it.
  if (start.kind != Scalar<T>::zero && start.kind != Scalar<T>::one) {
    for (std::size_t i = 0; i < M; ++i) {
      for (std::size_t j = 0; j < N; ++j) C[i * ldc_ + j] = start_value(start, C[i * ldc_ + j]);
    }
  }
  const bool from_c = start.kind != Scalar<T>::zero;
  // Where the product's scratch cannot be had, the same bits without it.
  if (active_product<T>(left, right, C, ldc_, M, N, K, {from_c, terms_for(alpha), alpha}) != PLAINBITS_OK) {
    product_without_scratch<T>(left, right, {C, static_cast<std::ptrdiff_t>(ldc_), 1}, M, N, K, alpha,
                               from_c ? T{1} : T{0});
  }
  return PLAINBITS_OK;
}

template int real_gemm<float>(int, int, int, int64_t, int64_t, int64_t, float, const float*, int64_t, const float*,
                              int64_t, float, float*, int64_t);

}  // namespace plainbits

extern "C" {

int plainbits_dgemm(int layout, int transa, int transb, int64_t m, int64_t n, int64_t k, double alpha,
                    const double* A, int64_t lda, const double* B, int64_t ldb, double beta, double* C,
                    int64_t ldc) {
  return plainbits::real_gemm<double>(layout, transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}

}  // extern "C"
