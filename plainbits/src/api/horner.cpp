// horner: the points split in runs of whole chunks over the threads.
#include <cstdint>
#include "api/arguments.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "dispatch.h"
#include "threads.h"
#include "tuning.h"

using namespace plainbits;

extern "C" {

int plainbits_dhorner(int64_t p, const double* coeff, int64_t n, const double* x, int64_t incx, double* y,
                      int64_t incy) {
  if (p < 0 || n < 0) return PLAINBITS_ERR_DIMENSION;
  if (incy == 0) return PLAINBITS_ERR_INCREMENT;
  std::int64_t end = 0;
  if (!vector_extent(n, incx, end) || !vector_extent(n, incy, end)) return PLAINBITS_ERR_OVERFLOW;
  if (n > 0 && ((coeff == nullptr && p > 0) || x == nullptr || y == nullptr)) return PLAINBITS_ERR_NULL_POINTER;
  const auto N = static_cast<std::size_t>(n), count = static_cast<std::size_t>(p);
  const Elements xs(x, n, incx), ys(y, n, incy);
  if (count == 0) {
    for (std::size_t i = 0; i < N; ++i) ys[i] = 0.0;
    return PLAINBITS_OK;
  }
  const Path& path = active_path();
  // Split by points, in whole chunks; strided points a chunk at a time
  // through buffers that stay in L1.
  constexpr std::size_t chunk = tuning::horner_chunk;
  const std::size_t chunks = (N + chunk - 1) / chunk, threads = thread_count();
  const std::size_t parts = chunks < threads ? chunks : threads;
  const bool contiguous = incx == 1 && incy == 1;
  auto part = [&](std::size_t index, std::size_t) {
    const std::size_t first = part_start(index, parts, N, chunk), last = part_start(index + 1, parts, N, chunk);
    if (contiguous) {
      if (first < last) path.f64.horner(coeff, count, x + first, y + first, last - first);
      return;
    }
    alignas(64) double in[chunk], out[chunk];
    for (std::size_t i0 = first; i0 < last; i0 += chunk) {
      const std::size_t points = last - i0 < chunk ? last - i0 : chunk;
      for (std::size_t i = 0; i < points; ++i) in[i] = xs[i0 + i];
      path.f64.horner(coeff, count, in, out, points);
      for (std::size_t i = 0; i < points; ++i) ys[i0 + i] = out[i];
    }
  };
  run_parts(threads, parts, static_cast<double>(N) * static_cast<double>(count) / tuning::horner_pairs_per_ns, part);
  return PLAINBITS_OK;
}

}  // extern "C"
