// Each path's loops across the edges of their blocks, with blocks small
// enough to cross many times, and the blocking made from cache sizes.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocking.h"
#include "drivers/product.h"
#include "reference.h"
#include "test_data.h"
#include "threads.h"
#include "tuning.h"

namespace {

using test_data::mixed;
using test_data::same_elements;
using test_data::Vector;

using Blocks = test_data::OnEveryPath;

// Row-major A (M x K) times B (K x N) through the path's product with the
// blocking given, on one thread and split, against the plain loops.
void check_product(const plainbits::Path& path, std::size_t M, std::size_t N, std::size_t K,
                   const plainbits::Blocking& blocking, std::mt19937_64& random) {
  const Vector A = mixed(M * K, random), B = mixed(K * N, random);
  Vector C(M * N, -1.0), expected(M * N);
  reference::dgemm(PLAINBITS_ROW_MAJOR, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, static_cast<std::int64_t>(M),
                   static_cast<std::int64_t>(N), static_cast<std::int64_t>(K), 1.0, A.data(),
                   static_cast<std::int64_t>(K), B.data(), static_cast<std::int64_t>(N), 0.0, expected.data(),
                   static_cast<std::int64_t>(N));
  // one thread and three; only the environment's count where it names one
  // (one under an emulator whose threads do not start)
  const std::vector<std::int64_t> counts =
      std::getenv("PLAINBITS_THREADS") != nullptr ? std::vector<std::int64_t>{plainbits_threads()}
                                                  : std::vector<std::int64_t>{1, 3};
  plainbits::set_thread_limit(64);  // three threads on a machine of two CPUs too
  for (const std::int64_t threads : counts) {
    plainbits_set_threads(threads);
    ASSERT_EQ(plainbits::product(path.f64, blocking, {A.data(), static_cast<std::ptrdiff_t>(K), 1},
                                 {B.data(), static_cast<std::ptrdiff_t>(N), 1}, C.data(), N, M, N, K),
              PLAINBITS_OK);
    ASSERT_TRUE(same_elements(C, expected)) << M << " x " << N << " x " << K << ", blocks " << blocking.depth << " "
                                            << blocking.columns << " " << blocking.rows << ", " << threads << " threads";
    C.assign(C.size(), -1.0);
  }
  plainbits_set_threads(0);
  plainbits::set_thread_limit(0);
}

TEST_P(Blocks, ProductAcrossEveryBlockEdge) {
  const double least_split = plainbits::minimum_parallel_work_ns();
  plainbits::set_minimum_parallel_work_ns(0.0);  // every product split
  const std::size_t rows = path().f64.tile_rows, columns = path().f64.tile_columns;
  const plainbits::Blocking small{16, 2 * columns, 2 * rows};
  for (const std::size_t M : {std::size_t{1}, rows - 1, rows, rows + 1, 2 * rows, 2 * rows + 1, 5 * rows + 3}) {
    for (const std::size_t N : {std::size_t{1}, columns - 1, columns, columns + 1, 2 * columns + 1, 5 * columns - 1}) {
      // depths of 129 and more split into blocks of A that the threads share
      for (const std::size_t K : {std::size_t{1}, std::size_t{3}, std::size_t{15}, std::size_t{16}, std::size_t{17}, std::size_t{49}, std::size_t{129}}) {
        check_product(path(), M, N, K, small, random);
      }
    }
  }
  // the path's blocking on this machine, across its blocks of k
  const plainbits::Blocking& machine = plainbits::machine_blocking(path());
  check_product(path(), rows + 1, columns + 1, 2 * machine.depth + 1, machine, random);
  plainbits::set_minimum_parallel_work_ns(least_split);
}

// Complex elements: row-major op(A) (M x K) times op(B) (K x N), each
// operand conjugated or not, through the path's complex product with the
// blocking given, on 1, 2, 3 and 7 threads, against the contract's loop:
// C's chain from +0.0 (C not read: NaN there) or from C, each term the
// complex product p, added, subtracted, or fl(alpha·p) added.
template <class R>
void check_complex_product(const plainbits::Kernels<plainbits::Complex<R>>& kernels, std::size_t M, std::size_t N,
                           std::size_t K, bool conj_a, bool conj_b, bool from_c, plainbits::Complex<R> alpha,
                           const plainbits::Blocking& blocking, std::mt19937_64& random) {
  using X = plainbits::Complex<R>;
  const auto values = [&](std::size_t count) {
    const Vector parts = mixed(2 * count, random);
    std::vector<X> v(count);
    for (std::size_t i = 0; i < count; ++i) v[i] = {static_cast<R>(parts[2 * i]), static_cast<R>(parts[2 * i + 1])};
    return v;
  };
  // A stored transposed (its columns contiguous), B as it is
  const std::vector<X> A = values(K * M), B = values(K * N), start = values(M * N);
  const auto times = [](X a, X b) { return X{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; };
  const bool added = alpha.re == 1 && alpha.im == 0, subtracted = alpha.re == -1 && alpha.im == 0;
  std::vector<X> expected(M * N);
  for (std::size_t i = 0; i < M; ++i) {
    for (std::size_t j = 0; j < N; ++j) {
      X sum = from_c ? start[i * N + j] : X{0, 0};
      for (std::size_t l = 0; l < K; ++l) {
        X a = A[l * M + i], b = B[l * N + j];
        if (conj_a) a.im = -a.im;
        if (conj_b) b.im = -b.im;
        const X p = times(a, b), t = added || subtracted ? p : times(alpha, p);
        sum = subtracted ? X{sum.re - t.re, sum.im - t.im} : X{sum.re + t.re, sum.im + t.im};
      }
      expected[i * N + j] = sum;
    }
  }
  plainbits::ChainOf<X> chain;
  chain.from_c = from_c;
  chain.terms = added ? plainbits::Terms::added : subtracted ? plainbits::Terms::subtracted : plainbits::Terms::scaled;
  chain.alpha = alpha;
  const std::vector<std::int64_t> counts =
      std::getenv("PLAINBITS_THREADS") != nullptr ? std::vector<std::int64_t>{plainbits_threads()}
                                                  : std::vector<std::int64_t>{1, 2, 3, 7};
  plainbits::set_thread_limit(64);
  for (const std::int64_t threads : counts) {
    plainbits_set_threads(threads);
    std::vector<X> C = start;
    if (!from_c) {
      for (X& c : C) c = {std::numeric_limits<R>::quiet_NaN(), std::numeric_limits<R>::quiet_NaN()};
    }
    plainbits::StridedOf<X> a{A.data(), 1, static_cast<std::ptrdiff_t>(M)}, b{B.data(), static_cast<std::ptrdiff_t>(N), 1};
    a.conj = conj_a;
    b.conj = conj_b;
    ASSERT_EQ(plainbits::product(kernels, blocking, a, b, C.data(), N, M, N, K, chain), PLAINBITS_OK);
    for (std::size_t e = 0; e < M * N; ++e) {
      const bool same_re = test_data::same(C[e].re, expected[e].re), same_im = test_data::same(C[e].im, expected[e].im);
      ASSERT_TRUE(same_re && same_im) << "element " << e << " of " << M << " x " << N << " x " << K << ", conj " << conj_a
                                      << conj_b << ", from C " << from_c << ", alpha " << alpha.re << "," << alpha.im
                                      << ", blocks " << blocking.depth << " " << blocking.columns << " " << blocking.rows
                                      << ", " << threads << " threads";
    }
  }
  plainbits_set_threads(0);
  plainbits::set_thread_limit(0);
}

template <class R>
void complex_products_across_blocks(const plainbits::Path& path, std::mt19937_64& random) {
  const plainbits::Kernels<plainbits::Complex<R>>& kernels = path.kernels<plainbits::Complex<R>>();
  const std::size_t rows = kernels.tile_rows, columns = kernels.tile_columns;
  const plainbits::Blocking small{16, 2 * columns, 2 * rows};
  const plainbits::Complex<R> one{1, 0}, minus_one{-1, 0}, other{R(0.7), R(-0.4)};
  for (const std::size_t M : {std::size_t{1}, rows + 1, 5 * rows + 3}) {
    for (const std::size_t N : {std::size_t{1}, columns - 1, 2 * columns + 1, 5 * columns - 1}) {
      for (const std::size_t K : {std::size_t{1}, std::size_t{17}, std::size_t{129}}) {
        check_complex_product<R>(kernels, M, N, K, false, false, false, one, small, random);
        check_complex_product<R>(kernels, M, N, K, true, false, true, minus_one, small, random);
        check_complex_product<R>(kernels, M, N, K, false, true, true, other, small, random);
      }
    }
  }
  // the path's blocking on this machine, across its blocks of k
  const plainbits::Blocking& machine = plainbits::machine_blocking<plainbits::Complex<R>>(path);
  check_complex_product<R>(kernels, 3 * rows + 1, 2 * columns + 1, machine.depth + 5, true, true, true, other,
                           machine, random);
}

TEST_P(Blocks, ComplexProductAcrossEveryBlockEdge) {
  const double least_split = plainbits::minimum_parallel_work_ns();
  plainbits::set_minimum_parallel_work_ns(0.0);  // every product split
  complex_products_across_blocks<double>(path(), random);
  complex_products_across_blocks<float>(path(), random);
  plainbits::set_minimum_parallel_work_ns(least_split);
}

// The split of a block of panels by tiles: never more groups than there
// are panels or tiles, and the shape's own direction.
TEST(ProductSplit, FollowsTheShape) {
  struct Case {
    std::size_t threads, panels, tiles, K;
    plainbits::ProductSplit expected;
    const char* why;
  };
  const Case cases[] = {
      {1, 250, 167, 4000, {1, 1}, "one thread"},
      {8, 250, 167, 4000, {1, 32}, "square: groups of columns, four pieces each"},
      {8, 250, 3, 1000, {8, 1}, "narrow: groups of rows"},
      {8, 1, 167, 1000, {1, 32}, "one panel: groups of columns"},
      {8, 1, 1, 1000, {1, 1}, "one tile"},
      {8, 250, 167, 32, {8, 1}, "short: bands of rows, whatever the width"},
      {8, 4, 167, 32, {1, 32}, "short but fewer panels than threads: groups of columns"},
      {3, 2, 2, 1000, {1, 2}, "two panels by two tiles: by columns, which packs no column of B twice"},
  };
  for (const Case& c : cases) {
    const plainbits::ProductSplit split = plainbits::product_split(c.threads, c.panels, c.tiles, 8, 24, 4, c.K);
    EXPECT_EQ(split.rows, c.expected.rows) << c.why;
    EXPECT_EQ(split.columns, c.expected.columns) << c.why;
    EXPECT_LE(split.rows, c.panels) << c.why;
    EXPECT_LE(split.columns, c.tiles) << c.why;
  }
}

TEST_P(Blocks, HornerPointsAtEveryAlignment) {
  const Vector coeff = mixed(7, random);
  for (const std::size_t N : {std::size_t{1}, std::size_t{5}, std::size_t{95}, std::size_t{96}, std::size_t{97}, std::size_t{250}}) {
    for (std::size_t offset = 0; offset < path().f64.lanes; ++offset) {
      Vector all = mixed(N + offset, random), y(N), expected(N);
      for (double& e : all) e = std::ldexp(e, -std::ilogb(e));
      path().f64.horner(coeff.data(), coeff.size(), all.data() + offset, y.data(), N);
      reference::dhorner(7, coeff.data(), static_cast<std::int64_t>(N), all.data() + offset, 1, expected.data(), 1);
      ASSERT_TRUE(same_elements(y, expected)) << N << " points from double " << offset;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, Blocks, ::testing::ValuesIn(test_data::built()), test_data::path_name);

TEST(Blocking, FromTheCachesThatTheProcessorNames) {
  const plainbits::Path& path = *plainbits::built_paths[0];
  // the Zen 5 guest's caches: 48 KiB L1d, 1 MiB L2, 32 MiB L3
  const plainbits::Blocking zen5 = plainbits::blocking_for(path.f64, {48 << 10, 1 << 20, 32 << 20});
  EXPECT_EQ(zen5.depth * path.f64.tile_rows * sizeof(double), std::size_t{48 << 10} * 2 / 3 / (8 * path.f64.tile_rows * 8) * 8 * path.f64.tile_rows * 8);
  EXPECT_EQ(zen5.columns % path.f64.tile_columns, 0u);
  EXPECT_LE(zen5.columns * zen5.depth * sizeof(double), std::size_t{1 << 20} * 3 / 8);
  EXPECT_LE(zen5.rows * zen5.depth * sizeof(double), plainbits::tuning::l3_cap);
  EXPECT_EQ(zen5.rows % path.f64.tile_rows, 0u);
  // another L2 size needs no new constant: the block of B follows it
  const plainbits::Blocking half = plainbits::blocking_for(path.f64, {48 << 10, 512 << 10, 32 << 20});
  EXPECT_LT(half.columns, zen5.columns);
  // unknown caches: the path's own defaults; tiny ones: at least one tile
  const plainbits::Blocking unknown = plainbits::blocking_for(path.f64, {0, 0, 0});
  EXPECT_EQ(unknown.depth, path.f64.default_blocking.depth);
  EXPECT_EQ(unknown.columns, path.f64.default_blocking.columns);
  EXPECT_EQ(unknown.rows, path.f64.default_blocking.rows);
  const plainbits::Blocking tiny = plainbits::blocking_for(path.f64, {1024, 1024, 1024});
  EXPECT_GE(tiny.depth, 32u);
  EXPECT_EQ(tiny.columns, path.f64.tile_columns);
  EXPECT_EQ(tiny.rows, path.f64.tile_rows);
}

TEST(Dispatch, TheWidestRunsAndTheBaselineIsLast) {
  const plainbits::PathList runnable = plainbits::runnable_paths();
  const plainbits::Path* const* paths = runnable.first;
  const std::size_t count = runnable.count;
  ASSERT_GE(count, 1u);
  for (std::size_t i = 1; i < count; ++i) EXPECT_GT(paths[i - 1]->f64.lanes, paths[i]->f64.lanes);
  const std::string baseline = paths[count - 1]->name;
  EXPECT_TRUE(baseline == "sse2" || baseline == "neon" || baseline == "generic") << baseline;
  EXPECT_STREQ(plainbits_path_name(), paths[0]->name);
  // under a processor model of qemu's, the path that model's widest instruction set gives
  if (const char* expected = std::getenv("PLAINBITS_EXPECTED_PATH")) {
    EXPECT_STREQ(plainbits_path_name(), expected);
  }
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx")) {
    EXPECT_GE(count, 2u) << "a vector path beyond SSE2 runs here";
  }
#endif
}

// The paths built are the table's rows for this architecture, widest first,
// each named as its row; every one that runs here is runnable, however many
// are built, and plainbits_runnable_paths() names each of them.
TEST(Dispatch, EveryRowBuiltAndEveryPathThatRunsHereRunnable) {
  std::string built, runs_here;
  std::vector<const plainbits::Path*> expected;
  for (std::size_t i = 0; i < plainbits::built_path_count; ++i) {
    const plainbits::Path* path = plainbits::built_paths[i];
    built += (built.empty() ? "" : ",") + std::string(path->name);
    if (!path->runs_here()) continue;
    expected.push_back(path);
    runs_here += (runs_here.empty() ? "" : ",") + std::string(path->name);
  }
  EXPECT_EQ(built, TABLE_PATHS);
  const plainbits::PathList runnable = plainbits::runnable_paths();
  EXPECT_EQ(std::vector<const plainbits::Path*>(runnable.begin(), runnable.end()), expected);
  EXPECT_EQ(plainbits_runnable_paths(), runs_here);
}

}  // namespace
