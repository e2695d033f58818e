/*
 * Builds repeatable benchmark inputs from one periodic integer pattern. The fill functions write
 * into vectors already sized by the caller, while the functions returning data allocate the
 * vectors and then call them. Some vectors hold reciprocals of the pattern, which makes the
 * expected dot products easy to predict.
 */
#include "driver/data_sets.h"

#include <cstddef>

#include "fp_rules.h"

// Values run from 1 to 219 and repeat: pattern(218) is 219 and pattern(219) is 1. None is 0, so
// the reciprocals are finite.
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
    // Each product x[i] * y[i] is 1 up to rounding, so the dot product is close to the length.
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

void fill_matrix_and_guard_reciprocals(std::vector<double>& A, std::vector<double>& x, std::uint32_t rows,
                                       std::uint32_t cols) {
  fill_matrix(A, rows, cols);
  // This avoids a modulo by zero below and leaves x as it was.
  if (rows == 0) return;
  // The modulo keeps the row inside a short matrix. That row times x comes close to cols, one per
  // column.
  const std::size_t row = static_cast<std::size_t>(guard_row % rows) * cols;
  for (std::uint32_t j = 0; j < cols; ++j) x[j] = 1.0 / A[row + j];
}

DotData dot_data(std::uint32_t n) {
  DotData data{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
  fill_pattern_and_reciprocals(data.x, data.y);
  return data;
}

std::vector<double> pattern_vector(std::uint32_t n) {
  std::vector<double> x(n, 0.0);
  fill_pattern(x);
  return x;
}

MatrixVectorData matrix_vector_data(std::uint32_t rows, std::uint32_t cols) {
  MatrixVectorData data{std::vector<double>(static_cast<std::size_t>(rows) * cols, 0.0),
                        std::vector<double>(cols, 0.0)};
  fill_matrix_and_guard_reciprocals(data.A, data.x, rows, cols);
  return data;
}

MatrixMatrixData matrix_matrix_data(std::uint32_t M, std::uint32_t L, std::uint32_t N) {
  MatrixMatrixData data{std::vector<double>(static_cast<std::size_t>(M) * L, 0.0),
                        std::vector<double>(static_cast<std::size_t>(L) * N, 0.0)};
  fill_matrix(data.A, M, L);
  fill_matrix(data.B, L, N);
  return data;
}

HornerData horner_data(std::uint32_t coefficients, std::uint32_t points) {
  return {pattern_vector(coefficients), pattern_vector(points)};
}
