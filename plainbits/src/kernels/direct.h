#pragma once
// gemm of operands that already fit in cache, read where they lie: no
// packing and no scratch, the register tile's chains from A's rows and B's
// rows in place.
#include "pack.h"

namespace {

// The direct tile: Rows x (Vectors * lanes) elements of C in registers,
// started at +0.0 (`first`) or resumed from C, carried on over `depth`
// values of k in ascending order, the plain loop's chains as
// register_tile's. A(r, k) is broadcast from a[r * a_rs + k * a_cs]; B's
// row k is read at b + k * ldb, Vectors * lanes contiguous elements. The
// first `rows` x `columns` elements are loaded and stored; the rows past
// `rows` read A's last row again (computed, never stored), so nothing past
// A is read. Terms added or subtracted (alpha = 1 or -1). A's rows
// contiguous (a_cs = 1, known here) or not: two loops of their own, not one
// that the compiler versions. (Its placement is checked where a path
// builds it: paths/avx.cpp.)
template <class Vec, std::size_t Rows, std::size_t Vectors, plainbits::Terms Taken, bool ContiguousRows>
__attribute__((noinline, flatten)) void direct_tile(const element_of<Vec>* a, std::ptrdiff_t a_rs, std::ptrdiff_t a_cs,
                                           const element_of<Vec>* b, std::ptrdiff_t ldb, std::size_t depth,
                                           element_of<Vec>* C, std::size_t ldc, std::size_t rows, std::size_t columns,
                                           bool first) {
  using T = element_of<Vec>;
  if constexpr (ContiguousRows) {
    a_cs = 1;
  } else {
    asm("" : "+r"(a_cs));  // any stride: no copy of the loop for a stride of 1
  }
  constexpr std::size_t Columns = Vectors * lanes<Vec>;
  const bool whole = rows == Rows && columns == Columns;
  const T* row[Rows];
  unrolled<Rows>([&](std::size_t r) { row[r] = a + static_cast<std::ptrdiff_t>(r < rows ? r : rows - 1) * a_rs; });
  Vec sum[Rows][Vectors];
  if (first) {
    unrolled<Rows>([&](std::size_t r) { unrolled<Vectors>([&](std::size_t v) { sum[r][v] = Vec{}; }); });
  } else if (whole) {
    unrolled<Rows>([&](std::size_t r) {
      unrolled<Vectors>([&](std::size_t v) { sum[r][v] = load<Vec>(C + r * ldc + v * lanes<Vec>); });
    });
  } else {
    for (std::size_t r = 0; r < Rows; ++r) {
      T in[Columns] = {};
      for (std::size_t c = 0; r < rows && c < columns; ++c) in[c] = C[r * ldc + c];
      for (std::size_t v = 0; v < Vectors; ++v) sum[r][v] = load<Vec>(in + v * lanes<Vec>);
    }
  }
  const auto step = [&](std::size_t k) __attribute__((always_inline)) {
    const T* bk = b + static_cast<std::ptrdiff_t>(k) * ldb;
    const std::ptrdiff_t ak = static_cast<std::ptrdiff_t>(k) * a_cs;
    Vec bv[Vectors];
    unrolled<Vectors>([&](std::size_t v) { bv[v] = load<Vec>(bk + v * lanes<Vec>); });
    unrolled<Rows>([&](std::size_t r) {
      const Vec av = splat<Vec>(row[r][ak]);
      unrolled<Vectors>([&](std::size_t v) {
        if constexpr (Taken == plainbits::Terms::added) {
          sum[r][v] = av * bv[v] + sum[r][v];
        } else {
          static_assert(Taken == plainbits::Terms::subtracted, "terms added or subtracted");
          sum[r][v] = sum[r][v] - av * bv[v];
        }
      });
    });
  };
  if constexpr (ContiguousRows) {  // four steps a turn, as the packed tile
#pragma GCC unroll 4
    for (std::size_t k = 0; k < depth; ++k) step(k);
  } else {  // a step a turn: unrolled, the strided addresses make a second, misplaced loop
#pragma GCC unroll 1
    for (std::size_t k = 0; k < depth; ++k) step(k);
  }
  if (whole) {
    unrolled<Rows>([&](std::size_t r) {
      unrolled<Vectors>([&](std::size_t v) { store(C + r * ldc + v * lanes<Vec>, sum[r][v]); });
    });
    return;
  }
  for (std::size_t r = 0; r < rows; ++r) {
    T out[Columns];
    for (std::size_t v = 0; v < Vectors; ++v) store(out + v * lanes<Vec>, sum[r][v]);
    for (std::size_t c = 0; c < columns; ++c) C[r * ldc + c] = out[c];
  }
}

// C (M x N, row-major, rows ldc apart) = A (M x K) times B (K x N), K at
// most Depth, each element's chain as the packed product's, started at
// +0.0 (`first`) or from C, its terms added or subtracted. Strips of
// Vectors * lanes columns, each read in place where B's rows are contiguous
// and hold the whole strip, else packed as the packed product packs it (the
// columns past N computed, never stored) into a strip on the stack, Depth x
// the strip's columns; every tile of rows down the strip.
template <class Vec, std::size_t Rows, std::size_t Vectors, std::size_t Depth>
void direct_product(const StridedOf<element_of<Vec>>& A, const StridedOf<element_of<Vec>>& B, element_of<Vec>* C,
                    std::size_t ldc, std::size_t M, std::size_t N, std::size_t K, bool first, plainbits::Terms terms) {
  using T = element_of<Vec>;
  constexpr std::size_t Columns = Vectors * lanes<Vec>;
  alignas(64) T strip[Depth * Columns];
  using plainbits::Terms;
  const bool subtracted = terms == Terms::subtracted, contiguous = A.column_stride == 1;
  const auto tile = subtracted ? (contiguous ? direct_tile<Vec, Rows, Vectors, Terms::subtracted, true>
                                             : direct_tile<Vec, Rows, Vectors, Terms::subtracted, false>)
                               : (contiguous ? direct_tile<Vec, Rows, Vectors, Terms::added, true>
                                             : direct_tile<Vec, Rows, Vectors, Terms::added, false>);
  for (std::size_t j0 = 0; j0 < N; j0 += Columns) {
    const std::size_t columns = N - j0 < Columns ? N - j0 : Columns;
    const T* b = B.address(0, j0);
    std::ptrdiff_t ldb = B.row_stride;
    if (B.column_stride != 1 || columns < Columns) {
      pack_columns<Vec, Columns>(B, N, 0, K, j0, strip);
      b = strip;
      ldb = static_cast<std::ptrdiff_t>(Columns);
    }
    for (std::size_t i0 = 0; i0 < M; i0 += Rows) {
      tile(A.address(i0, 0), A.row_stride, A.column_stride, b, ldb, K, C + i0 * ldc + j0, ldc,
           M - i0 < Rows ? M - i0 : Rows, columns, first);
    }
  }
}

}  // namespace
