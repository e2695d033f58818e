// A caller built with -ffast-math, -march=native and contraction into fused
// multiply-adds (this file's flags, see CMakeLists.txt): through the C++
// header it still gets the plain loop's bits, since the header has no
// arithmetic of its own and the loops are the library's.
#include <cmath>
#include <cstdio>
#include <vector>

#include "plainbits/plainbits.hpp"

int main() {
  const double a30 = 1.0 + std::ldexp(1.0, -30), minus_a29 = -(1.0 + std::ldexp(1.0, -29));
  int failures = 0;
  const auto expect_zero = [&](const char* what, double value) {
    if (value != 0.0 || std::signbit(value)) {
      std::printf("%s: %a, expected +0.0\n", what, value);
      ++failures;
    }
  };
  std::vector<double> rows;
  for (int i = 0; i < 40; ++i) rows.insert(rows.end(), {minus_a29, a30});
  for (const double e : plainbits::gemv(rows, {1.0, a30})) expect_zero("gemv", e);
  for (const double e : plainbits::gemm(rows, {1.0, a30}, 40)) expect_zero("gemm", e);
  for (const double e : plainbits::horner({minus_a29, a30}, std::vector<double>(40, a30))) expect_zero("horner", e);
  expect_zero("dot", plainbits::dot({minus_a29, a30}, {1.0, a30}));
  // 1 then 31 terms of 2^-53: each vanishes against 1 in the plain order; a
  // reordered sum adds them up first.
  std::vector<double> tiny(32, std::ldexp(1.0, -53)), ones(32, 1.0);
  tiny[0] = 1.0;
  if (plainbits::dot(tiny, ones) != 1.0) {
    std::printf("dot reordered: %a\n", plainbits::dot(tiny, ones));
    ++failures;
  }
  std::printf("%d passed, %d failed\n", failures == 0 ? 5 : 0, failures);
  return failures == 0 ? 0 : 1;
}
