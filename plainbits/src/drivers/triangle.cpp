// A band of rows of the triangle at a time: the band's start values in
// scratch, the product of P's rows of the band and Q's rows that the
// triangle reaches there carried on from them, then the triangle's elements
// back into C. Only the band's diagonal block is computed beyond the
// triangle.
#include "drivers/triangle.h"

#include "blocking.h"
#include "dispatch.h"
#include "drivers/product.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "scratch.h"
#include "tuning.h"

namespace plainbits {

void triangle_product(const Strided& P, const Strided& Q, bool lower, std::size_t n, std::size_t K, double alpha,
                      bool from_c, const Output& C) {
  constexpr std::size_t band = tuning::syrk_band_rows;
  const Strided q_transposed{Q.data, Q.column_stride, Q.row_stride};  // (l, j)
  const auto in_triangle = [&](std::size_t i, std::size_t j) { return lower ? j <= i : j >= i; };
  Scratch sums(checked_count(n < band ? n : band, n));
  const Path& path = active_path();
  const ChainOf<double> chain{from_c, terms_for(alpha), alpha};
  for (std::size_t i0 = 0; i0 < n; i0 += band) {
    const std::size_t rows = n - i0 < band ? n - i0 : band;
    const std::size_t j0 = lower ? 0 : i0, columns = lower ? i0 + rows : n - i0;
    const Strided p_band{P.address(i0, 0), P.row_stride, P.column_stride};
    const Strided q_band{q_transposed.address(0, j0), q_transposed.row_stride, q_transposed.column_stride};
    double* const s = sums.get();
    if (s != nullptr) {
      for (std::size_t r = 0; from_c && r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) s[r * columns + c] = in_triangle(i0 + r, j0 + c) ? C.at(i0 + r, j0 + c) : 0.0;
      }
      if (product(path.f64, machine_blocking(path), p_band, q_band, s, columns, rows, columns, K, chain) == PLAINBITS_OK) {
        for (std::size_t r = 0; r < rows; ++r) {
          for (std::size_t c = 0; c < columns; ++c) {
            if (in_triangle(i0 + r, j0 + c)) C.at(i0 + r, j0 + c) = s[r * columns + c];
          }
        }
        continue;
      }
    }
    // Without scratch: each row's part of the triangle in C itself, the same
    // chains.
    for (std::size_t r = 0; r < rows; ++r) {
      const std::size_t i = i0 + r, first = lower ? 0 : i, count = lower ? i + 1 : n - i;
      product_without_scratch({P.address(i, 0), P.row_stride, P.column_stride},
                              {q_transposed.address(0, first), q_transposed.row_stride, q_transposed.column_stride},
                              {&C.at(i, first), C.row_stride, C.column_stride}, 1, count, K, alpha,
                              from_c ? 1.0 : 0.0);
    }
  }
}

}  // namespace plainbits
