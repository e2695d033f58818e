// A competitor for the shared caches: reads a buffer over and over for a
// while, so that a measurement on another core can be taken beside a
// neighbour that streams through the shared L3, as other tenants of a shared
// machine do. Not measured code: built with the project's flags, nothing more.
//
//   l3-competitor [MIB [SECONDS]]   (default 24 MiB for 60 s)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  const long mib = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 24;
  const double seconds = argc > 2 ? std::strtod(argv[2], nullptr) : 60.0;
  if (argc > 3 || mib <= 0 || seconds <= 0) {
    std::fprintf(stderr, "usage: l3-competitor [MIB [SECONDS]]\n");
    return 2;
  }
  std::vector<double> buffer(static_cast<std::size_t>(mib) * 1024 * 1024 / sizeof(double), 1.0);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  double sum = 0.0;
  while (std::chrono::steady_clock::now() < end) {
    for (const double value : buffer) sum += value;
  }
  return sum == -1.0 ? 1 : 0;  // the sum is used, so the reads are kept
}
