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
  const T* block = A + p + p * ld;
  for (std::size_t j = 0; j < w; ++j) {
    // column j: its stored part from the block's column j, the rest from its row j
    const std::size_t from = lower ? j : 0, to = lower ? w : j + 1;
    T* const column = square + j * w;
    for (std::size_t i = 0; i < from; ++i) column[i] = block[j + i * ld];
    for (std::size_t i = from; i < to; ++i) column[i] = block[i + j * ld];
    for (std::size_t i = to; i < w; ++i) column[i] = block[j + i * ld];
  }
  kernels.matrix_vector_columns(square, w, x + p, s + p, w, w, true);
}

// Rows r .. r + count - 1 of columns p .. p + w - 1 asked of memory ahead,
// while the panel before them is read: the next panel's diagonal block
// (lower), whose columns' few lines each come on their own where no stream
// of the processor's prefetcher runs, or the first lines of its columns'
// runs (upper), which the prefetcher has not seen yet.
template <class T>
void prefetch_lines(const T* A, std::size_t ld, std::size_t r, std::size_t count, std::size_t p, std::size_t w) {
  constexpr std::size_t line = 64 / sizeof(T);
  for (std::size_t j = p; j < p + w; ++j) {
    const T* column = A + r + j * ld;
    for (std::size_t i = 0; i < count + line; i += line) __builtin_prefetch(column + i);
  }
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
    if (q < b) prefetch_lines(A, ld, q, least(q + panel, b) - q, q, least(q + panel, b) - q);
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
    if (q < b) prefetch_lines(A, ld, a, least(tuning::symv_run_start, q - a), q, panel);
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
