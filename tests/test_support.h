#pragma once
// Helpers shared by the unit tests.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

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
