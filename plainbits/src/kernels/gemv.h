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
// doubles ahead.
// placement of matrix_vector_rows: aligned, no-spill
template <class Vec, std::size_t Groups, std::size_t PrefetchAhead>
void matrix_vector_rows(const element_of<Vec>* A, std::size_t lda, const element_of<Vec>* x, element_of<Vec>* y,
                        std::size_t M, std::size_t N) {
  using T = element_of<Vec>;
  constexpr std::size_t Lanes = lanes<Vec>;
  constexpr std::size_t Half = Lanes / 2;
  constexpr std::size_t Rows = Groups * Lanes;
  const std::size_t whole_blocks = N - N % Lanes;
  std::size_t i = 0;
  for (; i + Rows <= M; i += Rows) {
    const T* rows = A + i * lda;
    Vec sum[Groups] = {};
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
    T sum{};
    for (std::size_t j = 0; j < N; ++j) sum = row[j] * x[j] + sum;
    y[i] = sum;
  }
}

// gemv, columns contiguous: Vectors * lanes rows advance together down the
// columns, each row's accumulator in a lane, column after column as in the
// plain loop; the rows past the last whole strip continue as scalars. Each
// column of the strip is prefetched PrefetchAhead columns ahead: the strip
// reads a few lines of every column, lda apart, where the processor's own
// prefetcher follows only some.
// placement of matrix_vector_columns: aligned, no-spill
template <class Vec, std::size_t Vectors, std::size_t PrefetchAhead>
void matrix_vector_columns(const element_of<Vec>* A, std::size_t lda, const element_of<Vec>* x, element_of<Vec>* y,
                           std::size_t M, std::size_t N) {
  using T = element_of<Vec>;
  constexpr std::size_t Lanes = lanes<Vec>, Rows = Vectors * Lanes, line = 64 / sizeof(T);
  std::size_t i = 0;
  for (; i + Rows <= M; i += Rows) {
    Vec sum[Vectors] = {};
    const T* column = A + i;
    for (std::size_t j = 0; j < N; ++j, column += lda) {
      if constexpr (PrefetchAhead > 0) {
        const T* ahead = opaque(column + PrefetchAhead * lda);
        for (std::size_t l = 0; l < Rows; l += line) __builtin_prefetch(ahead + l);
      }
      const Vec xj = splat<Vec>(x[j]);
      unrolled<Vectors>([&](std::size_t v) { sum[v] = load<Vec>(column + v * Lanes) * xj + sum[v]; });
    }
    unrolled<Vectors>([&](std::size_t v) { store(y + i + v * Lanes, sum[v]); });
  }
  for (; i < M; ++i) {
    T sum{};
    for (std::size_t j = 0; j < N; ++j) sum = A[j * lda + i] * x[j] + sum;
    y[i] = sum;
  }
}

}  // namespace
