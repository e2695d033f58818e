// The same bits for any thread count and from any caller: every count on
// every path for gemm, gemv, syrk and Horner, on shapes that do not split
// evenly; eight user threads at once; a child of fork() after the parent
// used the pool; the count from the environment and the affinity mask.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "plainbits/plainbits.h"
#include "test_data.h"
#include "threads.h"

namespace {

using test_data::mixed;
using test_data::same_elements;
using test_data::Vector;

// Every call of the suite, on data made once: its results as one vector.
struct Calls {
  std::int64_t m, n, k;
  Vector A, B, x, coeff, points;
  explicit Calls(std::int64_t rows, std::int64_t columns, std::int64_t depth, std::mt19937_64& random)
      : m(rows), n(columns), k(depth) {
    A = mixed(static_cast<std::size_t>(m * k), random);
    B = mixed(static_cast<std::size_t>(k * n), random);
    x = mixed(static_cast<std::size_t>(k), random);
    coeff = mixed(9, random);
    points = mixed(static_cast<std::size_t>(m * n + 7), random);
    for (double& e : points) e = std::ldexp(e, -std::ilogb(e));
  }
  Vector run() const {
    Vector all;
    const auto append = [&](const Vector& v) { all.insert(all.end(), v.begin(), v.end()); };
    for (const int layout : {PLAINBITS_ROW_MAJOR, PLAINBITS_COL_MAJOR}) {
      Vector C(static_cast<std::size_t>(m * n), 0.25);
      const std::int64_t ldc = layout == PLAINBITS_ROW_MAJOR ? n : m;
      EXPECT_EQ(plainbits_dgemm(layout, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, m, n, k, 1.0, A.data(),
                                layout == PLAINBITS_ROW_MAJOR ? k : m, B.data(), layout == PLAINBITS_ROW_MAJOR ? n : k,
                                0.0, C.data(), ldc), PLAINBITS_OK);
      append(C);
      // A's elements as a k x m matrix, transposed
      EXPECT_EQ(plainbits_dgemm(layout, PLAINBITS_TRANS, PLAINBITS_NO_TRANS, m, n, k, -0.5, A.data(),
                                layout == PLAINBITS_ROW_MAJOR ? m : k, B.data(), layout == PLAINBITS_ROW_MAJOR ? n : k,
                                0.5, C.data(), ldc), PLAINBITS_OK);
      append(C);
      Vector y(static_cast<std::size_t>(m), 0.5);
      EXPECT_EQ(plainbits_dgemv(layout, PLAINBITS_NO_TRANS, m, k, 1.0, A.data(), layout == PLAINBITS_ROW_MAJOR ? k : m,
                                x.data(), 1, 0.0, y.data(), 1), PLAINBITS_OK);
      append(y);
      Vector S(static_cast<std::size_t>(m * m), 1.5);
      EXPECT_EQ(plainbits_dsyrk(layout, PLAINBITS_LOWER, PLAINBITS_NO_TRANS, m, k, 1.0, A.data(),
                                layout == PLAINBITS_ROW_MAJOR ? k : m, 0.5, S.data(), m), PLAINBITS_OK);
      append(S);
    }
    Vector y(points.size());
    EXPECT_EQ(plainbits_dhorner(9, coeff.data(), static_cast<std::int64_t>(points.size()), points.data(), 1, y.data(), 1),
              PLAINBITS_OK);
    append(y);
    EXPECT_EQ(plainbits_dhorner(9, coeff.data(), static_cast<std::int64_t>(points.size() / 2), points.data(), 2,
                                y.data(), -1), PLAINBITS_OK);
    append(y);
    return all;
  }
};

std::size_t affinity_count() {
  cpu_set_t set;
  EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  return static_cast<std::size_t>(CPU_COUNT(&set));
}

// Every split taken, however small the work: the tests cross small shapes.
class Threads : public test_data::OnEveryPath {
 protected:
  void SetUp() override {
    test_data::OnEveryPath::SetUp();
    plainbits::set_minimum_parallel_work_ns(0.0);
  }
  void TearDown() override {
    plainbits_set_threads(0);
    plainbits::set_minimum_parallel_work_ns(300e3);
    test_data::OnEveryPath::TearDown();
  }
};

TEST_P(Threads, TheSameBitsForEveryThreadCount) {
  // one row, one column, primes, bands of rows alone (short or narrow), and
  // blocks of A shared across its blocks of k (67 x 389 x 1031)
  const std::int64_t shapes[][3] = {{1, 97, 31}, {97, 1, 31}, {131, 67, 29}, {61, 257, 13}, {263, 11, 521},
                                    {67, 389, 1031}};
  for (const auto& shape : shapes) {
    const Calls calls(shape[0], shape[1], shape[2], random);
    plainbits_set_threads(1);
    const Vector alone = calls.run();
    for (const std::size_t threads : {std::size_t{2}, std::size_t{3}, std::size_t{7}, affinity_count()}) {
      plainbits_set_threads(static_cast<std::int64_t>(threads));
      ASSERT_EQ(plainbits_threads(), static_cast<std::int64_t>(threads));
      ASSERT_TRUE(same_elements(calls.run(), alone)) << threads << " threads, " << shape[0] << " x " << shape[1]
                                                     << " x " << shape[2];
    }
  }
}

TEST_P(Threads, EightUserThreadsAtOnce) {
  const Calls calls(131, 67, 129, random);
  plainbits_set_threads(1);
  const Vector alone = calls.run();
  plainbits_set_threads(4);
  std::vector<Vector> results(8);
  std::vector<std::thread> users;
  for (std::size_t u = 0; u < results.size(); ++u) {
    users.emplace_back([&, u] {
      for (int repeat = 0; repeat < 3; ++repeat) results[u] = calls.run();
    });
  }
  for (std::thread& user : users) user.join();
  for (const Vector& result : results) ASSERT_TRUE(same_elements(result, alone));
}

TEST_P(Threads, AChildOfForkAfterThePoolRan) {
  const Calls calls(131, 67, 129, random);
  plainbits_set_threads(1);
  const Vector alone = calls.run();
  plainbits_set_threads(3);
  ASSERT_TRUE(same_elements(calls.run(), alone));  // the pool made and used
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    alarm(60);  // a deadlock ends the child, and the test fails
    const bool same = same_elements(calls.run(), alone) && same_elements(calls.run(), alone);
    std::_Exit(same ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's status " << status;
  EXPECT_TRUE(same_elements(calls.run(), alone));  // and the parent's pool still runs
}

INSTANTIATE_TEST_SUITE_P(Paths, Threads, ::testing::ValuesIn(test_data::built()), test_data::path_name);

// The count in force: the environment's where it names one (the CTest test
// ThreadCountFromTheEnvironment sets PLAINBITS_THREADS), else the affinity mask's.
TEST(ThreadCount, TheDefaultAndTheCountSet) {
  const char* environment = std::getenv("PLAINBITS_THREADS");
  const auto expected = environment != nullptr ? std::strtoll(environment, nullptr, 10)
                                               : static_cast<long long>(affinity_count());
  EXPECT_EQ(plainbits_threads(), expected);
  EXPECT_EQ(plainbits_set_threads(5), PLAINBITS_OK);
  EXPECT_EQ(plainbits_threads(), 5);
  EXPECT_EQ(plainbits_set_threads(-1), PLAINBITS_ERR_DIMENSION);
  EXPECT_EQ(plainbits_threads(), 5);
  EXPECT_EQ(plainbits_set_threads(0), PLAINBITS_OK);
  EXPECT_EQ(plainbits_threads(), expected);
}

}  // namespace
