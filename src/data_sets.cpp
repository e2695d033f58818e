#include "data_sets.h"

#include "fp_rules.h"

double pattern(std::uint32_t n) { return static_cast<double>(n % 219 + 1); }

void fill_pattern(std::vector<double>& x) {
  for (std::uint32_t i = 0; i < x.size(); ++i) {
    x[i] = pattern(i);
  }
}

void fill_pattern_and_reciprocals(std::vector<double>& x, std::vector<double>& y) {
  for (std::uint32_t i = 0; i < x.size(); ++i) {
    const double xi = pattern(i);
    x[i] = xi;
    y[i] = 1.0 / xi;
  }
}

void fill_matrix(std::vector<double>& matrix, std::uint32_t rows, std::uint32_t cols) {
  for (std::uint32_t i = 0; i < rows; ++i) {
    for (std::uint32_t j = 0; j < cols; ++j) {
      matrix[i * cols + j] = pattern(i + j);
    }
  }
}
