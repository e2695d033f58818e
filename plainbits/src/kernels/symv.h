#pragma once
// symv's loop: a block of a symmetric matrix's stored triangle off the
// diagonal, read once for both of the products it takes part in.
#include "vectors.h"

namespace {

// A block of R rows and W columns, B(r, c) at B[r + c * ldb] (columns
// contiguous), in both products at once: sc[c] carried on by B(r, c) *
// xr[r], r ascending (down the columns), and sr[r] by B(r, c) * xc[c], c
// ascending (along the rows). Groups * lanes columns at a time, each read
// down from the first row to the last: at each step of lanes rows, each
// column's vector of them, loaded once, is multiplied by its x(c) for the
// rows' sums (lane r row r's, the block's columns in order), and by the
// rows' x for the columns' sums, whose lanes columns of a group are then
// transposed so that each vector holds one row's products, which enter the
// group's sums (lane c column c's) row after row. A product is a product
// whichever register holds it, so both are the plain order. The rows past
// the last whole step, and the columns past the last whole block, continue
// as scalars.
// placement of symmetric_panel: aligned
template <class Vec, std::size_t Groups>
void symmetric_panel(const element_of<Vec>* B, std::size_t ldb, std::size_t R, std::size_t W,
                     const element_of<Vec>* xr, const element_of<Vec>* xc, element_of<Vec>* sc,
                     element_of<Vec>* sr) {
  using T = element_of<Vec>;
  constexpr std::size_t Lanes = lanes<Vec>, Columns = Groups * Lanes;
  const std::size_t whole_rows = R - R % Lanes;
  std::size_t c0 = 0;
  for (; c0 + Columns <= W; c0 += Columns) {
    const T* block = B + c0 * ldb;
    const T* x_columns = xc + c0;
    Vec down[Groups];
    unrolled<Groups>([&](std::size_t g) { down[g] = load<Vec>(sc + c0 + g * Lanes); });
    for (std::size_t r = 0; r < whole_rows; r += Lanes) {
      const Vec x_rows = load<Vec>(xr + r);
      Vec along = load<Vec>(sr + r);
      unrolled<Groups>([&](std::size_t g) {
        Vec products[Lanes];
        unrolled<Lanes>([&](std::size_t k) {
          const std::size_t c = g * Lanes + k;
          const Vec a = load<Vec>(block + c * ldb + r);
          along = a * splat<Vec>(x_columns[c]) + along;
          products[k] = a * x_rows;
        });
        transpose(products);
        unrolled<Lanes>([&](std::size_t k) { down[g] = products[k] + down[g]; });
      });
      store(sr + r, along);
    }
    unrolled<Groups>([&](std::size_t g) { store(sc + c0 + g * Lanes, down[g]); });
    for (std::size_t r = whole_rows; r < R; ++r) {
      T sum = sr[r];
      for (std::size_t c = 0; c < Columns; ++c) {
        const T a = block[c * ldb + r];
        sum = a * x_columns[c] + sum;
        sc[c0 + c] = a * xr[r] + sc[c0 + c];
      }
      sr[r] = sum;
    }
  }
  // The columns past the last whole block, one by one.
  for (; c0 < W; ++c0) {
    const T* column = B + c0 * ldb;
    const T x_column = xc[c0];
    T sum = sc[c0];
    for (std::size_t r = 0; r < R; ++r) {
      sum = column[r] * xr[r] + sum;
      sr[r] = column[r] * x_column + sr[r];
    }
    sc[c0] = sum;
  }
}

}  // namespace
