#include "benchmark.h"

#include <cmath>

#include "fp_rules.h"

double benchmark_A(const std::vector<double>& x, const std::vector<double>& y) {
  double sum = 0.0;
  for (std::uint32_t i = 0; i < x.size(); ++i) {
    sum = x[i] * y[i] + sum;
  }
  return sum;
}

double norm2(const std::vector<double>& x) {
  double s = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    s = x[i] * x[i] + s;
  }
  return std::sqrt(s);
}

double scalar_kahan(const std::vector<double>& x, const std::vector<double>& y) {
  double sum = 0.0;
  double c = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double prod = x[i] * y[i];
    const double yk = prod - c;
    const double t = sum + yk;
    c = (t - sum) - yk;  // the rounding error of the addition above
    sum = t;
  }
  return sum;
}
