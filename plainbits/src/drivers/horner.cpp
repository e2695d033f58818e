/*
 * Evaluates a polynomial at N points by sharing whole chunks of them among the threads. Contiguous
 * points go to the kernel in one call a part, while strided ones are gathered into a buffer,
 * evaluated and scattered back.
 */
#include "drivers/horner.h"

#include "fp_rules.h"
#include "threads.h"
#include "tuning.h"

namespace plainbits {

template <class T>
void horner_points(const Kernels<T>& kernels, const T* coeff, std::size_t count, const T* x_first,
                   std::ptrdiff_t incx, T* y_first, std::ptrdiff_t incy, std::size_t N) {
  constexpr std::size_t chunk = tuning::horner_chunk;
  const std::size_t chunks = (N + chunk - 1) / chunk, threads = thread_count();
  const std::size_t parts = chunks < threads ? chunks : threads;
  const bool contiguous = incx == 1 && incy == 1;
  const auto at = [](auto* first, std::ptrdiff_t inc, std::size_t i) -> auto& {
    // The index is made signed before multiplying, so a negative increment walks backwards: i = 3
    // with inc = -2 reads first[-6].
    return first[static_cast<std::ptrdiff_t>(i) * inc];
  };
  auto part = [&](std::size_t index, std::size_t) {
    const std::size_t first = part_start(index, parts, N, chunk), last = part_start(index + 1, parts, N, chunk);
    if (contiguous) {
      if (first < last) kernels.horner(coeff, count, x_first + first, y_first + first, last - first);
      return;
    }
    // Each part has its own buffers on its stack, so threads share none.
    alignas(64) T in[chunk], out[chunk];
    for (std::size_t i0 = first; i0 < last; i0 += chunk) {
      // The last chunk may be short, and only its filled elements are evaluated and written back.
      const std::size_t points = last - i0 < chunk ? last - i0 : chunk;
      for (std::size_t i = 0; i < points; ++i) in[i] = at(x_first, incx, i0 + i);
      kernels.horner(coeff, count, in, out, points);
      for (std::size_t i = 0; i < points; ++i) at(y_first, incy, i0 + i) = out[i];
    }
  };
  run_parts(threads, parts, static_cast<double>(N) * static_cast<double>(count) / tuning::horner_pairs_per_ns, part);
}

template void horner_points<double>(const Kernels<double>&, const double*, std::size_t, const double*, std::ptrdiff_t,
                                    double*, std::ptrdiff_t, std::size_t);

}  // namespace plainbits
