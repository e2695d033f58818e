#pragma once
// gemv's loops for dtrsv and dtrmv (drivers/triangular_vector.cpp): along
// rows or down columns, the columns taken in either order (descending for
// the chains that run in descending k: backward substitution, trmv's lower
// forms), the terms added or subtracted (trsv), on A and x as they are
// stored.
#include "vectors.h"

namespace {

// A chain's next term: s + p, or s - p where `Subtracted` (the generic
// loop's operations, the chain's value first).
template <bool Subtracted, class V>
inline V with(V s, V p) {
  if constexpr (Subtracted) {
    return s - p;
  } else {
    return s + p;
  }
}

// y[i] = the chain over j of A(i, j) * x[j], ascending (0 .. N - 1) or,
// `Descending`, descending (N - 1 down to 0), each term added or, where
// `Subtracted`, subtracted; A's rows contiguous, `lda` apart, x contiguous;
// started at +0.0 or, where `from_y`, at y[i]. matrix_vector_rows's loop
// (gemv.h), for the triangular routines' rows of a few hundred:
// descending, its blocks of lanes columns are taken from the last whole
// block down and each block's columns entered last to first (a block's
// products are products wherever they are read, only the chain's
// operations' order counts), the lowest N % lanes columns last, as
// scalars. Where PrefetchAhead is not 0, each row is prefetched that many
// doubles ahead in the loop's direction (on the AVX path rows of a few
// hundred ran faster without: 282 us for dtrsv UTN of 1700, 300 with 64
// ahead).
template <class Vec, std::size_t Groups, std::size_t PrefetchAhead, bool Descending, bool Subtracted>
__attribute__((flatten)) void triangular_rows(const element_of<Vec>* A, std::size_t lda, const element_of<Vec>* x, element_of<Vec>* y,
                     std::size_t M, std::size_t N, bool from_y) {
  using T = element_of<Vec>;
  constexpr std::size_t Lanes = lanes<Vec>;
  constexpr std::size_t Half = Lanes / 2;
  constexpr std::size_t Rows = Groups * Lanes;
  const std::size_t tail = N % Lanes;         // descending, columns 0 .. tail - 1 after the whole blocks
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
        unrolled<Lanes>(
            [&](std::size_t c) { sum[g] = with<Subtracted>(sum[g], products[Descending ? Lanes - 1 - c : c]); });
      });
    }
    for (std::size_t g = 0; g < Groups; ++g) {
      T sums[Lanes];
      store(sums, sum[g]);
      for (std::size_t r = 0; r < Lanes; ++r) {
        const T* row = rows + (g * Lanes + r) * lda;
        T s = sums[r];
        if constexpr (Descending) {
          for (std::size_t column = tail; column-- > 0;) s = with<Subtracted>(s, row[column] * x[column]);
        } else {
          for (std::size_t column = whole_blocks; column < N; ++column) s = with<Subtracted>(s, row[column] * x[column]);
        }
        y[i + g * Lanes + r] = s;
      }
    }
  }
  for (; i < M; ++i) {
    const T* row = A + i * lda;
    T sum = from_y ? y[i] : T{};
    if constexpr (Descending) {
      for (std::size_t j = N; j-- > 0;) sum = with<Subtracted>(sum, row[j] * x[j]);
    } else {
      for (std::size_t j = 0; j < N; ++j) sum = with<Subtracted>(sum, row[j] * x[j]);
    }
    y[i] = sum;
  }
}

// The same with A's columns contiguous, A(i, j) at A[j * lda + i]:
// matrix_vector_columns's loop (gemv.h), blocks of Columns columns read down
// together, Vectors * lanes rows a step, the sums stored in y between
// blocks; descending, the blocks from the last column down, each block's
// columns last to first, the lowest N % Columns columns last, every row.
template <class Vec, std::size_t Columns, std::size_t Vectors, bool Descending, bool Subtracted>
__attribute__((flatten)) void triangular_columns(const element_of<Vec>* A, std::size_t lda, const element_of<Vec>* x, element_of<Vec>* y,
                        std::size_t M, std::size_t N, bool from_y) {
  using T = element_of<Vec>;
  constexpr std::size_t Lanes = lanes<Vec>, Rows = Vectors * Lanes;
  const std::size_t whole_rows = M - M % Rows, whole_columns = N - N % Columns;
  if (!from_y) {
    for (std::size_t i = 0; i < M; ++i) y[i] = T{};
  }
  for (std::size_t b = 0; b < whole_columns; b += Columns) {
    // The block's columns in the chain's order: column j0 + step * c for c = 0 .. Columns - 1.
    const std::size_t j0 = Descending ? N - 1 - b : b;
    const std::ptrdiff_t step = Descending ? -1 : 1;
    const T* first = A + j0 * lda;
    const std::ptrdiff_t apart = step * static_cast<std::ptrdiff_t>(lda);
    Vec xs[Columns];
    unrolled<Columns>([&](std::size_t c) { xs[c] = splat<Vec>(x[j0 + step * static_cast<std::ptrdiff_t>(c)]); });
    for (std::size_t i = 0; i < whole_rows; i += Rows) {
      Vec sum[Vectors];
      unrolled<Vectors>([&](std::size_t v) { sum[v] = load<Vec>(y + i + v * Lanes); });
      unrolled<Columns>([&](std::size_t c) {
        const T* column = first + static_cast<std::ptrdiff_t>(c) * apart + i;
        unrolled<Vectors>([&](std::size_t v) { sum[v] = with<Subtracted>(sum[v], load<Vec>(column + v * Lanes) * xs[c]); });
      });
      unrolled<Vectors>([&](std::size_t v) { store(y + i + v * Lanes, sum[v]); });
    }
    for (std::size_t i = whole_rows; i < M; ++i) {
      T sum = y[i];
      for (std::size_t c = 0; c < Columns; ++c) {
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(c) * apart;
        sum = with<Subtracted>(sum, (first + offset)[i] * x[j0 + step * static_cast<std::ptrdiff_t>(c)]);
      }
      y[i] = sum;
    }
  }
  // The columns past the whole blocks (descending: below them), every row.
  for (std::size_t i = 0; whole_columns < N && i < M; ++i) {
    T sum = y[i];
    if constexpr (Descending) {
      for (std::size_t j = N - whole_columns; j-- > 0;) sum = with<Subtracted>(sum, A[j * lda + i] * x[j]);
    } else {
      for (std::size_t j = whole_columns; j < N; ++j) sum = with<Subtracted>(sum, A[j * lda + i] * x[j]);
    }
    y[i] = sum;
  }
}

}  // namespace
