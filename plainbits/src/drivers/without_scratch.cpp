// Each row of C a run of columns at a time: the run's chains on the stack,
// started as beta says, k ascending, each term rounded and then added, as
// the plain loop does.
#include "drivers/without_scratch.h"

#include "chain.h"
#include "fp_rules.h"

namespace plainbits {

template <class T>
void product_without_scratch(const StridedOf<T>& A, const StridedOf<T>& B, const OutputOf<T>& C, std::size_t M,
                             std::size_t N, std::size_t K, T alpha, T beta) {
  constexpr std::size_t run = 256;
  const Scalar<T> a_scale(alpha), c_scale(beta);
  T sums[run];
  for (std::size_t i = 0; i < M; ++i) {
    for (std::size_t j0 = 0; j0 < N; j0 += run) {
      const std::size_t columns = N - j0 < run ? N - j0 : run;
      for (std::size_t j = 0; j < columns; ++j) sums[j] = start_value(c_scale, C.at(i, j0 + j));
      for (std::size_t k = 0; k < K; ++k) {
        const T a = A.at(i, k);
        const T* const b = B.address(k, j0);
        for (std::size_t j = 0; j < columns; ++j) {
          sums[j] = with_term(sums[j], a_scale, a * b[static_cast<std::ptrdiff_t>(j) * B.column_stride]);
        }
      }
      for (std::size_t j = 0; j < columns; ++j) C.at(i, j0 + j) = sums[j];
    }
  }
}

template void product_without_scratch<double>(const Strided&, const Strided&, const Output&, std::size_t, std::size_t,
                                              std::size_t, double, double);
template void product_without_scratch<float>(const StridedOf<float>&, const StridedOf<float>&, const OutputOf<float>&,
                                             std::size_t, std::size_t, std::size_t, float, float);

}  // namespace plainbits
