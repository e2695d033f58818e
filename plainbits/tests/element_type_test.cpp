// The kernels, the product over blocks and threads, its scratch and its
// blocking are written over the element type: here they are made for float
// (four lanes a vector, the baseline's width) from a configuration row of
// this file alone, and give the plain float loop's bits on shapes across
// the tile's and the blocks' edges, on one thread and three; and a path's
// own register tile, named by its configuration, runs in the generic one's
// place.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "api/real_gemm.h"
#include "blocking.h"
#include "test_data.h"
#include "kernels/make_path.h"
#include "plainbits/plainbits.h"
#include "drivers/product.h"
#include "threads.h"
#include "tuning.h"

namespace {

using Floats4 = float __attribute__((vector_size(16)));

// A float row as a path's configuration would hold it.
struct FloatConfig {
  static constexpr std::size_t matrix_vector_groups = 8, matrix_vector_prefetch_ahead = 0, triangular_groups = 8,
                                   triangular_prefetch_ahead = 0;
  static constexpr std::size_t column_block_columns = 8, column_block_vectors = 2;
  static constexpr std::size_t tile_rows = 4, tile_vectors = 2, tile_steps_a_turn = 1;
  static constexpr std::size_t depth_block = 512, column_block = 96, row_block = 2048;
  static constexpr std::size_t horner_vectors = 6;
  static constexpr bool horner_points_reread = false;
  static constexpr std::size_t axpy_vectors = 4;
  static constexpr bool direct_product = false;
};

constexpr plainbits::Kernels<float> float_kernels = make_kernels<Floats4, FloatConfig>();

// A path's own register tile, here the generic one counted: the path's
// configuration names it, and the macro-kernel runs it in place of the
// generic tile.
std::size_t own_tile_runs = 0;
struct CountedTile {
  static void run(const float* a, const float* b, std::size_t depth, float* C, std::size_t ldc, std::size_t rows,
                  std::size_t columns, bool first, const float* ahead) {
    ++own_tile_runs;
    GenericTile<Floats4, FloatConfig::tile_rows, FloatConfig::tile_vectors, FloatConfig::tile_steps_a_turn>::run(
        a, b, depth, C, ldc, rows, columns, first, ahead);
  }
};
struct ConfigWithItsOwnTile : FloatConfig {
  using Tile = CountedTile;
};

std::vector<float> mixed_floats(std::size_t count, std::mt19937_64& random) {
  std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
  std::uniform_int_distribution<int> exponent(-20, 20), sign(0, 1);
  std::vector<float> v(count);
  for (float& e : v) e = (sign(random) ? -1.0f : 1.0f) * std::ldexp(mantissa(random), exponent(random));
  return v;
}

TEST(ElementType, FloatProductsAreThePlainFloatLoops) {
  std::mt19937_64 random(49);
  const plainbits::Blocking small{16, 2 * float_kernels.tile_columns, 2 * float_kernels.tile_rows};
  const plainbits::Blocking machine = plainbits::blocking_for(float_kernels, plainbits::machine_caches());
  // one thread and three; only one under an emulator whose threads do not start
  const std::vector<std::int64_t> counts =
      std::getenv("PLAINBITS_THREADS") != nullptr ? std::vector<std::int64_t>{1} : std::vector<std::int64_t>{1, 3};
  plainbits::set_minimum_parallel_work_ns(0.0);
  plainbits::set_thread_limit(64);
  for (const plainbits::Blocking& blocking : {small, machine}) {
    for (const std::size_t M : {std::size_t{1}, std::size_t{5}, std::size_t{33}}) {
      for (const std::size_t N : {std::size_t{1}, std::size_t{9}, std::size_t{41}}) {
        for (const std::size_t K : {std::size_t{1}, std::size_t{17}, std::size_t{129}}) {
          const std::vector<float> A = mixed_floats(M * K, random), B = mixed_floats(K * N, random);
          std::vector<float> expected(M * N);
          for (std::size_t i = 0; i < M; ++i) {
            for (std::size_t j = 0; j < N; ++j) {
              float s = 0.0f;
              for (std::size_t k = 0; k < K; ++k) s = A[i * K + k] * B[k * N + j] + s;
              expected[i * N + j] = s;
            }
          }
          for (const std::int64_t threads : counts) {
            plainbits_set_threads(threads);
            std::vector<float> C(M * N, -1.0f);
            ASSERT_EQ(plainbits::product(float_kernels, blocking, {A.data(), static_cast<std::ptrdiff_t>(K), 1},
                                         {B.data(), static_cast<std::ptrdiff_t>(N), 1}, C.data(), N, M, N, K),
                      PLAINBITS_OK);
            ASSERT_EQ(std::memcmp(C.data(), expected.data(), C.size() * sizeof(float)), 0)
                << M << " x " << N << " x " << K << " on " << threads << " threads, blocks of " << blocking.depth;
          }
        }
      }
    }
  }
  plainbits_set_threads(0);
  plainbits::set_thread_limit(0);
  plainbits::set_minimum_parallel_work_ns(plainbits::tuning::minimum_parallel_work_ns);
}

TEST(ElementType, APathsOwnTileRunsInPlaceOfTheGenericOne) {
  const plainbits::Kernels<float> kernels = make_kernels<Floats4, ConfigWithItsOwnTile>();
  std::mt19937_64 random(51);
  const std::size_t M = 9, N = 13, K = 33;
  const std::vector<float> A = mixed_floats(M * K, random), B = mixed_floats(K * N, random);
  std::vector<float> C(M * N), generic(M * N);
  plainbits_set_threads(1);
  const plainbits::Blocking blocking = kernels.default_blocking;
  ASSERT_EQ(plainbits::product(float_kernels, blocking, {A.data(), static_cast<std::ptrdiff_t>(K), 1},
                               {B.data(), static_cast<std::ptrdiff_t>(N), 1}, generic.data(), N, M, N, K),
            PLAINBITS_OK);
  own_tile_runs = 0;
  ASSERT_EQ(plainbits::product(kernels, blocking, {A.data(), static_cast<std::ptrdiff_t>(K), 1},
                               {B.data(), static_cast<std::ptrdiff_t>(N), 1}, C.data(), N, M, N, K),
            PLAINBITS_OK);
  plainbits_set_threads(0);
  EXPECT_GT(own_tile_runs, 0u);
  EXPECT_EQ(std::memcmp(C.data(), generic.data(), C.size() * sizeof(float)), 0);
}

// gemm of floats on each path's own float kernels: every layout and
// transpose, alpha and beta, over the tile's and the blocks' edges, against
// the chains written as plain float loops.
using FloatGemm = test_data::OnEveryPath;

TEST_P(FloatGemm, ThePlainFloatChains) {
  const int layouts[] = {PLAINBITS_ROW_MAJOR, PLAINBITS_COL_MAJOR};
  for (const int layout : layouts) {
    for (const int ta : {PLAINBITS_NO_TRANS, PLAINBITS_TRANS}) {
      for (const int tb : {PLAINBITS_NO_TRANS, PLAINBITS_TRANS}) {
        for (const float alpha : {1.0f, -1.0f, 0.5f, 0.0f}) {
          for (const float beta : {0.0f, 1.0f, -2.0f}) {
            const std::int64_t m = 29, n = 37, k = 700;
            const bool row_major = layout == PLAINBITS_ROW_MAJOR;
            const std::vector<float> A = mixed_floats(static_cast<std::size_t>(m * k), random);
            const std::vector<float> B = mixed_floats(static_cast<std::size_t>(k * n), random);
            std::vector<float> C = mixed_floats(static_cast<std::size_t>(m * n), random);
            if (beta == 0.0f) C.assign(C.size(), std::numeric_limits<float>::quiet_NaN());
            // op(A)(i, l) and op(B)(l, j) as stored
            const std::int64_t lda = (row_major != (ta != PLAINBITS_NO_TRANS)) ? k : m;
            const std::int64_t ldb = (row_major != (tb != PLAINBITS_NO_TRANS)) ? n : k, ldc = row_major ? n : m;
            const auto a = [&](std::int64_t i, std::int64_t l) {
              const bool rows = row_major != (ta != PLAINBITS_NO_TRANS);
              return A[static_cast<std::size_t>(rows ? i * lda + l : i + l * lda)];
            };
            const auto b = [&](std::int64_t l, std::int64_t j) {
              const bool rows = row_major != (tb != PLAINBITS_NO_TRANS);
              return B[static_cast<std::size_t>(rows ? l * ldb + j : l + j * ldb)];
            };
            std::vector<float> expected = C;
            for (std::int64_t i = 0; i < m; ++i) {
              for (std::int64_t j = 0; j < n; ++j) {
                float& c = expected[static_cast<std::size_t>(row_major ? i * ldc + j : i + j * ldc)];
                float s = beta == 0.0f ? 0.0f : beta == 1.0f ? c : beta * c;
                for (std::int64_t l = 0; l < k && alpha != 0.0f; ++l) {
                  const float p = a(i, l) * b(l, j);
                  if (alpha == 1.0f) {
                    s = s + p;
                  } else if (alpha == -1.0f) {
                    s = s - p;
                  } else {
                    const float scaled = alpha * p;
                    s = s + scaled;
                  }
                }
                c = s;
              }
            }
            ASSERT_EQ(plainbits::real_gemm<float>(layout, ta, tb, m, n, k, alpha, A.data(), lda, B.data(), ldb, beta,
                                                  C.data(), ldc),
                      PLAINBITS_OK);
            ASSERT_EQ(std::memcmp(C.data(), expected.data(), C.size() * sizeof(float)), 0)
                << "layout " << layout << ", transposes " << ta << " " << tb << ", alpha " << alpha << ", beta "
                << beta;
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, FloatGemm, ::testing::ValuesIn(test_data::built()), test_data::path_name);

}  // namespace
