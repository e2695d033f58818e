#pragma once
// Data for the library's tests: doubles that round differently in any other
// order or fused, the special values, and the paths to run every case on.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dispatch.h"

namespace test_data {

using Vector = std::vector<double>;

// Random doubles of both signs over 2^-40 ... 2^40: sums of such terms round
// differently in almost any other order or with a fused multiply-add.
inline Vector mixed(std::size_t count, std::mt19937_64& random) {
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-40, 40), sign(0, 1);
  Vector v(count);
  for (double& e : v) e = (sign(random) ? -1.0 : 1.0) * std::ldexp(mantissa(random), exponent(random));
  return v;
}

// Mixed data with one in `every` elements replaced by a special value:
// zeros of both signs, infinities, NaN, subnormals, the largest doubles.
inline Vector with_specials(std::size_t count, std::mt19937_64& random, std::size_t every = 4) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double specials[] = {0.0,  -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min(), -1e-310, 1e308, -1e308,
                             std::numeric_limits<double>::max()};
  Vector v = mixed(count, random);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(specials) - 1), which(0, every - 1);
  for (double& e : v) {
    if (which(random) == 0) e = specials[pick(random)];
  }
  return v;
}

// Bit for bit, a NaN matching any NaN.
inline bool same(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

inline ::testing::AssertionResult same_elements(const Vector& actual, const Vector& expected) {
  if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "sizes differ";
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (!same(actual[i], expected[i])) {
      return ::testing::AssertionFailure() << std::hexfloat << "element " << i << ": " << actual[i] << ", expected "
                                           << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Every path built in: one that this processor cannot run is skipped (not
// run), never counted as passed.
inline std::vector<const plainbits::Path*> built() {
  return {plainbits::built_paths, plainbits::built_paths + plainbits::built_path_count};
}

inline bool runs_here(const plainbits::Path& path) {
  for (const plainbits::Path* runnable : plainbits::runnable_paths()) {
    if (runnable == &path) return true;
  }
  return false;
}

// A test fixture over the built paths, each made the active one for its cases.
class OnEveryPath : public ::testing::TestWithParam<const plainbits::Path*> {
 protected:
  void SetUp() override {
    if (!runs_here(path())) GTEST_SKIP() << path().name << " does not run on this processor";
    plainbits::set_active_path(&path());
  }
  void TearDown() override { plainbits::set_active_path(nullptr); }
  const plainbits::Path& path() const { return *GetParam(); }
  std::mt19937_64 random{20261226};
};

inline std::string path_name(const ::testing::TestParamInfo<const plainbits::Path*>& path_info) {
  return path_info.param->name;
}

}  // namespace test_data

namespace plainbits {
// Test names and messages show a path by its name.
inline void PrintTo(const Path* path, std::ostream* out) { *out << path->name; }
}  // namespace plainbits
