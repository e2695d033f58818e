#pragma once
// bench's data sets, filled from the repeating pattern 1, 2, ..., 219, so that
// the kernels' results are known in advance.
#include <cstdint>
#include <vector>

// The pattern's value at n: (n mod 219) + 1, exact as a double.
double pattern(std::uint32_t n);

// x[i] = pattern(i).
void fill_pattern(std::vector<double>& x);

// x[i] = pattern(i) and y[i] = 1 / x[i], in one pass; y holds x.size() elements.
void fill_pattern_and_reciprocals(std::vector<double>& x, std::vector<double>& y);

// Element (i, j) of a rows x cols row-major matrix is pattern(i + j).
void fill_matrix(std::vector<double>& matrix, std::uint32_t rows, std::uint32_t cols);
