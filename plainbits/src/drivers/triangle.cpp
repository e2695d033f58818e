// The triangle halved again and again: a triangle is its two halves'
// triangles and the rectangle between them, one product straight into C,
// down to triangles of a few rows, each the product of its rows and the
// columns it reaches, through scratch (only those small triangles' other
// halves are computed beyond the triangle). Every element's chain is one
// product's, all K terms.
#include "drivers/triangle.h"

#include "blocking.h"
#include "dispatch.h"
#include "drivers/product.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "scratch.h"
#include "tuning.h"

namespace plainbits {
namespace {

constexpr std::size_t least = tuning::syrk_least_triangle_rows;

// Rows [i0, i1) by columns [j0, j1) of C (rows contiguous), every element in
// the triangle, carried on by P's rows times Q's.
void rectangle(const Strided& P, const Strided& Q, std::size_t i0, std::size_t i1, std::size_t j0, std::size_t j1,
               std::size_t K, double alpha, bool from_c, const Output& C) {
  if (i0 == i1 || j0 == j1) return;
  const Strided p{P.address(i0, 0), P.row_stride, P.column_stride};
  const Strided q{Q.address(j0, 0), Q.column_stride, Q.row_stride};  // (l, j)
  const Path& path = active_path();
  if (product(path.f64, machine_blocking(path), p, q, &C.at(i0, j0), static_cast<std::size_t>(C.row_stride), i1 - i0,
              j1 - j0, K, {from_c, terms_for(alpha), alpha}) != PLAINBITS_OK) {
    product_without_scratch(p, q, {&C.at(i0, j0), C.row_stride, 1}, i1 - i0, j1 - j0, K, alpha, from_c ? 1.0 : 0.0);
  }
}

// Rows [i0, i1) by columns [j0, j1), of which only the triangle's elements
// are written: computed in `scratch` (its start values copied in), or row
// by row in C where there is none.
void straddling(const Strided& P, const Strided& Q, bool lower, std::size_t i0, std::size_t i1, std::size_t j0,
                std::size_t j1, std::size_t K, double alpha, bool from_c, const Output& C, double* scratch) {
  const auto in_triangle = [&](std::size_t i, std::size_t j) { return lower ? j <= i : j >= i; };
  const std::size_t rows = i1 - i0, columns = j1 - j0;
  const Strided p{P.address(i0, 0), P.row_stride, P.column_stride};
  const Strided q{Q.address(j0, 0), Q.column_stride, Q.row_stride};
  const Path& path = active_path();
  if (scratch != nullptr) {
    for (std::size_t r = 0; from_c && r < rows; ++r) {
      for (std::size_t c = 0; c < columns; ++c) scratch[r * columns + c] = in_triangle(i0 + r, j0 + c) ? C.at(i0 + r, j0 + c) : 0.0;
    }
    if (product(path.f64, machine_blocking(path), p, q, scratch, columns, rows, columns, K,
                {from_c, terms_for(alpha), alpha}) == PLAINBITS_OK) {
      for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
          if (in_triangle(i0 + r, j0 + c)) C.at(i0 + r, j0 + c) = scratch[r * columns + c];
        }
      }
      return;
    }
  }
  for (std::size_t i = i0; i < i1; ++i) {
    const std::size_t first = lower ? j0 : i, last = lower ? i + 1 : j1;
    rectangle(P, Q, i, i + 1, first, last, K, alpha, from_c, C);
  }
}

// The triangle's rows and columns [i0, i1).
void triangle(const Strided& P, const Strided& Q, bool lower, std::size_t i0, std::size_t i1, std::size_t K,
              double alpha, bool from_c, const Output& C, double* scratch) {
  if (i1 - i0 <= 2 * least) return straddling(P, Q, lower, i0, i1, i0, i1, K, alpha, from_c, C, scratch);
  const std::size_t middle = i0 + (i1 - i0) / 2;
  triangle(P, Q, lower, i0, middle, K, alpha, from_c, C, scratch);
  if (lower) {
    rectangle(P, Q, middle, i1, i0, middle, K, alpha, from_c, C);
  } else {
    rectangle(P, Q, i0, middle, middle, i1, K, alpha, from_c, C);
  }
  triangle(P, Q, lower, middle, i1, K, alpha, from_c, C, scratch);
}

}  // namespace

void triangle_product(const Strided& P, const Strided& Q, bool lower, std::size_t n, std::size_t K, double alpha,
                      bool from_c, const Output& C) {
  // A C whose columns are contiguous is the row-major transpose: its other
  // triangle, of Q P^T (the same products, each a * b as b * a).
  if (C.column_stride != 1) return triangle_product(Q, P, !lower, n, K, alpha, from_c, {C.data, C.column_stride, 1});
  Scratch scratch(checked_count(2 * least, 2 * least));
  triangle(P, Q, lower, 0, n, K, alpha, from_c, C, scratch.get());
}

}  // namespace plainbits
