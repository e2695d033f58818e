// The same bits for any thread count and from any caller: every count on
// every path for gemm, gemv, symv, syrk and Horner, on shapes that do not split
// evenly; eight user threads at once; a child of fork() after the parent
// used the pool; the count from the environment and the affinity mask;
// counts far above the CPUs; a caller pinned to one CPU, or with another
// floating-point environment, or cancelled during a call.
#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cfenv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include <gtest/gtest.h>

#include "plainbits/plainbits.h"
#include "test_data.h"
#include "threads.h"
#include "tuning.h"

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
      // LAPACK's update: C carried on by the terms subtracted
      EXPECT_EQ(plainbits_dgemm(layout, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, m, n, k, -1.0, A.data(),
                                layout == PLAINBITS_ROW_MAJOR ? k : m, B.data(), layout == PLAINBITS_ROW_MAJOR ? n : k,
                                1.0, C.data(), ldc), PLAINBITS_OK);
      append(C);
      Vector y(static_cast<std::size_t>(m), 0.5);
      EXPECT_EQ(plainbits_dgemv(layout, PLAINBITS_NO_TRANS, m, k, 1.0, A.data(), layout == PLAINBITS_ROW_MAJOR ? k : m,
                                x.data(), 1, 0.0, y.data(), 1), PLAINBITS_OK);
      append(y);
      // symv on an m x m matrix of A's values, each triangle, x forwards and backwards
      Vector M(static_cast<std::size_t>(m * m));
      for (std::size_t i = 0; i < M.size(); ++i) M[i] = A[i % A.size()];
      for (const int uplo : {PLAINBITS_UPPER, PLAINBITS_LOWER}) {
        for (const double alpha : {1.0, -1.0}) {
          Vector ys(static_cast<std::size_t>(m), 0.75);
          EXPECT_EQ(plainbits_dsymv(layout, uplo, m, alpha, M.data(), m, points.data(), alpha == 1.0 ? 1 : -1, 0.5,
                                    ys.data(), 1), PLAINBITS_OK);
          append(ys);
        }
      }
      Vector S(static_cast<std::size_t>(m * m), 1.5);
      EXPECT_EQ(plainbits_dsyrk(layout, PLAINBITS_LOWER, PLAINBITS_NO_TRANS, m, k, 1.0, A.data(),
                                layout == PLAINBITS_ROW_MAJOR ? k : m, 0.5, S.data(), m), PLAINBITS_OK);
      append(S);
      // trsm, trmm and syr2k through the same products: S's lower triangle
      // (a dominant diagonal) solved for and multiplied into C's columns.
      for (std::int64_t i = 0; i < m; ++i) S[static_cast<std::size_t>(i * m + i)] += 4.0 * static_cast<double>(k);
      EXPECT_EQ(plainbits_dtrsm(layout, PLAINBITS_LEFT, PLAINBITS_LOWER, PLAINBITS_NO_TRANS, PLAINBITS_NON_UNIT, m, n,
                                0.5, S.data(), m, C.data(), ldc), PLAINBITS_OK);
      append(C);
      EXPECT_EQ(plainbits_dtrmm(layout, PLAINBITS_LEFT, PLAINBITS_LOWER, PLAINBITS_TRANS, PLAINBITS_UNIT, m, n, -1.0,
                                S.data(), m, C.data(), ldc), PLAINBITS_OK);
      append(C);
      EXPECT_EQ(plainbits_dsyr2k(layout, PLAINBITS_UPPER, PLAINBITS_NO_TRANS, m, k, 1.0, A.data(),
                                 layout == PLAINBITS_ROW_MAJOR ? k : m, A.data(), layout == PLAINBITS_ROW_MAJOR ? k : m,
                                 0.5, S.data(), m), PLAINBITS_OK);
      append(S);
      // gemmtr: the upper triangle of A A^T, carried on from it
      EXPECT_EQ(plainbits_dgemmtr(layout, PLAINBITS_UPPER, PLAINBITS_NO_TRANS, PLAINBITS_TRANS, m, k, -1.0, A.data(),
                                  layout == PLAINBITS_ROW_MAJOR ? k : m, A.data(),
                                  layout == PLAINBITS_ROW_MAJOR ? k : m, 1.0, S.data(), m), PLAINBITS_OK);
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

// Every split taken, however small the work, and up to 64 threads whatever
// the CPUs: the tests cross small shapes and odd counts.
class Threads : public test_data::OnEveryPath {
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

// symv's strips on every path and count: each y(i) the plain loop's chain,
// from its start, of A(i, j) * x(j), j ascending, from the stored triangle.
TEST_P(Threads, SymvStripsAreThePlainLoop) {
  const std::int64_t n = 203;
  const Vector A = mixed(static_cast<std::size_t>(n * n), random), x = mixed(static_cast<std::size_t>(n), random),
               y0 = mixed(static_cast<std::size_t>(n), random);
  for (const int uplo : {PLAINBITS_UPPER, PLAINBITS_LOWER}) {
    Vector expected(y0.size());
    for (std::int64_t i = 0; i < n; ++i) {
      double sum = y0[static_cast<std::size_t>(i)];
      for (std::int64_t j = 0; j < n; ++j) {
        const bool stored = uplo == PLAINBITS_UPPER ? i <= j : i >= j;
        const double a = A[static_cast<std::size_t>(stored ? i + j * n : j + i * n)];
        sum = sum + a * x[static_cast<std::size_t>(j)];
      }
      expected[static_cast<std::size_t>(i)] = sum;
    }
    for (const std::int64_t threads : {1, 2, 3, 7}) {
      plainbits_set_threads(threads);
      Vector y = y0;
      ASSERT_EQ(plainbits_dsymv(PLAINBITS_COL_MAJOR, uplo, n, 1.0, A.data(), n, x.data(), 1, 1.0, y.data(), 1),
                PLAINBITS_OK);
      ASSERT_TRUE(same_elements(y, expected)) << threads << " threads, uplo " << uplo;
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

// The count in force: the environment's where it names one (the CTest tests
// plainbits_threads_from_environment_* set PLAINBITS_THREADS; a user's shell
// may set OMP_NUM_THREADS), else the affinity mask's.
TEST(ThreadCount, TheDefaultAndTheCountSet) {
  const char* own = std::getenv("PLAINBITS_THREADS");
  const char* openmp = std::getenv("OMP_NUM_THREADS");
  const long long from_own = own != nullptr ? std::atoll(own) : 0, from_openmp = openmp != nullptr ? std::atoll(openmp) : 0;
  const long long expected = from_own > 0 ? from_own : from_openmp > 0 ? from_openmp : static_cast<long long>(affinity_count());
  EXPECT_EQ(plainbits_threads(), expected);
  EXPECT_EQ(plainbits_set_threads(5), PLAINBITS_OK);
  EXPECT_EQ(plainbits_threads(), 5);
  EXPECT_EQ(plainbits_set_threads(-1), PLAINBITS_ERR_DIMENSION);
  EXPECT_EQ(plainbits_threads(), 5);
  EXPECT_EQ(plainbits_set_threads(0), PLAINBITS_OK);
  EXPECT_EQ(plainbits_threads(), expected);
}

// The threads of this process, by their ids.
std::vector<pid_t> tasks() {
  std::vector<pid_t> ids;
  DIR* directory = opendir("/proc/self/task");
  if (directory == nullptr) return ids;
  while (const dirent* entry = readdir(directory)) {
    if (entry->d_name[0] != '.') ids.push_back(static_cast<pid_t>(std::atol(entry->d_name)));
  }
  closedir(directory);
  return ids;
}

std::size_t cpus_of(pid_t task) {
  cpu_set_t set;
  return sched_getaffinity(task, sizeof set, &set) == 0 ? static_cast<std::size_t>(CPU_COUNT(&set)) : 0;
}

// This test program run again, fresh (the default count is read once a
// process), with the variables given set and the two counts' others unset:
// its exit status and what it printed.
std::pair<int, std::string> run_fresh(const char* test, const std::vector<std::pair<const char*, const char*>>& set) {
  int out[2];
  if (pipe(out) != 0) return {-1, ""};
  const pid_t child = fork();
  if (child == 0) {
    unsetenv("PLAINBITS_THREADS");
    unsetenv("OMP_NUM_THREADS");
    for (const auto& [name, value] : set) setenv(name, value, 1);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    const std::string filter = std::string("--gtest_filter=") + test;
    execl("/proc/self/exe", "plainbits_threads_test", filter.c_str(), "--gtest_also_run_disabled_tests",
          static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  close(out[1]);
  std::string printed;
  char buffer[4096];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<std::size_t>(got));
  close(out[0]);
  int status = -1;
  waitpid(child, &status, 0);
  return {status, printed};
}

// The number after `key=` in `text`, or -1.
long long value_after(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key + "=");
  return at == std::string::npos ? -1 : std::strtoll(text.c_str() + at + key.size() + 1, nullptr, 10);
}

// Run by run_fresh only: the count, as plainbits_threads() reports it.
TEST(Fresh, DISABLED_ReportTheCount) { std::printf("threads=%lld\n", static_cast<long long>(plainbits_threads())); }

TEST(ThreadCount, FromTheEnvironment) {
  const auto cpus = static_cast<long long>(affinity_count());
  const struct {
    const char *own, *openmp;
    long long expected;
  } cases[] = {
      {"3", nullptr, 3},
      {" 5 ", nullptr, 5},
      {"9999999999999999999999", nullptr, INT64_MAX},  // counts in use are the CPUs' at most
      // not a whole number from 1 up: ignored, the next source counts
      {"", nullptr, cpus},
      {"abc", nullptr, cpus},
      {"-1", nullptr, cpus},
      {"4x", nullptr, cpus},
      {"1e3", nullptr, cpus},
      {"0", nullptr, cpus},
      // OpenMP's count where plainbits' own is not set, or not a count
      {nullptr, "2", 2},
      {nullptr, "4,2", 4},
      {nullptr, "x", cpus},
      {"3", "2", 3},
      {"abc", "2", 2},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<const char*, const char*>> set;
    if (c.own != nullptr) set.emplace_back("PLAINBITS_THREADS", c.own);
    if (c.openmp != nullptr) set.emplace_back("OMP_NUM_THREADS", c.openmp);
    const auto [status, printed] = run_fresh("Fresh.DISABLED_ReportTheCount", set);
    EXPECT_EQ(status, 0) << printed;
    EXPECT_EQ(value_after(printed, "threads"), c.expected)
        << "PLAINBITS_THREADS=" << (c.own ? c.own : "(unset)") << " OMP_NUM_THREADS=" << (c.openmp ? c.openmp : "(unset)");
  }
}

// A count far above the CPUs, set or from the environment: the threads in
// use are the process's CPUs at most, the bits the same, and scratch sized
// for the threads that run.
TEST(ThreadCount, HugeCountsRunOnTheProcessCpus) {
  std::mt19937_64 random(48);
  const Calls calls(400, 400, 400, random);
  plainbits_set_threads(1);
  const Vector alone = calls.run();
  const std::size_t cpus = affinity_count(), before = tasks().size();
  for (const std::int64_t threads : {std::int64_t{999999}, std::int64_t{1} << 62, INT64_MAX}) {
    ASSERT_EQ(plainbits_set_threads(threads), PLAINBITS_OK);
    EXPECT_EQ(plainbits_threads(), threads);
    EXPECT_TRUE(same_elements(calls.run(), alone)) << threads << " threads";
    EXPECT_LE(tasks().size(), before + cpus) << threads << " threads asked for, " << cpus << " CPUs";
  }
  plainbits_set_threads(0);
}

// Run by run_fresh only: a thread pinned to one CPU asks first, and makes
// the pool. The count is the process's CPUs, and no thread but the pinned
// one is held to its CPU.
TEST(Fresh, DISABLED_APinnedFirstCaller) {
  std::thread pinned([] {
    cpu_set_t one;
    ASSERT_EQ(sched_getaffinity(0, sizeof one, &one), 0);
    int first = 0;
    while (!CPU_ISSET(first, &one)) ++first;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    std::printf("threads=%lld\n", static_cast<long long>(plainbits_threads()));
    plainbits::set_minimum_parallel_work_ns(0.0);
    plainbits_set_threads(3);
    std::mt19937_64 random(3);
    const Calls calls(131, 67, 129, random);
    calls.run();  // the pool made on this thread
    const pid_t self = static_cast<pid_t>(gettid());
    std::size_t held = 0, others = 0;
    for (const pid_t task : tasks()) {
      if (task == self) continue;
      ++others;
      if (cpus_of(task) == 1) ++held;
    }
    std::printf("others=%zu held=%zu\n", others, held);
  });
  pinned.join();
}

TEST(ThreadCount, APinnedFirstCallerPinsNeitherTheCountNorThePool) {
  const auto cpus = static_cast<long long>(affinity_count());
  if (cpus < 2) GTEST_SKIP() << "one CPU: nothing to pin apart";
  const auto [status, printed] = run_fresh("Fresh.DISABLED_APinnedFirstCaller", {});
  ASSERT_EQ(status, 0) << printed;
  EXPECT_EQ(value_after(printed, "threads"), cpus) << printed;
  EXPECT_GT(value_after(printed, "others"), 1) << "no pool made: " << printed;
  EXPECT_EQ(value_after(printed, "held"), 0) << printed;
}

// Values a fused, flushed or otherwise rounded evaluation gets wrong:
// products of about 2^-1040, below the least normal double.
Vector subnormal_products(std::size_t count, std::mt19937_64& random) {
  Vector v = mixed(count, random);
  for (double& e : v) e = std::ldexp(e, -520 - std::ilogb(e));
  return v;
}

// Flush-to-zero and denormals-are-zero on the calling thread (MXCSR's FTZ
// and DAZ, FPCR's FZ), or false where this processor has no such mode.
bool flush_subnormals() {
#if defined(__x86_64__)
  _mm_setcsr(_mm_getcsr() | 0x8040);
  return true;
#elif defined(__aarch64__)
  std::uint64_t fpcr = 0;
  asm volatile("mrs %0, fpcr" : "=r"(fpcr));
  asm volatile("msr fpcr, %0" : : "r"(fpcr | (std::uint64_t{1} << 24)));
  return true;
#else
  return false;
#endif
}

// gemm of 320 x 320 x 64 on `threads` threads.
Vector product_of(const Vector& A, const Vector& B, std::int64_t threads) {
  plainbits_set_threads(threads);
  Vector C(320 * 320);
  EXPECT_EQ(plainbits_dgemm(PLAINBITS_ROW_MAJOR, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, 320, 320, 64, 1.0, A.data(), 64,
                            B.data(), 320, 0.0, C.data(), 320),
            PLAINBITS_OK);
  return C;
}

// The pool's threads run a call in its caller's floating-point environment,
// whoever made them and in whatever environment.
TEST_P(Threads, InTheCallersFloatingPointEnvironment) {
  const Vector A = subnormal_products(320 * 64, random), B = subnormal_products(64 * 320, random);
  const Vector alone = product_of(A, B, 1);
  std::thread maker([&] {  // makes the pool of 5, flushing subnormals
    if (!flush_subnormals()) return;
    product_of(A, B, 5);
  });
  maker.join();
  EXPECT_TRUE(same_elements(product_of(A, B, 5), alone)) << "subnormals on the pool made by a flushing thread";

  // Rounded upwards: the caller's mode on every thread, and other bits than to nearest.
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  const Vector mixed_a = mixed(320 * 64, random), mixed_b = mixed(64 * 320, random);
  const Vector upward_alone = product_of(mixed_a, mixed_b, 1), upward = product_of(mixed_a, mixed_b, 5);
  std::fesetround(FE_TONEAREST);
  EXPECT_TRUE(same_elements(upward, upward_alone)) << "rounded upwards on 5 threads";
  EXPECT_FALSE(same_elements(product_of(mixed_a, mixed_b, 5), upward_alone)) << "the data do not tell the modes apart";
}

// An exception raised on any thread is raised on the caller, as if its own
// loop had raised it: here only the last rows overflow.
TEST_P(Threads, TheExceptionsOfEveryThreadReachTheCaller) {
  Vector A(320 * 64, 1.0), B(64 * 320, 1.0);
  for (std::size_t e = 319 * 64; e < A.size(); ++e) A[e] = 1e300;
  for (double& e : B) e = 1e300;
  for (int repeat = 0; repeat < 5; ++repeat) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const Vector C = product_of(A, B, 7);
    EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW)) << "overflow in the last row, raised on no thread";
    EXPECT_TRUE(std::isinf(C.back()));
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

// A caller cancelled during a call finishes the call first: the call's
// parts, which the pool's threads run, live on its stack.
void* products_until_cancelled(void* calls) {
  for (;;) {
    static_cast<const Calls*>(calls)->run();
    pthread_testcancel();
  }
  return nullptr;
}

TEST_P(Threads, ACallerCancelledDuringACall) {
  const Calls calls(400, 400, 200, random);
  plainbits_set_threads(1);
  const Vector alone = calls.run();
  plainbits_set_threads(4);
  for (int repeat = 0; repeat < 5; ++repeat) {
    pthread_t caller;
    ASSERT_EQ(pthread_create(&caller, nullptr, products_until_cancelled, const_cast<Calls*>(&calls)), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(3 + repeat));
    ASSERT_EQ(pthread_cancel(caller), 0);
    void* result = nullptr;
    ASSERT_EQ(pthread_join(caller, &result), 0);
    EXPECT_EQ(result, PTHREAD_CANCELED);
  }
  EXPECT_TRUE(same_elements(calls.run(), alone)) << "the pool after its callers were cancelled";
}

}  // namespace
