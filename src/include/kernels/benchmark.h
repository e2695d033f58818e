#pragma once
// The timed kernels. Each is a plain loop whose order of operations is fixed:
// every multiplication and addition is one rounded double operation, in the
// order written, with one accumulator per result.
#include <cstdint>
#include <vector>

// Dot product: sum of x[i]*y[i], i ascending. y must hold at least x.size()
// elements; x must hold fewer than 2^32.
double benchmark_A(const std::vector<double>& x, const std::vector<double>& y);

// Euclidean norm: sqrt of the sum of x[i]*x[i], i ascending, without scaling.
double norm2(const std::vector<double>& x);

// Dot product with Kahan compensation; the final compensation is not added.
double scalar_kahan(const std::vector<double>& x, const std::vector<double>& y);

// Row-major M x N matrix A times vector x; N = x.size(), M = A.size() / N.
std::vector<double> benchmark_B(const std::vector<double>& A, const std::vector<double>& x);

// Row-major M x L matrix A times L x N matrix B, loops i, j, k;
// L = A.size() / M, N = B.size() / L.
std::vector<double> benchmark_C(const std::vector<double>& A, const std::vector<double>& B, std::uint32_t M);

// Horner's scheme: y[i] = coeff[0] + coeff[1]*x[i] + ... + coeff[p-1]*x[i]^(p-1).
std::vector<double> benchmark_D(const std::vector<double>& coeff, const std::vector<double>& x);
