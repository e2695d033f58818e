// The reference library: the ordered plain dot product and norm, both BLAS
// overloads against direct CBLAS calls, the pieces that keep long vectors from
// being truncated, the single-threaded BLAS, and the length checks, which must
// abort in every build type (this suite runs in Release, where NDEBUG is set).
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <cblas.h>
#include <gtest/gtest.h>

#include "blas_pieces/blas_pieces.h"
#include "mylib/mylib.h"
#include "test_support.h"

namespace test_cases {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

struct ScalarCase {
  std::string name;
  std::vector<double> x, y;
  double expected;
};

class Scalar : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(Scalar, LeftToRightWithOneAccumulator) {
  EXPECT_TRUE(same_bits(scalar(GetParam().x, GetParam().y), GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scalar,
    ::testing::Values(ScalarCase{"empty", {}, {}, 0.0},
                      // The middle term is absorbed by 1e16 before -1e16 arrives.
                      ScalarCase{"absorption", {1e16, 1.0, -1e16}, {1.0, 1.0, 1.0}, 0.0},
                      ScalarCase{"sum_starts_at_plus_zero", {-1.0}, {0.0}, 0.0},
                      ScalarCase{"no_partial_sums", one_then_tiny(31, two_to(-53)),
                                 std::vector<double>(32, 1.0), 1.0},
                      ScalarCase{"no_fused_multiply_add", {1.0, a30}, {minus_a29, a30}, 0.0}),
    CaseName());

struct NormCase {
  std::string name;
  std::vector<double> x;
  double expected;
};

class Norm : public ::testing::TestWithParam<NormCase> {};

TEST_P(Norm, SquareRootOfOrderedSumOfSquares) {
  EXPECT_TRUE(same_bits(norm(GetParam().x), GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Norm,
    ::testing::Values(NormCase{"empty", {}, 0.0}, NormCase{"three_four_five", {3.0, 4.0}, 5.0},
                      NormCase{"overflow_not_rescaled", {1.0, 1e200}, inf},
                      NormCase{"nan_spreads", {1.0, nan, 2.0}, nan},
                      NormCase{"no_partial_sums", one_then_tiny(31, two_to(-27)), 1.0},
                      NormCase{"no_fused_multiply_add", {0x1.ffffffap-1, 0x1.00000002p+0},
                               0x1.6a09e6476cd91p+0}),
    CaseName());

// Small integers: every product and every partial sum is exact in double and
// in float, so the dot product is the same in any order the BLAS may take,
// and an integer sum is the oracle.
template <class T>
std::vector<T> small_integers(std::size_t n, std::size_t modulus, int shift) {
  std::vector<T> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<T>(static_cast<int>(i % modulus) - shift);
  return v;
}

TEST(ScalarCblas, ExactOnSmallIntegersInAnyOrder) {
  const std::size_t sizes[] = {0, 1, 7, 1000, 100003};
  for (std::size_t n : sizes) {
    std::int64_t exact = 0;
    for (std::size_t i = 0; i < n; ++i) {
      exact += (static_cast<std::int64_t>(i % 7) - 3) * (static_cast<std::int64_t>(i % 5) - 1);
    }
    EXPECT_TRUE(same_bits(scalar_cblas(small_integers<double>(n, 7, 3), small_integers<double>(n, 5, 1)),
                          static_cast<double>(exact))) << n;
    EXPECT_EQ(bits_of(scalar_cblas(small_integers<float>(n, 7, 3), small_integers<float>(n, 5, 1))),
              bits_of(static_cast<float>(exact))) << n;
  }
  EXPECT_TRUE(same_bits(scalar_cblas(std::vector<double>{}, std::vector<double>{}), 0.0));
  EXPECT_EQ(bits_of(scalar_cblas(std::vector<float>{}, std::vector<float>{})), bits_of(0.0f));
}

// Long vectors go to the BLAS in pieces; here with pieces of 3 elements in
// place of 2^31 - 1, which no test machine can hold.
TEST(DotInPieces, EveryElementOnceInOrderedPieces) {
  const std::vector<double> x = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512}, y(10, 1.0);
  std::vector<std::pair<std::ptrdiff_t, blasint>> pieces;
  const auto recording = [&](blasint n, const double* a, const double* b) {
    pieces.emplace_back(a - x.data(), n);
    EXPECT_EQ(b - y.data(), a - x.data());
    return blas_ddot(n, a, b);
  };
  EXPECT_TRUE(same_bits(dot_in_pieces(x.data(), y.data(), x.size(), 3, recording), 1023.0));
  const std::vector<std::pair<std::ptrdiff_t, blasint>> expected = {{0, 3}, {3, 3}, {6, 3}, {9, 1}};
  EXPECT_EQ(pieces, expected);

  pieces.clear();
  dot_in_pieces(x.data(), y.data(), 9, 3, recording);
  EXPECT_EQ(pieces.size(), 3u);

  pieces.clear();
  EXPECT_TRUE(same_bits(dot_in_pieces(x.data(), y.data(), 0, 3, recording), 0.0));
  EXPECT_EQ(pieces, (std::vector<std::pair<std::ptrdiff_t, blasint>>{{0, 0}}));

  const std::vector<float> xf(x.begin(), x.end()), yf(10, 1.0f);
  EXPECT_EQ(dot_in_pieces(xf.data(), yf.data(), xf.size(), 4, blas_sdot), 1023.0f);
  EXPECT_EQ(max_blas_length, static_cast<std::size_t>(std::numeric_limits<blasint>::max()));
}

// qemu's user-mode emulation runs one helper thread of its own in the process.
#if defined(UNDER_EMULATOR)
constexpr int emulator_threads = 1;
#else
constexpr int emulator_threads = 0;
#endif

TEST(Blas, IsTheSingleThreadedBuild) {
  EXPECT_EQ(openblas_get_parallel(), 0);
  std::ifstream status("/proc/self/status");
  std::string key;
  int threads = 0;
  while (status >> key) {
    if (key == "Threads:") status >> threads;
  }
  EXPECT_EQ(threads, 1 + emulator_threads);
}

struct LengthCheckCase {
  std::string name;
  void (*call)();
  std::string diagnostic;  // the assertion message; clang writes "T &", g++ "T&"
};

class LengthCheck : public ::testing::TestWithParam<LengthCheckCase> {};

TEST_P(LengthCheck, MismatchAbortsWithTheAssertionMessage) {
#if defined(UNDER_EMULATOR)
  // A death test either runs the test binary again, which the host cannot
  // execute, or forks qemu's threaded process, whose child then never ends.
  GTEST_SKIP() << "death tests do not run under qemu's user-mode emulation";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(GetParam().call(), ::testing::KilledBySignal(SIGABRT), GetParam().diagnostic);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LengthCheck,
    ::testing::Values(
        LengthCheckCase{"scalar", [] { scalar(std::vector<double>(3), std::vector<double>(4)); },
                        "mylib\\.cpp:[0-9]+: double scalar\\(const std::vector<double> ?&, "
                        "const std::vector<double> ?&\\): Assertion `x\\.size\\(\\) == y\\.size\\(\\)' failed"},
        LengthCheckCase{"scalar_cblas_double",
                        [] { scalar_cblas(std::vector<double>(3), std::vector<double>(4)); },
                        "mylib\\.cpp:[0-9]+: double scalar_cblas\\(const std::vector<double> ?&, "
                        "const std::vector<double> ?&\\): Assertion `asize == bsize' failed"},
        LengthCheckCase{"scalar_cblas_float",
                        [] { scalar_cblas(std::vector<float>(3), std::vector<float>(4)); },
                        "mylib\\.cpp:[0-9]+: float scalar_cblas\\(const std::vector<float> ?&, "
                        "const std::vector<float> ?&\\): Assertion `asize == bsize' failed"}),
    CaseName());

}  // namespace test_cases
