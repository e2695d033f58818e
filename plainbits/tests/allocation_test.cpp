// Every call that needs scratch, with its allocations failing: the first
// alone, or every one from the first on, or a later one. The result is the
// plain loops' bits all the same (the call computes without the scratch it
// could not have), never a part of it, and never a status that skips it.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plainbits/plainbits.h"
#include "reference.h"
#include "test_data.h"
#include "threads.h"
#include "tuning.h"

namespace {

// Allocations counted from when a case arms them: number `fail_at` fails
// (counted from 1), and every one after it where `fail_after` is set.
struct Failures {
  long fail_at = 0;  // 0: none fail
  bool fail_after = false;
  long made = 0;
  bool fails() {
    if (fail_at == 0) return false;
    ++made;
    return made == fail_at || (fail_after && made > fail_at);
  }
} failures;

}  // namespace

// The library's scratch (aligned_alloc) and its counters (new (nothrow))
// come through here in this program.
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  if (failures.fails()) {
    errno = ENOMEM;
    return nullptr;
  }
  void* data = nullptr;
  return posix_memalign(&data, alignment, size) == 0 ? data : nullptr;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (failures.fails()) return nullptr;
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (failures.fails()) return nullptr;
  try {
    return ::operator new[](size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

using test_data::mixed;
using test_data::same_elements;
using test_data::Vector;

constexpr int R = PLAINBITS_ROW_MAJOR, Col = PLAINBITS_COL_MAJOR, N = PLAINBITS_NO_TRANS, T = PLAINBITS_TRANS;

// A call on the inputs, into `out`, beside the plain loops' result of it.
struct Case {
  std::string name;
  std::size_t out_size;
  std::function<int(const Vector& in, double* out)> call, loops;
};

int gemm_loops(int layout, int ta, int tb, std::int64_t m, std::int64_t n, std::int64_t k, double alpha, const Vector& in,
               std::int64_t lda, std::int64_t ldb, double beta, double* C, std::int64_t ldc) {
  reference::dgemm(layout, ta, tb, m, n, k, alpha, in.data(), lda, in.data() + 70000, ldb, beta, C, ldc);
  return PLAINBITS_OK;
}

// symv's plain loop: y(i) from beta, then A(i, j) * x(j), j ascending, A(i,
// j) from the stored triangle (uplo of the layout's storage).
int symv_loops(int layout, int uplo, std::int64_t n, double alpha, const double* A, std::int64_t lda, const double* x,
               std::int64_t incx, double beta, double* y, std::int64_t incy) {
  for (std::int64_t i = 0; i < n; ++i) {
    double& yi = reference::entry(y, n, incy, i);
    double sum = reference::start(beta, yi);
    for (std::int64_t j = 0; j < n; ++j) {
      const bool stored = uplo == PLAINBITS_UPPER ? i <= j : i >= j;
      const std::int64_t r = stored ? i : j, c = stored ? j : i;
      const double a = layout == Col ? A[r + c * lda] : A[r * lda + c];
      sum = reference::term(sum, alpha, a * reference::entry(const_cast<double*>(x), n, incx, j));
    }
    yi = sum;
  }
  return PLAINBITS_OK;
}

// Complex gemm of 90 x 70 x 60, alpha and beta complex; cgemm's operands
// the same bytes read as floats (an arbitrary NaN among them a NaN).
int zgemm_call(int layout, int ta, int tb, const Vector& in, double* C) {
  const double alpha[2] = {0.5, -0.25}, beta[2] = {0.75, 0.5};
  return plainbits_zgemm(layout, ta, tb, 90, 70, 60, alpha, in.data(), layout == Col ? 60 : 90, in.data() + 70000,
                         layout == Col ? 60 : 70, beta, C, layout == Col ? 90 : 70);
}
// cgemm's operands and C the doubles' values as floats, all finite: a
// double's bytes read as floats would bring NaNs, and the sign of a NaN
// made from NaNs is the compiler's choice of operand order (GCC 14 takes
// other ones in the plain loop than in the kernels).
int cgemm_call(int layout, int ta, int tb, const Vector& in, double* C) {
  const float alpha[2] = {0.5f, -0.25f}, beta[2] = {0.75f, 0.5f};
  float a[2 * 90 * 60], b[2 * 70 * 60];
  for (std::size_t i = 0; i < 2 * 90 * 60; ++i) a[i] = static_cast<float>(in[i]);
  for (std::size_t i = 0; i < 2 * 70 * 60; ++i) b[i] = static_cast<float>(in[70000 + i]);
  for (std::size_t i = 0; i < 90 * 70; ++i) {  // each double of C the bytes of one complex float
    const float start[2] = {static_cast<float>(C[i]), static_cast<float>(-C[i] / 3)};
    std::memcpy(&C[i], start, sizeof start);
  }
  return plainbits_cgemm(layout, ta, tb, 90, 70, 60, alpha, a, 60, b, 60, beta, C, 70);
}

const Case cases[] = {
    {"gemm", 300 * 200,
     [](const Vector& in, double* C) { return plainbits_dgemm(R, N, N, 300, 200, 150, 1.0, in.data(), 150, in.data() + 70000, 200, 0.0, C, 200); },
     [](const Vector& in, double* C) { return gemm_loops(R, N, N, 300, 200, 150, 1.0, in, 150, 200, 0.0, C, 200); }},
    {"gemm_column_major_transposed", 300 * 200,
     [](const Vector& in, double* C) { return plainbits_dgemm(Col, T, N, 300, 200, 150, 1.0, in.data(), 150, in.data() + 70000, 150, 0.0, C, 300); },
     [](const Vector& in, double* C) { return gemm_loops(Col, T, N, 300, 200, 150, 1.0, in, 150, 150, 0.0, C, 300); }},
    {"gemm_short_alpha_beta", 300 * 200,
     [](const Vector& in, double* C) { return plainbits_dgemm(R, N, T, 300, 200, 9, -0.5, in.data(), 9, in.data() + 70000, 9, 0.75, C, 200); },
     [](const Vector& in, double* C) { return gemm_loops(R, N, T, 300, 200, 9, -0.5, in, 9, 9, 0.75, C, 200); }},
    {"gemv_strided_x", 300,
     [](const Vector& in, double* y) { return plainbits_dgemv(R, N, 300, 200, 1.0, in.data(), 200, in.data() + 70000, 2, 0.0, y, 1); },
     [](const Vector& in, double* y) { reference::dgemv(R, N, 300, 200, 1.0, in.data(), 200, in.data() + 70000, 2, 0.0, y, 1); return 0; }},
    {"gemv_alpha_beta_backwards", 300,
     [](const Vector& in, double* y) { return plainbits_dgemv(Col, T, 200, 300, 2.0, in.data(), 200, in.data() + 70000, -1, -1.0, y, -1); },
     [](const Vector& in, double* y) { reference::dgemv(Col, T, 200, 300, 2.0, in.data(), 200, in.data() + 70000, -1, -1.0, y, -1); return 0; }},
    {"symv_strided_upper", 300,
     [](const Vector& in, double* y) { return plainbits_dsymv(Col, PLAINBITS_UPPER, 300, -1.0, in.data(), 300, in.data() + 100000, -2, 0.5, y, 1); },
     [](const Vector& in, double* y) { return symv_loops(Col, PLAINBITS_UPPER, 300, -1.0, in.data(), 300, in.data() + 100000, -2, 0.5, y, 1); }},
    {"symv_row_major_upper_strided_y", 900,
     [](const Vector& in, double* y) { return plainbits_dsymv(R, PLAINBITS_UPPER, 300, 1.0, in.data(), 301, in.data() + 100000, 1, 0.0, y, 3); },
     [](const Vector& in, double* y) { return symv_loops(R, PLAINBITS_UPPER, 300, 1.0, in.data(), 301, in.data() + 100000, 1, 0.0, y, 3); }},
    {"syrk_lower", 300 * 300,
     [](const Vector& in, double* C) { return plainbits_dsyrk(R, PLAINBITS_LOWER, N, 300, 8, 1.0, in.data(), 8, 0.0, C, 300); },
     [](const Vector& in, double* C) { reference::dsyrk(R, PLAINBITS_LOWER, N, 300, 8, 1.0, in.data(), 8, 0.0, C, 300); return 0; }},
    {"syrk_upper_column_major_transposed", 300 * 300,
     [](const Vector& in, double* C) { return plainbits_dsyrk(Col, PLAINBITS_UPPER, T, 300, 140, 0.5, in.data(), 140, 2.0, C, 300); },
     [](const Vector& in, double* C) { reference::dsyrk(Col, PLAINBITS_UPPER, T, 300, 140, 0.5, in.data(), 140, 2.0, C, 300); return 0; }},
    // Level 3 through gemm's kernels: their bits where every allocation is
    // made (tested against the plain loops elsewhere) whatever fails.
    {"trsm_left_lower_column_major", 150 * 200,
     [](const Vector& in, double* B) { return plainbits_dtrsm(Col, PLAINBITS_LEFT, PLAINBITS_LOWER, N, PLAINBITS_NON_UNIT, 150, 200, 0.5, in.data(), 150, B, 150); },
     [](const Vector& in, double* B) { return plainbits_dtrsm(Col, PLAINBITS_LEFT, PLAINBITS_LOWER, N, PLAINBITS_NON_UNIT, 150, 200, 0.5, in.data(), 150, B, 150); }},
    {"trmm_right_upper_transposed", 150 * 200,
     [](const Vector& in, double* B) { return plainbits_dtrmm(R, PLAINBITS_RIGHT, PLAINBITS_UPPER, T, PLAINBITS_UNIT, 150, 200, -1.0, in.data(), 200, B, 200); },
     [](const Vector& in, double* B) { return plainbits_dtrmm(R, PLAINBITS_RIGHT, PLAINBITS_UPPER, T, PLAINBITS_UNIT, 150, 200, -1.0, in.data(), 200, B, 200); }},
    {"symm_left_upper", 150 * 200,
     [](const Vector& in, double* C) { return plainbits_dsymm(Col, PLAINBITS_LEFT, PLAINBITS_UPPER, 150, 200, 1.0, in.data(), 150, in.data() + 70000, 150, 0.5, C, 150); },
     [](const Vector& in, double* C) { return plainbits_dsymm(Col, PLAINBITS_LEFT, PLAINBITS_UPPER, 150, 200, 1.0, in.data(), 150, in.data() + 70000, 150, 0.5, C, 150); }},
    // dtrsv and dtrmv in blocks, x strided through a contiguous copy; the
    // generic loop's bits (the same chains) where it cannot be had.
    {"trsv_lower_strided_x", 599,
     [](const Vector& in, double* x) { return plainbits_dtrsv(Col, PLAINBITS_LOWER, N, PLAINBITS_NON_UNIT, 300, in.data(), 300, x, 2); },
     [](const Vector& in, double* x) { return plainbits_dtrsv(Col, PLAINBITS_LOWER, N, PLAINBITS_NON_UNIT, 300, in.data(), 300, x, 2); }},
    {"trsv_upper_transposed_backwards", 898,
     [](const Vector& in, double* x) { return plainbits_dtrsv(R, PLAINBITS_UPPER, T, PLAINBITS_UNIT, 300, in.data(), 300, x, -3); },
     [](const Vector& in, double* x) { return plainbits_dtrsv(R, PLAINBITS_UPPER, T, PLAINBITS_UNIT, 300, in.data(), 300, x, -3); }},
    {"trmv_upper_strided_x", 599,
     [](const Vector& in, double* x) { return plainbits_dtrmv(R, PLAINBITS_UPPER, N, PLAINBITS_NON_UNIT, 300, in.data(), 300, x, 2); },
     [](const Vector& in, double* x) { return plainbits_dtrmv(R, PLAINBITS_UPPER, N, PLAINBITS_NON_UNIT, 300, in.data(), 300, x, 2); }},
    {"trmv_lower_transposed_backwards", 599,
     [](const Vector& in, double* x) { return plainbits_dtrmv(Col, PLAINBITS_LOWER, T, PLAINBITS_UNIT, 300, in.data(), 300, x, -2); },
     [](const Vector& in, double* x) { return plainbits_dtrmv(Col, PLAINBITS_LOWER, T, PLAINBITS_UNIT, 300, in.data(), 300, x, -2); }},
    // Complex gemm: C's start values made before its product's scratch is asked for (beta not 0 or 1).
    {"zgemm_conjugated_alpha_beta", 2 * 90 * 70,
     [](const Vector& in, double* C) { return zgemm_call(Col, PLAINBITS_CONJ_TRANS, N, in, C); },
     [](const Vector& in, double* C) { return zgemm_call(Col, PLAINBITS_CONJ_TRANS, N, in, C); }},
    {"cgemm_row_major", 90 * 70,
     [](const Vector& in, double* C) { return cgemm_call(R, N, PLAINBITS_CONJ_TRANS, in, C); },
     [](const Vector& in, double* C) { return cgemm_call(R, N, PLAINBITS_CONJ_TRANS, in, C); }},
    {"syr2k_lower_transposed", 150 * 150,
     [](const Vector& in, double* C) { return plainbits_dsyr2k(Col, PLAINBITS_LOWER, T, 150, 300, -1.0, in.data(), 300, in.data() + 70000, 300, 1.0, C, 150); },
     [](const Vector& in, double* C) { return plainbits_dsyr2k(Col, PLAINBITS_LOWER, T, 150, 300, -1.0, in.data(), 300, in.data() + 70000, 300, 1.0, C, 150); }},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// On one thread and on three, every product split.
class WithoutScratch : public ::testing::TestWithParam<std::tuple<Case, int>> {
 protected:
  void SetUp() override {
    // Under an emulator whose threads do not start, the environment's one thread only.
    if (std::getenv("PLAINBITS_THREADS") != nullptr && std::get<1>(GetParam()) != 1) GTEST_SKIP() << "one thread only here";
    plainbits::set_minimum_parallel_work_ns(0.0);
    plainbits::set_thread_limit(64);
    plainbits_set_threads(std::get<1>(GetParam()));
  }
  void TearDown() override {
    failures = {};
    plainbits_set_threads(0);
    plainbits::set_thread_limit(0);
    plainbits::set_minimum_parallel_work_ns(plainbits::tuning::minimum_parallel_work_ns);
  }
};

TEST_P(WithoutScratch, TheSameBitsWhateverAllocationFails) {
  const Case& c = std::get<0>(GetParam());
  std::mt19937_64 random(50);
  const Vector in = mixed(140000, random), start = mixed(c.out_size, random);
  Vector expected = start;
  c.loops(in, expected.data());
  long allocations = 0;  // how many the call makes where none fails
  {
    Vector out = start;
    failures = {1 << 30, false, 0};
    ASSERT_EQ(c.call(in, out.data()), PLAINBITS_OK);
    allocations = failures.made;
    failures = {};
    ASSERT_TRUE(same_elements(out, expected)) << "with every allocation made";
  }
  ASSERT_GT(allocations, 0) << "the case needs no scratch: it tests nothing";
  for (long fail_at = 1; fail_at <= allocations; ++fail_at) {
    for (const bool fail_after : {false, true}) {
      Vector out = start;
      failures = {fail_at, fail_after, 0};
      const int status = c.call(in, out.data());
      failures = {};
      EXPECT_EQ(status, PLAINBITS_OK) << "allocation " << fail_at << (fail_after ? " on" : " alone") << " failing";
      EXPECT_TRUE(same_elements(out, expected)) << "allocation " << fail_at << (fail_after ? " on" : " alone") << " failing";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, WithoutScratch, ::testing::Combine(::testing::ValuesIn(cases), ::testing::Values(1, 3)),
                         [](const ::testing::TestParamInfo<std::tuple<Case, int>>& param_info) {
                           return std::get<0>(param_info.param).name + "_on_" + std::to_string(std::get<1>(param_info.param)) +
                                  "_threads";
                         });

}  // namespace
