#pragma once
// What every routine of the C API checks before it writes anything, and how
// it reads its operands: extents that must not overflow, transposes, and
// vectors in BLAS's element order.
#include <cstddef>
#include <cstdint>

#include "path.h"
#include "plainbits/plainbits.h"

namespace plainbits {

inline bool valid_layout(int layout) { return layout == PLAINBITS_ROW_MAJOR || layout == PLAINBITS_COL_MAJOR; }

inline bool valid_transpose(int trans) {
  return trans == PLAINBITS_NO_TRANS || trans == PLAINBITS_TRANS || trans == PLAINBITS_CONJ_TRANS;
}

inline bool valid_uplo(int uplo) { return uplo == PLAINBITS_UPPER || uplo == PLAINBITS_LOWER; }
inline bool valid_diag(int diag) { return diag == PLAINBITS_NON_UNIT || diag == PLAINBITS_UNIT; }
inline bool valid_side(int side) { return side == PLAINBITS_LEFT || side == PLAINBITS_RIGHT; }

// The index one past the last element of `outer` runs of `inner` elements,
// `stride` apart (0 for no elements), or false where it overflows.
inline bool extent(std::int64_t outer, std::int64_t inner, std::int64_t stride, std::int64_t& end) {
  if (outer == 0 || inner == 0) return end = 0, true;
  std::int64_t span = 0;
  return !__builtin_mul_overflow(outer - 1, stride, &span) && !__builtin_add_overflow(span, inner, &end);
}

// A vector of n elements `inc` apart: its extent, or false where it
// overflows.
inline bool vector_extent(std::int64_t n, std::int64_t inc, std::int64_t& end) {
  if (inc == INT64_MIN) return false;  // its step, -inc, is no int64_t
  return extent(n, 1, inc < 0 ? -inc : inc, end);
}

// A vector's element i in BLAS's order (element i of n at x[(n - 1 - i) *
// |inc|] for a negative increment).
template <class T>
struct ElementsOf {
  T* first;  // element 0
  std::ptrdiff_t inc;
  ElementsOf(const T* data, std::int64_t n, std::int64_t increment)
      : first(const_cast<T*>(data) + (increment < 0 && n > 0 ? (n - 1) * -increment : 0)), inc(increment) {}
  T& operator[](std::size_t i) const { return first[static_cast<std::ptrdiff_t>(i) * inc]; }
};
using Elements = ElementsOf<double>;

// A matrix as a product's operand, its rows or its columns contiguous, `ld`
// apart.
template <class T>
StridedOf<T> operand(const T* data, std::int64_t ld, bool rows_contiguous) {
  const auto stride = static_cast<std::ptrdiff_t>(ld);
  return rows_contiguous ? StridedOf<T>{data, stride, 1} : StridedOf<T>{data, 1, stride};
}

}  // namespace plainbits
