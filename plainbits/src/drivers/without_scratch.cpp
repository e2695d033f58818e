// Each row of C a run of columns at a time: the run's sums on the stack, k
// ascending, each product rounded and then added, as the plain loop does.
#include "drivers/without_scratch.h"

#include "combine.h"
#include "fp_rules.h"

namespace plainbits {

void product_without_scratch(const Strided& A, const Strided& B, const Output& C, std::size_t M, std::size_t N,
                             std::size_t K, bool combine, double alpha, double beta) {
  constexpr std::size_t run = 256;
  double sums[run];
  for (std::size_t i = 0; i < M; ++i) {
    for (std::size_t j0 = 0; j0 < N; j0 += run) {
      const std::size_t columns = N - j0 < run ? N - j0 : run;
      for (std::size_t j = 0; j < columns; ++j) sums[j] = 0.0;
      for (std::size_t k = 0; k < K; ++k) {
        const double a = A.at(i, k);
        const double* const b = B.address(k, j0);
        for (std::size_t j = 0; j < columns; ++j) {
          const double product = a * b[static_cast<std::ptrdiff_t>(j) * B.column_stride];
          sums[j] = sums[j] + product;
        }
      }
      for (std::size_t j = 0; j < columns; ++j) {
        double& c = C.at(i, j0 + j);
        c = combine ? combined(alpha, sums[j], beta, c) : sums[j];
      }
    }
  }
}

}  // namespace plainbits
