#pragma once
// What each instruction set's translation unit provides: loops over raw
// arrays, so that nothing of the standard library is compiled with that
// instruction set (an inline function compiled for AVX-512 in one unit could be
// the copy the linker keeps for all).
#include <cstddef>

struct SchedulePath {
  const char* name;
  // Row-major M x N matrix A times x into b (M elements).
  void (*matrix_vector)(const double* A, const double* x, double* b, std::size_t M, std::size_t N);
  // Row-major M x L matrix A times L x N matrix B into C (M x N, zeroed), with
  // a scratch panel of L * panel_columns doubles.
  void (*matrix_matrix)(const double* A, const double* B, double* C, std::size_t M, std::size_t L, std::size_t N,
                        double* panel);
  std::size_t panel_columns;
  // y[i] = the Horner evaluation at x[i] of the `count` coefficients, count >= 1.
  void (*horner)(const double* coeff, std::size_t count, const double* x, double* y, std::size_t N);
};
