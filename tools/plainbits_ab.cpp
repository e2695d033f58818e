// Two builds of plainbits, each loaded from its own shared object into one
// process, timed call for call in turn, so that a host whose speed drifts
// slows both alike: for comparing a change to the library against the build
// before it, on one core or many.
//
//   plainbits-ab BASE.so NEW.so ROUNDS gemm N [THREADS]    N x N times N x N, row-major; or MxNxK
//   plainbits-ab BASE.so NEW.so ROUNDS gemv N [THREADS]    N x N, row-major; or MxN
//
// THREADS (default: each library's own default) goes to plainbits_set_threads
// of both. Prints each one's best and median, and the ratio NEW/BASE of
// each, with the share of rounds in which NEW was the faster. Pin it
// (taskset -c ...).
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Gemm = int (*)(int, int, int, std::int64_t, std::int64_t, std::int64_t, double, const double*, std::int64_t,
                     const double*, std::int64_t, double, double*, std::int64_t);
using Gemv = int (*)(int, int, std::int64_t, std::int64_t, double, const double*, std::int64_t, const double*,
                     std::int64_t, double, double*, std::int64_t);
using SetThreads = int (*)(std::int64_t);

struct Library {
  Gemm gemm = nullptr;
  Gemv gemv = nullptr;
  SetThreads set_threads = nullptr;
};

bool load(const char* file, Library& library) {
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "plainbits-ab: %s\n", dlerror());
    return false;
  }
  library.gemm = reinterpret_cast<Gemm>(dlsym(handle, "plainbits_dgemm"));
  library.gemv = reinterpret_cast<Gemv>(dlsym(handle, "plainbits_dgemv"));
  library.set_threads = reinterpret_cast<SetThreads>(dlsym(handle, "plainbits_set_threads"));
  if (library.gemm == nullptr || library.gemv == nullptr || library.set_threads == nullptr) {
    std::fprintf(stderr, "plainbits-ab: %s is no plainbits\n", file);
    return false;
  }
  return true;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    std::fprintf(stderr, "usage: plainbits-ab BASE.so NEW.so ROUNDS gemm|gemv N [THREADS]\n");
    return 2;
  }
  Library base, changed;
  if (!load(argv[1], base) || !load(argv[2], changed)) return 1;
  const int rounds = std::atoi(argv[3]);
  const std::string kernel = argv[4];
  std::int64_t m = 0, n = 0, k = 0;
  char* end = nullptr;
  m = n = k = std::strtoll(argv[5], &end, 10);
  if (*end == 'x') {
    n = std::strtoll(end + 1, &end, 10);
    k = *end == 'x' ? std::strtoll(end + 1, &end, 10) : 0;
  }
  if (rounds < 1 || m < 1 || n < 1 || k < 1 || *end != '\0' || (kernel != "gemm" && kernel != "gemv")) {
    std::fprintf(stderr, "usage: plainbits-ab BASE.so NEW.so ROUNDS gemm|gemv N [THREADS]\n");
    return 2;
  }
  if (argc == 7) {
    base.set_threads(std::strtoll(argv[6], nullptr, 10));
    changed.set_threads(std::strtoll(argv[6], nullptr, 10));
  }
  const auto rows = static_cast<std::size_t>(m), columns = static_cast<std::size_t>(n), depth = static_cast<std::size_t>(k);
  const bool gemm = kernel == "gemm";
  std::vector<double> A(rows * (gemm ? depth : columns)), B(gemm ? depth * columns : columns), C(gemm ? rows * columns : rows);
  for (std::size_t i = 0; i < A.size(); ++i) A[i] = static_cast<double>(i % 7) - 3.0;
  for (std::size_t i = 0; i < B.size(); ++i) B[i] = static_cast<double>(i % 5) * 0.25;
  const auto call = [&](const Library& library) {
    const auto start = std::chrono::steady_clock::now();
    if (gemm) {
      library.gemm(101, 111, 111, m, n, k, 1.0, A.data(), k, B.data(), n, 0.0, C.data(), n);
    } else {
      library.gemv(101, 111, m, n, 1.0, A.data(), n, B.data(), 1, 0.0, C.data(), 1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  call(base);  // each library's pool made, and the data in place
  call(changed);
  std::vector<double> base_s, new_s;
  int new_faster = 0;
  for (int r = 0; r < rounds; ++r) {
    const bool base_first = r % 2 == 0;  // which goes first alternates too
    const double first = call(base_first ? base : changed), second = call(base_first ? changed : base);
    base_s.push_back(base_first ? first : second);
    new_s.push_back(base_first ? second : first);
    new_faster += new_s.back() < base_s.back();
  }
  const double base_best = *std::min_element(base_s.begin(), base_s.end());
  const double new_best = *std::min_element(new_s.begin(), new_s.end());
  std::printf("%s %s: base best %.3f ms median %.3f ms, new best %.3f ms median %.3f ms, new/base best %.3f "
              "median %.3f, new faster in %d of %d rounds\n",
              kernel.c_str(), argv[5], base_best * 1e3, median(base_s) * 1e3, new_best * 1e3,
              median(new_s) * 1e3, new_best / base_best, median(new_s) / median(base_s), new_faster, rounds);
  return 0;
}
