#pragma once
// gemv's loops: a matrix times a vector, rows or columns contiguous.
#include "vectors.h"

namespace {

// gemv, rows contiguous: Groups * lanes rows advance together, each row's
// accumulator in a lane. For each block of lanes columns, every group's
// square of lanes rows is multiplied by x first and transposed after, so that
// a vector holds one column's products of lanes rows; the columns then enter
// the sums one after the other, as in the plain loop. A product is a product
// whichever register holds it, so this is the plain order. With four lanes or
// more the transpose's widest stage costs nothing: the rows are read as
// halves, row r's and row r + lanes/2's side by side, and the x they multiply
// is x's half repeated. The columns past the last whole block, and the rows
// past the last whole group, continue as scalars. Bound by reading the
// matrix: where PrefetchAhead is not 0, each row is prefetched that many
// doubles ahead. Each row's sum starts at +0.0, or at y's element where
// `from_y`.
// placement of matrix_vector_rows: aligned, no-spill
template <class Vec, std::size_t Groups, std::size_t PrefetchAhead>
__attribute__((flatten)) void matrix_vector_rows(const element_of<Vec>* A, std::size_t lda, const element_of<Vec>* x, element_of<Vec>* y,
                        std::size_t M, std::size_t N, bool from_y) {
  using T = element_of<Vec>;
  constexpr std::size_t Lanes = lanes<Vec>;
  constexpr std::size_t Half = Lanes / 2;
  constexpr std::size_t Rows = Groups * Lanes;
  const std::size_t whole_blocks = N - N % Lanes;
  std::size_t i = 0;
  for (; i + Rows <= M; i += Rows) {
    const T* rows = A + i * lda;
    Vec sum[Groups] = {};
    if (from_y) unrolled<Groups>([&](std::size_t g) { sum[g] = load<Vec>(y + i + g * Lanes); });
    for (std::size_t j = 0; j < whole_blocks; j += Lanes) {
      const T* at = x + j;
      // Each group's first row and its row lanes/2, each opaque to the
      // optimizer: the other rows, and the rows ahead, are addressed from
      // them by the same few offsets (lda, 2 lda, ...), not by a pointer a
      // row, more than the registers hold.
      unrolled<Groups>([&](std::size_t g) {
        const T* low = opaque(rows + g * Lanes * lda + j);
        const T* high = opaque(low + Half * lda);
        if constexpr (PrefetchAhead > 0) {
          const T *low_ahead = opaque(low + PrefetchAhead), *high_ahead = opaque(high + PrefetchAhead);
          prefetch_rows(low_ahead, high_ahead, lda, std::make_index_sequence<Half>{});
        }
        Vec products[Lanes];
        if constexpr (Lanes == 2) {  // halves of one T: whole rows and one shuffle stage cost less
          products[0] = load<Vec>(low) * load<Vec>(at);
          products[1] = load<Vec>(high) * load<Vec>(at);
          transpose(products);
        } else {
          const Vec x_low = joined<Vec>(at, at), x_high = joined<Vec>(at + Half, at + Half);
          unrolled<Half>([&](std::size_t r) {
            products[r] = joined<Vec>(low + r * lda, high + r * lda) * x_low;
            products[r + Half] = joined<Vec>(low + r * lda + Half, high + r * lda + Half) * x_high;
          });
          transpose<Vec, 1, Half>(products);
        }
        unrolled<Lanes>([&](std::size_t c) { sum[g] = products[c] + sum[g]; });
      });
    }
    for (std::size_t g = 0; g < Groups; ++g) {
      T sums[Lanes];
      store(sums, sum[g]);
      for (std::size_t r = 0; r < Lanes; ++r) {
        const T* row = rows + (g * Lanes + r) * lda;
        T s = sums[r];
        for (std::size_t column = whole_blocks; column < N; ++column) s = row[column] * x[column] + s;
        y[i + g * Lanes + r] = s;
      }
    }
  }
  for (; i < M; ++i) {
    const T* row = A + i * lda;
    T sum = from_y ? y[i] : T{};
    for (std::size_t j = 0; j < N; ++j) sum = row[j] * x[j] + sum;
    y[i] = sum;
  }
}

// gemv, columns contiguous: a block of Columns columns at a time, read down
// all of them together (Columns streams, each in order, which the
// processor's prefetcher follows), Vectors * lanes rows a step, each row's
// running sum in a lane. Every sum starts as +0.0 in y (or as y's element,
// `from_y`), takes each block's
// columns in order, and is stored in y between blocks (a stored element
// reads back exactly), so each is the plain loop's, column after column.
// The running sums stay in L1 (y is the output's rows, a strip of them
// where threads split it), so the loop stores them by design; its
// operands, the block's x and the sums, stay in registers.
// placement of matrix_vector_columns: aligned
template <class Vec, std::size_t Columns, std::size_t Vectors>
__attribute__((flatten)) void matrix_vector_columns(const element_of<Vec>* A, std::size_t lda, const element_of<Vec>* x, element_of<Vec>* y,
                           std::size_t M, std::size_t N, bool from_y) {
  using T = element_of<Vec>;
  constexpr std::size_t Lanes = lanes<Vec>, Rows = Vectors * Lanes;
  const std::size_t whole_rows = M - M % Rows;
  if (!from_y) {
    for (std::size_t i = 0; i < M; ++i) y[i] = T{};
  }
  std::size_t j0 = 0;
  for (; j0 + Columns <= N; j0 += Columns) {
    const T* block = A + j0 * lda;
    Vec xs[Columns];
    unrolled<Columns>([&](std::size_t c) { xs[c] = splat<Vec>(x[j0 + c]); });
    for (std::size_t i = 0; i < whole_rows; i += Rows) {
      Vec sum[Vectors];
      unrolled<Vectors>([&](std::size_t v) { sum[v] = load<Vec>(y + i + v * Lanes); });
      unrolled<Columns>([&](std::size_t c) {
        const T* column = block + c * lda + i;
        unrolled<Vectors>([&](std::size_t v) { sum[v] = load<Vec>(column + v * Lanes) * xs[c] + sum[v]; });
      });
      unrolled<Vectors>([&](std::size_t v) { store(y + i + v * Lanes, sum[v]); });
    }
    for (std::size_t i = whole_rows; i < M; ++i) {
      T sum = y[i];
      for (std::size_t c = 0; c < Columns; ++c) sum = block[c * lda + i] * x[j0 + c] + sum;
      y[i] = sum;
    }
  }
  // The columns past the last whole block, every row.
  for (std::size_t i = 0; j0 < N && i < M; ++i) {
    T sum = y[i];
    for (std::size_t j = j0; j < N; ++j) sum = A[j * lda + i] * x[j] + sum;
    y[i] = sum;
  }
}

}  // namespace
