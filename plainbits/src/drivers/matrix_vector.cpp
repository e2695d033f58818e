/*
 * Splits a matrix-vector product by rows of the result, so each element of s is written by one
 * part and its sum is never divided between threads. Every part reads the whole of x.
 */
#include "drivers/matrix_vector.h"

#include "fp_rules.h"
#include "threads.h"
#include "tuning.h"

namespace plainbits {

template <class T>
void matrix_vector(const Kernels<T>& kernels, bool along_rows, const T* A, std::size_t ld, const T* x, T* s,
                   std::size_t M, std::size_t N, bool from_s) {
  // Strips of whole runs of rows, a thread's each.
  constexpr std::size_t strip = tuning::gemv_strip_rows;
  const std::size_t strips = (M + strip - 1) / strip, threads = thread_count();
  // There are never more parts than strips, so a small M uses fewer threads.
  const std::size_t parts = strips < threads ? strips : threads;
  auto part = [&](std::size_t p, std::size_t) {
    const std::size_t first = part_start(p, parts, M, strip), last = part_start(p + 1, parts, M, strip);
    if (first == last) return;
    if (along_rows) {
      // Row first begins first * ld elements in when rows are contiguous, but only first elements
      // in when columns are.
      kernels.matrix_vector_rows(A + first * ld, ld, x, s + first, last - first, N, from_s);
    } else {
      kernels.matrix_vector_columns(A + first, ld, x, s + first, last - first, N, from_s);
    }
  };
  run_parts(threads, parts, static_cast<double>(M) * static_cast<double>(N) / tuning::gemv_pairs_per_ns, part);
}

template void matrix_vector<double>(const Kernels<double>&, bool, const double*, std::size_t, const double*, double*,
                                    std::size_t, std::size_t, bool);

}  // namespace plainbits
