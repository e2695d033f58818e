#pragma once
// Helpers shared by the unit tests.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

inline std::uint64_t bits_of(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline ::testing::AssertionResult same_bits(double actual, double expected) {
  const bool both_nan = std::isnan(actual) && std::isnan(expected);
  if (both_nan || bits_of(actual) == bits_of(expected)) {
    return ::testing::AssertionSuccess();
  }
  std::ostringstream message;
  message << std::hexfloat << "got " << actual << ", expected " << expected;
  return ::testing::AssertionFailure() << message.str();
}

// Element by element, bit for bit (a NaN matches any NaN).
inline ::testing::AssertionResult same_vector(const std::vector<double>& actual, const std::vector<double>& expected) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << actual.size() << " elements, expected " << expected.size();
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (auto same = same_bits(actual[i], expected[i]); !same) return same << " at element " << i;
  }
  return ::testing::AssertionSuccess();
}

inline double two_to(int exponent) { return std::ldexp(1.0, exponent); }

// (1 + 2^-30)^2 = 1 + 2^-29 + 2^-60: rounded before it meets -(1 + 2^-29) it
// cancels to 0; a fused multiply-add leaves 2^-60.
const double a30 = 1.0 + two_to(-30);
const double minus_a29 = -(1.0 + two_to(-29));

// 1 followed by `count` terms that each vanish against it but not against each
// other: summed in any other grouping (vector lanes, pairs), they add up first.
inline std::vector<double> one_then_tiny(int count, double tiny) {
  std::vector<double> v(static_cast<std::size_t>(count) + 1, tiny);
  v[0] = 1.0;
  return v;
}

// Names each case of a parameterized table by its `name` field, in test names
// and in failure messages.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& param_info) const {
    return param_info.param.name;
  }
};

// The tables of cases live in this namespace, where gtest finds how to print
// a case: by its name.
namespace test_cases {
template <class Case>
auto operator<<(std::ostream& out, const Case& test_case) -> decltype(test_case.name, out) {
  return out << test_case.name;
}
}  // namespace test_cases
