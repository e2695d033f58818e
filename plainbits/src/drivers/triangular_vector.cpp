#include "drivers/triangular_vector.h"

#include "dispatch.h"
#include "fp_rules.h"
#include "routines/level2_triangular.h"
#include "scratch.h"
#include "threads.h"
#include "tuning.h"

namespace plainbits {

namespace {

using triangular::Index;
using Kernel = void (*)(const double*, std::size_t, const double*, double*, std::size_t, std::size_t, bool);

// The block of rows i0 .. i0 + rows - 1's own triangle of S, in the chains'
// order, on x[0 .. rows - 1] as it holds them: the generic loop on it.
template <bool Solve>
void diagonal_block(const double* S, std::size_t lda, std::size_t i0, std::size_t rows, bool upper, bool transposed,
                    bool unit, double* x) {
  const triangular::Full<double> block{S + i0 * lda + i0, static_cast<Index>(lda), static_cast<Index>(rows), upper};
  triangular::run<Solve>(block, triangular::Form{transposed, false, unit}, x, 1);
}

// trmv's transposed form on rows s0 .. s1 - 1's own triangle, in place:
// x(i) = op(S)(i,i) x(i) (x(i) where Unit), then + S(k,i) x(k) for k moving
// outward within the rows, each x(k) as it was: Together chains side by
// side, their terms within the group, then those they share, the groups
// from the far end of the chains' inputs (upward: from the first row, k
// ascending; else from the last, k descending). The generic loop's
// chains, the diagonal's presence a constant.
template <bool Unit, bool Upward, int Together>
void product_group(const double* S, std::size_t lda, std::size_t first, std::size_t s0, std::size_t s1, double* x) {
  double sums[Together];
  for (int b = 0; b < Together; ++b) {
    const std::size_t c = Upward ? first + b : first - b;
    const double* column = S + c * lda;
    sums[b] = Unit ? x[c] : column[c] * x[c];
    if (Upward) {
      for (std::size_t k = c + 1; k < first + Together; ++k) sums[b] = sums[b] + column[k] * x[k];
    } else {
      for (std::size_t k = c; k-- > first + 1 - Together;) sums[b] = sums[b] + column[k] * x[k];
    }
  }
  if (Upward) {
    for (std::size_t k = first + Together; k < s1; ++k) {
      for (int b = 0; b < Together; ++b) sums[b] = sums[b] + S[(first + b) * lda + k] * x[k];
    }
  } else {
    for (std::size_t k = first + 1 - Together; k-- > s0;) {
      for (int b = 0; b < Together; ++b) sums[b] = sums[b] + S[(first - b) * lda + k] * x[k];
    }
  }
  for (int b = 0; b < Together; ++b) x[Upward ? first + b : first - b] = sums[b];
}

template <bool Unit, bool Upward>
void product_triangle(const double* S, std::size_t lda, std::size_t s0, std::size_t s1, double* x) {
  constexpr int together = 4;
  std::size_t done = 0;
  const std::size_t count = s1 - s0;
  for (; done + together <= count; done += together) {
    product_group<Unit, Upward, together>(S, lda, Upward ? s0 + done : s1 - 1 - done, s0, s1, x);
  }
  for (; done < count; ++done) product_group<Unit, Upward, 1>(S, lda, Upward ? s0 + done : s1 - 1 - done, s0, s1, x);
}

// A transposed form's diagonal block, rows i0 .. i0 + rows - 1, in
// sub-blocks of rows: each sub-block's terms from the block's x beyond it
// one product along op(S)'s rows by `kernel` (before its own triangle for a
// solve, after it for a product: the chain's order), its own triangle the
// generic loop. The sub-blocks from the block's first row where the chains
// run in ascending k (a solve's op(S) = S^T lower, a product's upper), else
// from its last.
template <bool Solve>
void transposed_block(Kernel kernel, const double* S, std::size_t lda, std::size_t i0, std::size_t rows, bool upper,
                      bool unit, double* x) {
  constexpr std::size_t sub = tuning::triangular_vector_sub_rows;
  const bool ascending = Solve == upper;
  const std::size_t end = i0 + rows;
  for (std::size_t b = 0; b * sub < rows; ++b) {
    const std::size_t count = rows - b * sub < sub ? rows - b * sub : sub;
    const std::size_t s0 = ascending ? i0 + b * sub : end - b * sub - count, s1 = s0 + count;
    // A solve's terms from the x solved before the sub-block, a product's
    // from those after it: ascending, the block's rows above it for a
    // solve, below it for a product; descending the other way round.
    const auto beyond = [&] {
      if (Solve == ascending) {
        if (s0 > i0) kernel(S + s0 * lda + i0, lda, x + i0, x + s0, count, s0 - i0, true);
      } else if (s1 < end) {
        kernel(S + s0 * lda + s1, lda, x + s1, x + s0, count, end - s1, true);
      }
    };
    if constexpr (Solve) {
      beyond();
      diagonal_block<true>(S, lda, s0, count, upper, true, unit, x + s0);
    } else {
      // op(S) = S^T upper where S is lower: the chains run upward.
      if (unit) {
        upper ? product_triangle<true, false>(S, lda, s0, s1, x) : product_triangle<true, true>(S, lda, s0, s1, x);
      } else {
        upper ? product_triangle<false, false>(S, lda, s0, s1, x) : product_triangle<false, true>(S, lda, s0, s1, x);
      }
      beyond();
    }
  }
}

// y[i] carried on with the terms of A's columns (contiguous, lda apart) times
// x, i < M, as `kernel` takes them: strips of rows over the threads.
void down_columns(Kernel kernel, const double* A, std::size_t lda, const double* x, double* y, std::size_t M,
                  std::size_t N) {
  constexpr std::size_t strip = tuning::gemv_strip_rows;
  const std::size_t strips = (M + strip - 1) / strip, threads = thread_count();
  const std::size_t parts = strips < threads ? strips : threads;
  auto part = [&](std::size_t p, std::size_t) {
    const std::size_t first = part_start(p, parts, M, strip), last = part_start(p + 1, parts, M, strip);
    if (first < last) kernel(A + first, lda, x, y + first, last - first, N, true);
  };
  run_parts(threads, parts, static_cast<double>(M) * static_cast<double>(N) / tuning::gemv_pairs_per_ns, part);
}

// x := op(S)^-1 x, x contiguous, a block of rows at a time in the order of
// substitution. Without a transpose the block's x, once solved, subtract
// their terms from every x after it down S's columns (a column sweep);
// with one, each block's x first subtract those of all the x solved before
// it along op(S)'s rows. Either way each x(i) takes its terms in the order
// of substitution (ascending k forward, descending backward), the diagonal
// block's its generic loop's.
void solve(const Kernels<double>& kernels, const double* S, std::size_t lda, std::size_t n, bool upper,
           bool transposed, bool unit, double* x) {
  constexpr std::size_t block = tuning::triangular_vector_rows;
  const bool forward = upper == transposed;  // op(S) lower
  const Kernel rows_kernel = kernels.triangular_rows[forward ? 0 : 1][1];
  const Kernel columns_kernel = kernels.triangular_columns[forward ? 0 : 1][1];
  for (std::size_t b = 0; b * block < n; ++b) {
    // The blocks in the order of substitution: from the first row forward,
    // from the last backward.
    const std::size_t rows = n - b * block < block ? n - b * block : block;
    const std::size_t i0 = forward ? b * block : n - b * block - rows, i1 = i0 + rows;
    if (transposed) {  // op(S)(i, k) = S(k, i): row i of op(S) down S's column i
      if (forward && i0 > 0) rows_kernel(S + i0 * lda, lda, x, x + i0, rows, i0, true);
      if (!forward && i1 < n) rows_kernel(S + i0 * lda + i1, lda, x + i1, x + i0, rows, n - i1, true);
    }
    if (transposed) {
      transposed_block<true>(rows_kernel, S, lda, i0, rows, upper, unit, x);
    } else {
      diagonal_block<true>(S, lda, i0, rows, upper, false, unit, x + i0);
    }
    if (!transposed) {  // the block's columns below it (forward) or above it (backward)
      if (forward && i1 < n) down_columns(columns_kernel, S + i0 * lda + i1, lda, x + i0, x + i1, n - i1, rows);
      if (!forward && i0 > 0) down_columns(columns_kernel, S + i0 * lda, lda, x + i0, x, i0, rows);
    }
  }
}

// x := op(S) x, x contiguous, in place. Without a transpose a column sweep:
// each block of columns, every x(i) beyond the diagonal block having taken
// its earlier terms, adds its terms to them down S's columns from its x as
// they were, then takes its own diagonal block's chains (upper op(S): the
// blocks left to right, the terms added to the x above; lower: right to
// left, to the x below, columns descending). With a transpose each block's
// x start with their diagonal block's chains, then carry them on along
// op(S)'s rows with the x beyond the block, which are as they were (upper:
// blocks from the first row, ascending k; lower: from the last row,
// descending k).
void multiply(const Kernels<double>& kernels, const double* S, std::size_t lda, std::size_t n, bool upper,
              bool transposed, bool unit, double* x) {
  constexpr std::size_t block = tuning::triangular_vector_rows;
  const bool op_upper = upper != transposed;
  const Kernel rows_kernel = kernels.triangular_rows[op_upper ? 0 : 1][0];
  const Kernel columns_kernel = kernels.triangular_columns[op_upper ? 0 : 1][0];
  for (std::size_t b = 0; b * block < n; ++b) {
    const std::size_t rows = n - b * block < block ? n - b * block : block;
    // Upper op(S): from the first row; lower: from the last.
    const std::size_t i0 = op_upper ? b * block : n - b * block - rows, i1 = i0 + rows;
    if (!transposed) {
      if (op_upper && i0 > 0) down_columns(columns_kernel, S + i0 * lda, lda, x + i0, x, i0, rows);
      if (!op_upper && i1 < n) down_columns(columns_kernel, S + i0 * lda + i1, lda, x + i0, x + i1, n - i1, rows);
    }
    if (transposed) {
      transposed_block<false>(rows_kernel, S, lda, i0, rows, upper, unit, x);
    } else {
      diagonal_block<false>(S, lda, i0, rows, upper, false, unit, x + i0);
    }
    if (transposed) {
      if (op_upper && i1 < n) rows_kernel(S + i0 * lda + i1, lda, x + i1, x + i0, rows, n - i1, true);
      if (!op_upper && i0 > 0) rows_kernel(S + i0 * lda, lda, x, x + i0, rows, i0, true);
    }
  }
}

}  // namespace

bool triangular_vector(bool solve_it, const double* S, std::size_t lda, std::size_t n, bool upper, bool transposed,
                       bool unit, double* x, std::int64_t incx) {
  const Kernels<double>& kernels = active_path().f64;
  if (kernels.triangular_rows[0][0] == nullptr) return false;
  const auto run = [&](double* xs) {
    solve_it ? solve(kernels, S, lda, n, upper, transposed, unit, xs)
             : multiply(kernels, S, lda, n, upper, transposed, unit, xs);
  };
  if (incx == 1) {
    run(x);
    return true;
  }
  // A strided x through a contiguous copy: element i at first[i * inc].
  Scratch copy(n);
  if (copy.get() == nullptr) return false;
  const auto inc = static_cast<std::ptrdiff_t>(incx);
  double* const first = inc < 0 ? x - static_cast<std::ptrdiff_t>(n - 1) * inc : x;
  for (std::size_t i = 0; i < n; ++i) copy.get()[i] = first[static_cast<std::ptrdiff_t>(i) * inc];
  run(copy.get());
  for (std::size_t i = 0; i < n; ++i) first[static_cast<std::ptrdiff_t>(i) * inc] = copy.get()[i];
  return true;
}

}  // namespace plainbits
