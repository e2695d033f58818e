// plainbits for C++: contiguous row-major data in std::vector, as bench's
// kernels take it. Only calls into the compiled library: no arithmetic on
// doubles here, so the caller's compiler flags (-ffast-math, -march,
// contraction into fused multiply-adds) never reach the library's loops.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#include "plainbits/plainbits.h"

namespace plainbits {

// A refused call: its status and the status's words.
class Error : public std::runtime_error {
 public:
  explicit Error(int status) : std::runtime_error(plainbits_status_text(status)), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

inline void check(int status) {
  if (status == PLAINBITS_ERR_NO_MEMORY) throw std::bad_alloc();
  if (status != PLAINBITS_OK) throw Error(status);
}

// The dot product of x and y, which must be of one length.
inline double dot(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.size() != y.size()) throw std::invalid_argument("plainbits::dot: vectors of different lengths");
  double result = 0.0;
  check(plainbits_ddot(static_cast<std::int64_t>(x.size()), x.data(), 1, y.data(), 1, &result));
  return result;
}

// A (M x N, row-major, M = A.size() / x.size()) times x, as benchmark_B.
// std::invalid_argument where A is not whole rows of x's length.
inline std::vector<double> gemv(const std::vector<double>& A, const std::vector<double>& x) {
  if (x.empty()) throw std::invalid_argument("plainbits::gemv: an empty x");
  if (A.size() % x.size() != 0) throw std::invalid_argument("plainbits::gemv: A is not whole rows of x's length");
  const std::size_t N = x.size(), M = A.size() / N;
  std::vector<double> y(M);
  check(plainbits_dgemv(PLAINBITS_ROW_MAJOR, PLAINBITS_NO_TRANS, static_cast<std::int64_t>(M),
                        static_cast<std::int64_t>(N), 1.0, A.data(), static_cast<std::int64_t>(N), x.data(), 1, 0.0,
                        y.data(), 1));
  return y;
}

// A (M x L, row-major, L = A.size() / M) times B (L x N, N = B.size() / L),
// as benchmark_C. std::invalid_argument where A is not M whole rows, or B
// not whole rows of L: a wrong-sized operand is refused, never read as
// another shape.
inline std::vector<double> gemm(const std::vector<double>& A, const std::vector<double>& B, std::size_t M) {
  if (M == 0 || A.size() < M) throw std::invalid_argument("plainbits::gemm: A holds fewer than M rows");
  if (A.size() % M != 0) throw std::invalid_argument("plainbits::gemm: A is not M whole rows");
  const std::size_t L = A.size() / M;
  if (B.size() % L != 0) throw std::invalid_argument("plainbits::gemm: B is not whole rows of A's row length");
  const std::size_t N = B.size() / L;
  std::vector<double> C(M * N);
  check(plainbits_dgemm(PLAINBITS_ROW_MAJOR, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, static_cast<std::int64_t>(M),
                        static_cast<std::int64_t>(N), static_cast<std::int64_t>(L), 1.0, A.data(),
                        static_cast<std::int64_t>(L), B.data(), static_cast<std::int64_t>(N > 0 ? N : 1), 0.0, C.data(),
                        static_cast<std::int64_t>(N > 0 ? N : 1)));
  return C;
}

// The polynomial of coeff (lowest power first) at every point of x, as
// benchmark_D. The result is written once: each chunk of points is evaluated
// into a buffer that stays in L1 and appended, so that no element is first
// zeroed and then overwritten, and the destination two chunks ahead is
// fetched for writing while a chunk computes (6% of the time of bench's
// block D on the Zen 3 EPYC guest of docs/results).
inline std::vector<double> horner(const std::vector<double>& coeff, const std::vector<double>& x) {
  constexpr std::size_t chunk_points = 480, chunks_ahead = 2, line = 64 / sizeof(double);
  std::vector<double> y;
  y.reserve(x.size());
  alignas(64) double chunk[chunk_points];
  for (std::size_t i = 0; i < x.size(); i += chunk_points) {  // coeff is unread for no points
    const std::size_t points = x.size() - i < chunk_points ? x.size() - i : chunk_points;
    const std::size_t ahead = i + chunks_ahead * chunk_points;
    for (std::size_t e = ahead; e < ahead + chunk_points && e < x.size(); e += line) {
      __builtin_prefetch(y.data() + e, 1);  // within the storage reserved above
    }
    check(plainbits_dhorner(static_cast<std::int64_t>(coeff.size()), coeff.data(), static_cast<std::int64_t>(points),
                            x.data() + i, 1, chunk, 1));
    y.insert(y.end(), chunk, chunk + points);
  }
  return y;
}

}  // namespace plainbits
