// Built as scalar code, like the kernels, so that the chains stay one
// operation after the other exactly as written.
#include "fp_rules.h"
#include "probes.h"

double add_chain(double s, double step, std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) {
    s = s + step;
  }
  return s;
}

double mul_add_chain(double s, double a, double b, std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) {
    s = s * a + b;
  }
  return s;
}

double mul_add_independent(double a, double b, std::uint64_t n) {
  double s[independent_chains];
  for (int j = 0; j < independent_chains; ++j) s[j] = 1.0 + j;
  for (std::uint64_t i = 0; i < n; ++i) {
    for (int j = 0; j < independent_chains; ++j) {
      s[j] = s[j] * a + b;
    }
  }
  double sum = 0.0;
  for (int j = 0; j < independent_chains; ++j) sum = sum + s[j];
  return sum;
}
