// X's rows halved again and again, in the order the chains need them: a
// solve takes the halves in the order of substitution, a product first the
// half whose rows it reads last (top down for an upper T, bottom up for a
// lower one). The terms of one half's rows in the other's are one product
// carried on from X (in their order: a run of k backwards is read with
// negative strides); the terms within a few rows a plain loop across X's
// columns, in a row-major copy of the rows.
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

constexpr std::size_t least_rows = tuning::triangular_least_rows;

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

// The chains of rows [i0, i1) within the rows: halves, the terms of one
// half's rows in the other's a product carried on between them, in the
// order the chains need (a solve's second half takes the solved first
// half's terms; a product's first half takes the second half's before
// that is overwritten), down to a few rows done by block_terms.
// `ascending`: forward solves and upper products, the rows top down.
void within(const Strided& T, bool solve, bool unit, bool ascending, std::size_t i0, std::size_t i1, std::size_t n,
            const Mutable& X) {
  if (i1 - i0 <= least_rows) return block_terms(T, solve, unit, i0, i1, ascending, n, X);
  const std::size_t middle = i0 + (i1 - i0) / 2;
  const Terms terms = solve ? Terms::subtracted : Terms::added;
  if (ascending) {
    within(T, solve, unit, true, i0, middle, n, X);
    if (solve) {
      carry_on(T, middle, i1, i0, 1, middle - i0, n, X, terms);
    } else {
      carry_on(T, i0, middle, middle, 1, i1 - middle, n, X, terms);
    }
    within(T, solve, unit, true, middle, i1, n, X);
  } else {
    within(T, solve, unit, false, middle, i1, n, X);
    if (solve) {
      carry_on(T, i0, middle, i1 - 1, -1, i1 - middle, n, X, terms);
    } else {
      carry_on(T, middle, i1, middle - 1, -1, middle - i0, n, X, terms);
    }
    within(T, solve, unit, false, i0, middle, n, X);
  }
}

}  // namespace

void solve_triangular(const Strided& T, bool lower, bool unit, std::size_t m, std::size_t n, const Mutable& X) {
  within(T, true, unit, lower, 0, m, n, X);
}

void multiply_triangular(const Strided& T, bool lower, bool unit, std::size_t m, std::size_t n, const Mutable& X) {
  within(T, false, unit, !lower, 0, m, n, X);
}

}  // namespace plainbits
