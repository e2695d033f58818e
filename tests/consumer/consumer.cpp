// Uses the installed mylib as any project would, and prints results that are
// exact in double and float: 1 + 2 + ... + 1000, and the norm of (3, 4, 12).
#include <cstdio>
#include <vector>

#include <mylib.h>

int main() {
  std::vector<double> x, ones;
  std::vector<float> xf, onesf;
  for (int i = 1; i <= 1000; ++i) {
    x.push_back(i);
    ones.push_back(1.0);
    xf.push_back(static_cast<float>(i));
    onesf.push_back(1.0f);
  }
  std::printf("scalar %.17g\n", scalar(x, ones));
  std::printf("scalar_cblas %.17g\n", scalar_cblas(x, ones));
  std::printf("scalar_cblas(float) %.9g\n", static_cast<double>(scalar_cblas(xf, onesf)));
  std::printf("norm %.17g\n", norm({3.0, 4.0, 12.0}));
}
