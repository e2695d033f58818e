#pragma once
// symv's loop: a block of a symmetric matrix's stored triangle off the
// diagonal, read once for both of the products it takes part in.
#include "vectors.h"

namespace {

// One step of symmetric_panel: rows r .. r + Vectors * lanes - 1 of a
// block of Groups * lanes columns, each column's vector of each lanes rows
// loaded once, then multiplied by its x(c) for the rows' sums (`along`,
// lane r row r's, the block's columns in order) and by the rows' x for the
// columns' sums (`down`, lane c column c's), whose lanes columns of a group
// are then transposed so that each vector holds one row's products, which
// enter the group's sums row after row.
template <class Vec, std::size_t Groups, std::size_t Vectors>
inline void symmetric_step(const element_of<Vec>* block, std::size_t ldb, std::size_t r,
                           const element_of<Vec>* xr, const element_of<Vec>* x_columns, element_of<Vec>* sr,
                           Vec* down) {
  constexpr std::size_t Lanes = lanes<Vec>;
  Vec x_rows[Vectors], along[Vectors];
  unrolled<Vectors>([&](std::size_t v) {
    x_rows[v] = load<Vec>(xr + r + v * Lanes);
    along[v] = load<Vec>(sr + r + v * Lanes);
  });
  unrolled<Groups>([&](std::size_t g) {
    unrolled<Vectors>([&](std::size_t v) {
      Vec products[Lanes];
      unrolled<Lanes>([&](std::size_t k) {
        const std::size_t c = g * Lanes + k;
        const Vec a = load<Vec>(block + c * ldb + r + v * Lanes);
        along[v] = a * splat<Vec>(x_columns[c]) + along[v];
        products[k] = a * x_rows[v];
      });
      transpose(products);
      unrolled<Lanes>([&](std::size_t k) { down[g] = products[k] + down[g]; });
    });
  });
  unrolled<Vectors>([&](std::size_t v) { store(sr + r + v * Lanes, along[v]); });
}

// A block of R rows and W columns, B(r, c) at B[r + c * ldb] (columns
// contiguous), in both products at once: sc[c] carried on by B(r, c) *
// xr[r], r ascending (down the columns), and sr[r] by B(r, c) * xc[c], c
// ascending (along the rows). Groups * lanes columns at a time, each read
// down from the first row to the last, Vectors * lanes rows a step (so that
// Vectors chains along the rows and Groups down the columns advance
// together), then lanes rows a step; the rows past the last whole step, and
// the columns past the last whole block, continue as scalars. A product is a
// product whichever register holds it, so both are the plain order.
// placement of symmetric_panel: aligned
template <class Vec, std::size_t Groups, std::size_t Vectors>
__attribute__((flatten)) void symmetric_panel(const element_of<Vec>* B, std::size_t ldb, std::size_t R, std::size_t W,
                     const element_of<Vec>* xr, const element_of<Vec>* xc, element_of<Vec>* sc,
                     element_of<Vec>* sr) {
  using T = element_of<Vec>;
  constexpr std::size_t Lanes = lanes<Vec>, Columns = Groups * Lanes, Step = Vectors * Lanes;
  std::size_t c0 = 0;
  for (; c0 + Columns <= W; c0 += Columns) {
    const T* block = B + c0 * ldb;
    const T* x_columns = xc + c0;
    Vec down[Groups];
    unrolled<Groups>([&](std::size_t g) { down[g] = load<Vec>(sc + c0 + g * Lanes); });
    std::size_t r = 0;
    for (; r + Step <= R; r += Step) symmetric_step<Vec, Groups, Vectors>(block, ldb, r, xr, x_columns, sr, down);
    for (; r + Lanes <= R; r += Lanes) symmetric_step<Vec, Groups, 1>(block, ldb, r, xr, x_columns, sr, down);
    unrolled<Groups>([&](std::size_t g) { store(sc + c0 + g * Lanes, down[g]); });
    for (; r < R; ++r) {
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
