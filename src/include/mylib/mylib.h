#pragma once
// Reference routines beside the benchmark: a plain dot product and two handed
// to the BLAS, each checking that the lengths agree, and a Euclidean norm.
// A length mismatch ends the process through a failed assertion, in every
// build type.
#include <vector>

// Sum of x[i]*y[i], i ascending, one rounded operation at a time.
double scalar(const std::vector<double>& x, const std::vector<double>& y);

// Dot product computed by the BLAS (cblas_ddot / cblas_sdot); its summation
// order is the BLAS's own.
double scalar_cblas(const std::vector<double>& x, const std::vector<double>& y);
float scalar_cblas(const std::vector<float>& x, const std::vector<float>& y);

// sqrt of the sum of x[i]*x[i], i ascending, without scaling.
double norm(const std::vector<double>& x);
