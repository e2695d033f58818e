#pragma once
// bench's data sets, filled from the repeating pattern 1, 2, ..., 219, so that
// the kernels' results are known in advance. bench's blocks fill their own
// vectors with the fill functions; the lab and the tests build the same data
// at any size with the builders.
#include <cstdint>
#include <vector>

// Block B's guard row: its elements times x, which holds their reciprocals,
// sum to exactly the row's length.
constexpr std::uint32_t guard_row = 17;

// The pattern's value at n: (n mod 219) + 1, exact as a double.
double pattern(std::uint32_t n);

// x[i] = pattern(i).
void fill_pattern(std::vector<double>& x);

// x[i] = pattern(i) and y[i] = 1 / x[i], in one pass; y holds x.size() elements.
void fill_pattern_and_reciprocals(std::vector<double>& x, std::vector<double>& y);

// Element (i, j) of a rows x cols row-major matrix is pattern(i + j).
void fill_matrix(std::vector<double>& matrix, std::uint32_t rows, std::uint32_t cols);

// fill_matrix, and x[j] = 1 / A[guard_row][j] (row guard_row mod rows, for a
// matrix of fewer rows); x holds cols elements.
void fill_matrix_and_guard_reciprocals(std::vector<double>& A, std::vector<double>& x, std::uint32_t rows,
                                       std::uint32_t cols);

// The builders: vectors of the sizes given, filled as bench's blocks fill theirs.

// Blocks A and 5B: x = pattern, y = 1 / x.
struct DotData {
  std::vector<double> x, y;
};
DotData dot_data(std::uint32_t n);

// Block 5A: x = pattern.
std::vector<double> pattern_vector(std::uint32_t n);

// Block B: the pattern matrix and the reciprocals of its guard row.
struct MatrixVectorData {
  std::vector<double> A, x;
};
MatrixVectorData matrix_vector_data(std::uint32_t rows, std::uint32_t cols);

// Block C: two pattern matrices, M x L and L x N.
struct MatrixMatrixData {
  std::vector<double> A, B;
};
MatrixMatrixData matrix_matrix_data(std::uint32_t M, std::uint32_t L, std::uint32_t N);

// Block D: the coefficients 1, 2, ... and the points, both the pattern.
struct HornerData {
  std::vector<double> coeff, x;
};
HornerData horner_data(std::uint32_t coefficients, std::uint32_t points);
