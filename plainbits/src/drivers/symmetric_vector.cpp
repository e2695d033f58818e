#include "drivers/symmetric_vector.h"

#include "fp_rules.h"
#include "scratch.h"
#include "threads.h"
#include "tuning.h"

namespace plainbits {

namespace {

constexpr std::size_t panel = tuning::symv_panel_columns;

std::size_t least(std::size_t a, std::size_t b) { return a < b ? a : b; }

// The outputs p .. p + w - 1 carried on by their diagonal block's terms:
// the block made whole (each element from the stored triangle) in `square`,
// w x w column-major, and read down its columns.
template <class T>
void diagonal_block(const Kernels<T>& kernels, bool lower, const T* A, std::size_t ld, const T* x, T* s,
                    std::size_t p, std::size_t w, T* square) {
  for (std::size_t j = 0; j < w; ++j) {
    const T* column = A + p + (p + j) * ld;
    for (std::size_t i = lower ? j : 0; i < (lower ? w : j + 1); ++i) {
      square[i + j * w] = column[i];
      square[j + i * w] = column[i];
    }
  }
  kernels.matrix_vector_columns(square, w, x + p, s + p, w, w, true);
}

// Lower triangle: the outputs a .. b - 1, a strip. Their terms j < a lie
// along their rows left of the strip (columns contiguous); then, panel by
// panel of the strip, a panel's outputs take their diagonal block, then the
// terms below it, down their own columns, from the panel's rows of the
// strip (which bring the panel's columns' terms to the strip's outputs
// there in the same reading, before those take their own) and then from
// its rows past the strip.
template <class T>
void lower_strip(const Kernels<T>& kernels, const T* A, std::size_t ld, const T* x, T* s, std::size_t n,
                 std::size_t a, std::size_t b, T* square) {
  if (a > 0) kernels.matrix_vector_columns(A + a, ld, x, s + a, b - a, a, true);
  for (std::size_t p = a; p < b; p += panel) {
    const std::size_t q = least(p + panel, b), w = q - p;
    diagonal_block(kernels, true, A, ld, x, s, p, w, square);
    const T* below = A + q + p * ld;  // A(q .., p .. q - 1)
    kernels.symmetric_panel(below, ld, b - q, w, x + q, x + p, s + p, s + q);
    if (b < n) kernels.matrix_vector_rows(below + (b - q), ld, x + b, s + p, w, n - b, true);
  }
}

// Upper triangle, the mirror: panel by panel of the strip, the panel's
// outputs take their terms j < p down their own columns, from the panel's
// rows above the strip and then from its rows of the strip (which bring
// the panel's columns' terms to the strip's outputs there in the same
// reading); then the panel's diagonal block; and last the strip's terms
// right of it, along its rows. The panels end at the strip's end, a short
// one first, so that only the first strip of the matrix, whose first panel
// has nothing above it, has a short one.
template <class T>
void upper_strip(const Kernels<T>& kernels, const T* A, std::size_t ld, const T* x, T* s, std::size_t n,
                 std::size_t a, std::size_t b, T* square) {
  const std::size_t first = (b - a) % panel == 0 ? panel : (b - a) % panel;
  for (std::size_t p = a, q = a + first; p < b; p = q, q += panel) {
    const std::size_t w = q - p;
    const T* above = A + p * ld;  // A(0 .. p - 1, p .. q - 1)
    if (a > 0) kernels.matrix_vector_rows(above, ld, x, s + p, w, a, true);
    kernels.symmetric_panel(above + a, ld, p - a, w, x + a, x + p, s + p, s + a);
    diagonal_block(kernels, false, A, ld, x, s, p, w, square);
  }
  if (b < n) kernels.matrix_vector_columns(A + a + b * ld, ld, x + b, s + a, b - a, n - b, true);
}

}  // namespace

std::size_t symmetric_vector_scratch(std::size_t threads) { return checked_count(threads, panel * panel); }

template <class T>
void symmetric_vector(const Kernels<T>& kernels, bool lower, const T* A, std::size_t ld, const T* x, T* s,
                      std::size_t n, std::size_t threads, T* scratch) {
  // Strips of whole panels, a thread's each, where the work is worth
  // splitting (the strips read the blocks between them twice): a strip of h
  // outputs reads about h * n elements whichever it is. A lower triangle's strips start at
  // 0, an upper one's end at n, so that a short one is where its panel
  // needs no rows kernel.
  const double elements = static_cast<double>(n) * static_cast<double>(n) / 2.0;
  const double work_ns = elements / tuning::gemv_pairs_per_ns;  // from memory, each stored element once
  const std::size_t panels = (n + panel - 1) / panel, used = work_ns >= minimum_parallel_work_ns() ? threads : 1;
  const std::size_t parts = panels < used ? panels : used;
  auto part = [&](std::size_t t, std::size_t worker) {
    T* const square = scratch + worker * panel * panel;
    if (lower) {
      const std::size_t a = part_start(t, parts, n, panel), b = part_start(t + 1, parts, n, panel);
      if (a < b) lower_strip(kernels, A, ld, x, s, n, a, b, square);
    } else {
      const std::size_t a = n - part_start(parts - t, parts, n, panel);
      const std::size_t b = n - part_start(parts - t - 1, parts, n, panel);
      if (a < b) upper_strip(kernels, A, ld, x, s, n, a, b, square);
    }
  };
  run_parts(threads, parts, work_ns, part);
}

template void symmetric_vector<double>(const Kernels<double>&, bool, const double*, std::size_t, const double*,
                                       double*, std::size_t, std::size_t, double*);

}  // namespace plainbits
