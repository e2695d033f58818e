// dtrsv's and dtrmv's blocked forms (drivers/triangular_vector.h) against
// the chains written as plain loops, through the C API: n across the least
// n the blocks take and across a block's boundaries within them, both
// layouts, every triangle, transpose and diagonal, increments 1, 2, -1 and
// -3, the other triangle, the padding and x's gaps NaN or sentinels that
// stay as they were, special values in some cases; on every path and on
// 1, 2, 3 and 7 threads, every split made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "plainbits/plainbits.h"
#include "test_data.h"
#include "threads.h"
#include "tuning.h"

namespace {

using test_data::same_elements;
using test_data::Vector;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double sentinel = 12345.5;

// Off the diagonal of both signs over 2^-12 .. 2^-6 (sums that round
// differently in another order, and no growth over a few hundred rows), the
// diagonal within 1 .. 2 of either sign; with `specials`, one element in
// fifty a zero of either sign, an infinity, a NaN or a subnormal.
double value(std::mt19937_64& random, bool diagonal, bool specials) {
  std::uniform_real_distribution<double> mantissa(1, 2);
  std::uniform_int_distribution<int> exponent(-12, -6), sign(0, 1), pick(0, 49), special(0, 5);
  if (specials && pick(random) == 0) {
    const double values[] = {0.0, -0.0, INFINITY, -INFINITY, nan, std::numeric_limits<double>::denorm_min()};
    return values[special(random)];
  }
  const double m = mantissa(random);
  return (sign(random) ? -1 : 1) * (diagonal ? m : std::ldexp(m, exponent(random)));
}

struct Form {
  int layout, uplo, trans, diag;
};

// The chains on the logical A (n x n, row by row) and x in BLAS's order.
Vector chains(const Form& f, bool solve, std::int64_t n, const Vector& a, Vector x) {
  const bool unit = f.diag == PLAINBITS_UNIT;
  const bool upper = (f.uplo == PLAINBITS_UPPER) == (f.trans == PLAINBITS_NO_TRANS);
  const auto op = [&](std::int64_t i, std::int64_t k) { return f.trans == PLAINBITS_NO_TRANS ? a[i * n + k] : a[k * n + i]; };
  if (!solve) {
    Vector y(x.size());
    for (std::int64_t i = 0; i < n; ++i) {
      double sum = unit ? x[i] : op(i, i) * x[i];
      if (upper) {
        for (std::int64_t k = i + 1; k < n; ++k) sum = sum + op(i, k) * x[k];
      } else {
        for (std::int64_t k = i - 1; k >= 0; --k) sum = sum + op(i, k) * x[k];
      }
      y[i] = sum;
    }
    return y;
  }
  for (std::int64_t step = 0; step < n; ++step) {
    const std::int64_t i = upper ? n - 1 - step : step;
    double sum = x[i];
    if (upper) {
      for (std::int64_t k = n - 1; k > i; --k) sum = sum - op(i, k) * x[k];
    } else {
      for (std::int64_t k = 0; k < i; ++k) sum = sum - op(i, k) * x[k];
    }
    x[i] = unit ? sum : sum / op(i, i);
  }
  return x;
}

std::int64_t at(std::int64_t n, std::int64_t inc, std::int64_t i) { return inc > 0 ? i * inc : (n - 1 - i) * -inc; }

class TriangularVector : public test_data::OnEveryPath {
 protected:
  void SetUp() override {
    test_data::OnEveryPath::SetUp();
    plainbits::set_minimum_parallel_work_ns(0.0);
    plainbits::set_thread_limit(64);
  }
  void TearDown() override {
    plainbits_set_threads(0);
    plainbits::set_thread_limit(0);
    plainbits::set_minimum_parallel_work_ns(plainbits::tuning::minimum_parallel_work_ns);
    test_data::OnEveryPath::TearDown();
  }
};

TEST_P(TriangularVector, EveryFormHasThePlainChainsBits) {
  // n across the least the blocks take, and across a block's boundary within them.
  constexpr std::int64_t least = plainbits::tuning::triangular_vector_least_n;
  constexpr std::int64_t block = plainbits::tuning::triangular_vector_rows;
  constexpr std::int64_t boundary = (least + block - 1) / block * block + block;
  // one thread only under an emulator whose threads do not start
  const std::vector<std::int64_t> counts =
      std::getenv("PLAINBITS_THREADS") != nullptr ? std::vector<std::int64_t>{1} : std::vector<std::int64_t>{1, 2, 3, 7};
  int count = 0;
  for (const std::int64_t n : {std::int64_t{1}, least - 1, least, boundary, boundary + 1}) {
    for (const int layout : {PLAINBITS_COL_MAJOR, PLAINBITS_ROW_MAJOR}) {
      for (const int uplo : {PLAINBITS_UPPER, PLAINBITS_LOWER}) {
        for (const int trans : {PLAINBITS_NO_TRANS, PLAINBITS_TRANS, PLAINBITS_CONJ_TRANS}) {
          for (const int diag : {PLAINBITS_NON_UNIT, PLAINBITS_UNIT}) {
            for (const std::int64_t inc : {1, 2, -1, -3}) {
              const Form f{layout, uplo, trans, diag};
              const bool specials = ++count % 5 == 0;
              // A stored with lda = n + 3, NaN outside its triangle and in the padding.
              const std::int64_t lda = n + 3;
              Vector logical(static_cast<std::size_t>(n * n), 0.0), stored(static_cast<std::size_t>(lda * n), nan);
              for (std::int64_t i = 0; i < n; ++i) {
                for (std::int64_t j = 0; j < n; ++j) {
                  if (uplo == PLAINBITS_UPPER ? j < i : i < j) continue;
                  const double v = value(random, i == j, specials);
                  logical[static_cast<std::size_t>(i * n + j)] = v;
                  const std::int64_t place = layout == PLAINBITS_ROW_MAJOR ? i * lda + j : i + j * lda;
                  // a unit diagonal is never read
                  stored[static_cast<std::size_t>(place)] = i == j && diag == PLAINBITS_UNIT ? nan : v;
                }
              }
              const std::int64_t step = inc > 0 ? inc : -inc;
              Vector x(static_cast<std::size_t>(n)), buffer(static_cast<std::size_t>((n - 1) * step + 3), sentinel);
              for (std::int64_t i = 0; i < n; ++i) {
                x[static_cast<std::size_t>(i)] = value(random, true, specials);
                buffer[static_cast<std::size_t>(at(n, inc, i))] = x[static_cast<std::size_t>(i)];
              }
              for (const bool solve : {true, false}) {
                Vector expected = buffer;
                const Vector result = chains(f, solve, n, logical, x);
                for (std::int64_t i = 0; i < n; ++i) {
                  expected[static_cast<std::size_t>(at(n, inc, i))] = result[static_cast<std::size_t>(i)];
                }
                for (const std::int64_t threads : counts) {
                  plainbits_set_threads(threads);
                  Vector got = buffer;
                  const Vector stored_before = stored;
                  const int status = (solve ? plainbits_dtrsv : plainbits_dtrmv)(layout, uplo, trans, diag, n,
                                                                                 stored.data(), lda, got.data(), inc);
                  ASSERT_EQ(status, PLAINBITS_OK);
                  ASSERT_EQ(std::memcmp(stored.data(), stored_before.data(), stored.size() * sizeof(double)), 0);
                  ASSERT_TRUE(same_elements(got, expected))
                      << (solve ? "dtrsv" : "dtrmv") << (layout == PLAINBITS_ROW_MAJOR ? " row-major" : " column-major")
                      << (uplo == PLAINBITS_UPPER ? " upper" : " lower") << " trans " << trans
                      << (diag == PLAINBITS_UNIT ? " unit" : " non-unit") << " n " << n << " inc " << inc << " on "
                      << threads << " threads" << (specials ? ", special values" : "");
                }
              }
            }
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, TriangularVector, ::testing::ValuesIn(test_data::built()), test_data::path_name);

}  // namespace
