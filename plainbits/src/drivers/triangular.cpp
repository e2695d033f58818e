// Blocks of rows of X in the order the chains need them: a solve takes the
// blocks in the order of substitution, a product the blocks whose rows it
// reads last first (top down for an upper T, bottom up for a lower one).
// Each block's chains take the terms of the rows outside the block first
// or last as their order says, in one product carried on from X (its terms
// in their order: a run of k backwards is read with negative strides), and
// the terms within the block in a plain loop across X's columns, in a
// row-major copy of the block's rows.
#include "drivers/triangular.h"

#include "blocking.h"
#include "dispatch.h"
#include "drivers/product.h"
#include "drivers/without_scratch.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "scratch.h"
#include "tuning.h"

namespace plainbits {
namespace {

constexpr std::size_t block_rows = tuning::triangular_block_rows;

// x(i, :) for i in [i0, i1), carried on by the terms of t(i, k) x(k, :),
// k = k0, k0 + step, ... (`count` of them), subtracted or added.
void carry_on(const Strided& T, std::size_t i0, std::size_t i1, std::size_t k0, std::ptrdiff_t step, std::size_t count,
              std::size_t n, const Mutable& X, Terms terms) {
  if (count == 0 || i0 == i1 || n == 0) return;
  const Strided t_rows{T.address(i0, k0), T.row_stride, step * T.column_stride};  // (i, kk)
  const Strided x_rows{&X.at(k0, 0), step * X.row_stride, X.column_stride};      // (kk, j)
  const Path& path = active_path();
  const ChainOf<double> chain{true, terms, terms == Terms::subtracted ? -1.0 : 1.0};
  const double alpha = chain.alpha;
  if (X.column_stride == 1) {
    double* C = &X.at(i0, 0);
    if (product(path.f64, machine_blocking(path), t_rows, x_rows, C, static_cast<std::size_t>(X.row_stride), i1 - i0, n,
                count, chain) != PLAINBITS_OK) {
      product_without_scratch(t_rows, x_rows, {C, X.row_stride, 1}, i1 - i0, n, count, alpha, 1.0);
    }
    return;
  }
  // X's columns contiguous: the same chains as the product of the
  // transposes, x(i, j) at C'(j, i).
  const Strided x_columns{x_rows.data, x_rows.column_stride, x_rows.row_stride};  // (j, kk)
  const Strided t_columns{t_rows.data, t_rows.column_stride, t_rows.row_stride};  // (kk, i)
  double* C = &X.at(i0, 0);
  if (product(path.f64, machine_blocking(path), x_columns, t_columns, C, static_cast<std::size_t>(X.column_stride), n,
              i1 - i0, count, chain) != PLAINBITS_OK) {
    product_without_scratch(x_columns, t_columns, {C, X.column_stride, 1}, n, i1 - i0, count, alpha, 1.0);
  }
}

// The block's own terms, rows in `order` (i0 .. i1 - 1 ascending, or
// descending), on `rows` (the block's rows, row i0 + r at rows.at(r, :)):
// a solve subtracts the terms of the rows before each one in the order and
// divides; a product starts each row from its diagonal term and adds the
// rows after it in the order.
void within_block(const Strided& T, bool solve, bool unit, std::size_t i0, std::size_t i1, bool ascending,
                  std::size_t n, const Mutable& rows) {
  const std::size_t count = i1 - i0;
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t r = ascending ? step : count - 1 - step, i = i0 + r;
    double* x = &rows.at(r, 0);
    const auto jx = static_cast<std::size_t>(rows.column_stride);  // positive
    if (solve) {
      for (std::size_t before = 0; before < step; ++before) {
        const std::size_t q = ascending ? before : count - 1 - before;
        const double t = T.at(i, i0 + q);
        const double* y = &rows.at(q, 0);
        for (std::size_t j = 0; j < n; ++j) x[j * jx] = x[j * jx] - t * y[j * jx];
      }
      if (!unit) {
        const double d = T.at(i, i);
        for (std::size_t j = 0; j < n; ++j) x[j * jx] = x[j * jx] / d;
      }
      continue;
    }
    // A product's row: its diagonal term, then the rows after it, which
    // are not yet overwritten.
    if (!unit) {
      const double d = T.at(i, i);
      for (std::size_t j = 0; j < n; ++j) x[j * jx] = d * x[j * jx];
    }
    for (std::size_t after = step + 1; after < count; ++after) {
      const std::size_t q = ascending ? after : count - 1 - after;
      const double t = T.at(i, i0 + q);
      const double* y = &rows.at(q, 0);
      for (std::size_t j = 0; j < n; ++j) x[j * jx] = x[j * jx] + t * y[j * jx];
    }
  }
}

// The block's own terms in a row-major copy of its rows (X's columns
// contiguous then), or in place where the copy cannot be had.
void block_terms(const Strided& T, bool solve, bool unit, std::size_t i0, std::size_t i1, bool ascending, std::size_t n,
                 const Mutable& X) {
  const std::size_t count = i1 - i0;
  if (X.column_stride == 1) return within_block(T, solve, unit, i0, i1, ascending, n, {&X.at(i0, 0), X.row_stride, 1});
  Scratch copy(checked_count(count, n));
  if (copy.get() == nullptr) return within_block(T, solve, unit, i0, i1, ascending, n, {&X.at(i0, 0), X.row_stride, X.column_stride});
  const Mutable rows{copy.get(), static_cast<std::ptrdiff_t>(n), 1};
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t r = 0; r < count; ++r) rows.at(r, j) = X.at(i0 + r, j);
  }
  within_block(T, solve, unit, i0, i1, ascending, n, rows);
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t r = 0; r < count; ++r) X.at(i0 + r, j) = rows.at(r, j);
  }
}

}  // namespace

void solve_triangular(const Strided& T, bool lower, bool unit, std::size_t m, std::size_t n, const Mutable& X) {
  const std::size_t blocks = (m + block_rows - 1) / block_rows;
  for (std::size_t b = 0; b < blocks; ++b) {
    if (lower) {  // forward: the rows above first, ascending
      const std::size_t i0 = b * block_rows, i1 = i0 + block_rows < m ? i0 + block_rows : m;
      carry_on(T, i0, i1, 0, 1, i0, n, X, Terms::subtracted);
      block_terms(T, true, unit, i0, i1, true, n, X);
    } else {  // backward: the rows below first, descending
      const std::size_t i1 = m - b * block_rows, i0 = i1 > block_rows ? i1 - block_rows : 0;
      carry_on(T, i0, i1, m - 1, -1, m - i1, n, X, Terms::subtracted);
      block_terms(T, true, unit, i0, i1, false, n, X);
    }
  }
}

void multiply_triangular(const Strided& T, bool lower, bool unit, std::size_t m, std::size_t n, const Mutable& X) {
  const std::size_t blocks = (m + block_rows - 1) / block_rows;
  for (std::size_t b = 0; b < blocks; ++b) {
    if (!lower) {  // top down: the block, then the rows below, ascending
      const std::size_t i0 = b * block_rows, i1 = i0 + block_rows < m ? i0 + block_rows : m;
      block_terms(T, false, unit, i0, i1, true, n, X);
      carry_on(T, i0, i1, i1, 1, m - i1, n, X, Terms::added);
    } else {  // bottom up: the block, then the rows above, descending
      const std::size_t i1 = m - b * block_rows, i0 = i1 > block_rows ? i1 - block_rows : 0;
      block_terms(T, false, unit, i0, i1, false, n, X);
      if (i0 > 0) carry_on(T, i0, i1, i0 - 1, -1, i0, n, X, Terms::added);
    }
  }
}

}  // namespace plainbits
