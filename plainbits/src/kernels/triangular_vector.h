#pragma once
// gemv's loops for dtrsv and dtrmv (drivers/triangular_vector.cpp): along
// rows in either order of the columns, and down columns taken from the last
// to the first, for the chains that run in descending k (backward
// substitution, trmv's lower forms), on A and x as they are stored.
#include "vectors.h"

namespace {

// y[i] = the chain over j of A(i, j) * x[j], ascending (0 .. N - 1) or,
// `Descending`, descending (N - 1 down to 0), A's rows contiguous, `lda`
// apart, x contiguous; started at +0.0 or, where `from_y`, at y[i].
// matrix_vector_rows's loop (gemv.h), for the triangular routines' rows of
// a few hundred: descending, its blocks of lanes columns are taken from the
// last whole block down and each block's columns added last to first (a
// block's products are products wherever they are read, only the adds'
// order is the chain's), the lowest N % lanes columns last, as scalars.
// Where PrefetchAhead is not 0, each row is prefetched that many doubles
// ahead in the loop's direction (on the AVX path a row of a few hundred
// ran faster without: 282 us for dtrsv UTN of 1700, 300 with 64 ahead).
template <class Vec, std::size_t Groups, std::size_t PrefetchAhead, bool Descending>
void triangular_rows(const element_of<Vec>* A, std::size_t lda, const element_of<Vec>* x, element_of<Vec>* y,
                     std::size_t M, std::size_t N, bool from_y) {
  using T = element_of<Vec>;
  constexpr std::size_t Lanes = lanes<Vec>;
  constexpr std::size_t Half = Lanes / 2;
  constexpr std::size_t Rows = Groups * Lanes;
  const std::size_t tail = N % Lanes;  // descending, columns 0 .. tail - 1 after the whole blocks
  const std::size_t whole_blocks = N - tail;  // ascending, columns whole_blocks .. N - 1 after them
  std::size_t i = 0;
  for (; i + Rows <= M; i += Rows) {
    const T* rows = A + i * lda;
    Vec sum[Groups] = {};
    if (from_y) unrolled<Groups>([&](std::size_t g) { sum[g] = load<Vec>(y + i + g * Lanes); });
    for (std::size_t b = 0; b < whole_blocks; b += Lanes) {
      const std::size_t j = Descending ? N - Lanes - b : b;  // the block's columns j .. j + Lanes - 1
      const T* at = x + j;
      unrolled<Groups>([&](std::size_t g) {
        const T* low = opaque(rows + g * Lanes * lda + j);
        const T* high = opaque(low + Half * lda);
        if constexpr (PrefetchAhead > 0) {
          const T* low_ahead = opaque(Descending ? low - PrefetchAhead : low + PrefetchAhead);
          const T* high_ahead = opaque(Descending ? high - PrefetchAhead : high + PrefetchAhead);
          prefetch_rows(low_ahead, high_ahead, lda, std::make_index_sequence<Half>{});
        }
        Vec products[Lanes];
        if constexpr (Lanes == 2) {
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
        unrolled<Lanes>([&](std::size_t c) { sum[g] = products[Descending ? Lanes - 1 - c : c] + sum[g]; });
      });
    }
    for (std::size_t g = 0; g < Groups; ++g) {
      T sums[Lanes];
      store(sums, sum[g]);
      for (std::size_t r = 0; r < Lanes; ++r) {
        const T* row = rows + (g * Lanes + r) * lda;
        T s = sums[r];
        if constexpr (Descending) {
          for (std::size_t column = tail; column-- > 0;) s = row[column] * x[column] + s;
        } else {
          for (std::size_t column = whole_blocks; column < N; ++column) s = row[column] * x[column] + s;
        }
        y[i + g * Lanes + r] = s;
      }
    }
  }
  for (; i < M; ++i) {
    const T* row = A + i * lda;
    T sum = from_y ? y[i] : T{};
    if constexpr (Descending) {
      for (std::size_t j = N; j-- > 0;) sum = row[j] * x[j] + sum;
    } else {
      for (std::size_t j = 0; j < N; ++j) sum = row[j] * x[j] + sum;
    }
    y[i] = sum;
  }
}

// The same with A's columns contiguous, A(i, j) at A[j * lda + i]:
// matrix_vector_columns's loop (gemv.h) over blocks of Columns columns from
// the last down, each block's columns last to first, the sums stored in y
// between blocks; the lowest N % Columns columns last, every row.
template <class Vec, std::size_t Columns, std::size_t Vectors>
void triangular_columns_descending(const element_of<Vec>* A, std::size_t lda, const element_of<Vec>* x,
                                      element_of<Vec>* y, std::size_t M, std::size_t N, bool from_y) {
  using T = element_of<Vec>;
  constexpr std::size_t Lanes = lanes<Vec>, Rows = Vectors * Lanes;
  const std::size_t whole_rows = M - M % Rows;
  if (!from_y) {
    for (std::size_t i = 0; i < M; ++i) y[i] = T{};
  }
  std::size_t j1 = N;  // columns j1 .. N - 1 taken
  for (; j1 >= Columns; j1 -= Columns) {
    const T* last = A + (j1 - 1) * lda;  // the block's last column, taken first
    Vec xs[Columns];
    unrolled<Columns>([&](std::size_t c) { xs[c] = splat<Vec>(x[j1 - 1 - c]); });
    for (std::size_t i = 0; i < whole_rows; i += Rows) {
      Vec sum[Vectors];
      unrolled<Vectors>([&](std::size_t v) { sum[v] = load<Vec>(y + i + v * Lanes); });
      unrolled<Columns>([&](std::size_t c) {
        const T* column = last - c * lda + i;
        unrolled<Vectors>([&](std::size_t v) { sum[v] = load<Vec>(column + v * Lanes) * xs[c] + sum[v]; });
      });
      unrolled<Vectors>([&](std::size_t v) { store(y + i + v * Lanes, sum[v]); });
    }
    for (std::size_t i = whole_rows; i < M; ++i) {
      T sum = y[i];
      for (std::size_t c = 0; c < Columns; ++c) sum = (last - c * lda)[i] * x[j1 - 1 - c] + sum;
      y[i] = sum;
    }
  }
  // The columns below the last whole block, every row.
  for (std::size_t i = 0; j1 > 0 && i < M; ++i) {
    T sum = y[i];
    for (std::size_t j = j1; j-- > 0;) sum = A[j * lda + i] * x[j] + sum;
    y[i] = sum;
  }
}

}  // namespace
