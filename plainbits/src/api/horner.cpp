// horner: the points split in runs of whole chunks over the threads.
#include <cstdint>

#include "api/arguments.h"
#include "dispatch.h"
#include "drivers/horner.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using namespace plainbits;

extern "C" {

int plainbits_dhorner(int64_t p, const double* coeff, int64_t n, const double* x, int64_t incx, double* y,
                      int64_t incy) {
  if (p < 0 || n < 0) return PLAINBITS_ERR_DIMENSION;
  // Only incy is refused at 0: n results cannot share one element of y, while an incx of 0 just
  // evaluates at x[0] for each of them.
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
  // Element 0 and the signed increment go down, not the caller's pointer: for n = 3 and incx = -2,
  // xs.first is x + 4 and the points are x[4], x[2], x[0].
  horner_points(active_path().f64, coeff, count, xs.first, xs.inc, ys.first, ys.inc, N);
  return PLAINBITS_OK;
}

}  // extern "C"
