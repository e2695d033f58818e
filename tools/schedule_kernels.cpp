// Times each runnable path of plainbits' loops alone, on data that stays in the
// caches, so that a change to a tile, a group or a blocking shows apart from
// the memory's noise: the best of REPETITIONS calls of each.
//
//   schedule-kernels B ROWS COLUMNS REPETITIONS     matrix-vector (e.g. B 48 1700 2000: 650 KiB, in L2)
//   schedule-kernels C N REPETITIONS [PATH]         N x N matrix product (e.g. C 1000 3, this machine's blocks)
//   schedule-kernels D POINTS COEFFICIENTS REPETITIONS   Horner (e.g. D 4800 14 3000: points in L1)
//   schedule-kernels split THREADS REPETITIONS N...     gemm, gemv and Horner of size N on one thread and
//                                                       on THREADS, every call split, the pool awake and
//                                                       after a pause: where splitting pays
//
// Pin it to one core (taskset -c N) and alternate the builds compared.
#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "blocking.h"
#include "driver/data_sets.h"
#include "dispatch.h"
#include "path.h"
#include "drivers/product.h"
#include "plainbits/plainbits.h"
#include "threads.h"

namespace {

template <class Call>
double best_seconds(int repetitions, Call call) {
  double best = 1e300;
  for (int r = 0; r < repetitions; ++r) {
    const auto start = std::chrono::steady_clock::now();
    call();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds < best) best = seconds;
  }
  return best;
}

int usage() {
  std::fprintf(stderr,
               "usage: schedule-kernels B ROWS COLUMNS REPETITIONS | C N REPETITIONS [PATH] |"
               " D POINTS COEFFICIENTS REPETITIONS\n");
  return 2;
}

std::uint32_t size_argument(const char* text) { return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)); }

}  // namespace

// One thread against `threads`, alternated, every call split, at each size:
// the time each takes, and the work that plainbits estimates for the call.
int split(int argc, char** argv) {
  const auto threads = static_cast<std::int64_t>(std::strtol(argv[2], nullptr, 10));
  const int repetitions = std::atoi(argv[3]);
  plainbits::set_minimum_parallel_work_ns(0.0);
  for (int i = 4; i < argc; ++i) {
    const std::uint32_t n = size_argument(argv[i]);
    const MatrixMatrixData C = matrix_matrix_data(n, n, n);
    const MatrixVectorData B = matrix_vector_data(n * 8, n * 8);
    const HornerData D = horner_data(14, n * n);
    std::vector<double> out(static_cast<std::size_t>(n) * n * 64);
    const auto in = static_cast<std::int64_t>(n);
    const auto calls = {std::make_pair("gemm", std::function<void()>([&] {
                          plainbits_dgemm(101, 111, 111, in, in, in, 1.0, C.A.data(), in, C.B.data(), in, 0.0, out.data(), in);
                        })),
                        std::make_pair("gemv", std::function<void()>([&] {
                          plainbits_dgemv(101, 111, 8 * in, 8 * in, 1.0, B.A.data(), 8 * in, B.x.data(), 1, 0.0, out.data(), 1);
                        })),
                        std::make_pair("horner", std::function<void()>([&] {
                          plainbits_dhorner(14, D.coeff.data(), in * in, D.x.data(), 1, out.data(), 1);
                        }))};
    for (const auto& [name, call] : calls) {
      // Split twice: right after another call (the pool's threads still
      // spinning), and after a pause in which they have gone to sleep.
      double alone = 1e300, awake = 1e300, woken = 1e300;
      for (int r = 0; r < repetitions; ++r) {
        plainbits_set_threads(1);
        alone = std::min(alone, best_seconds(1, call));
        plainbits_set_threads(threads);
        call();
        awake = std::min(awake, best_seconds(1, call));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        woken = std::min(woken, best_seconds(1, call));
      }
      std::printf("%-6s n %5u: 1 thread %9.2f us; %lld threads %9.2f us awake, %9.2f us after a pause: %.2f and %.2f"
                  " times as fast\n",
                  name, n, alone * 1e6, static_cast<long long>(threads), awake * 1e6, woken * 1e6, alone / awake,
                  alone / woken);
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  if (std::string(argv[1]) == "split") return split(argc, argv);
  const std::string kernel = argv[1];
  const std::uint32_t first = size_argument(argv[2]);
  for (const plainbits::Path* path : plainbits::runnable_paths()) {  // bench's own data, as its blocks fill theirs
    double seconds = 0.0, pairs = 0.0;
    if (kernel == "B" && argc == 5) {
      const std::uint32_t columns = size_argument(argv[3]);
      const MatrixVectorData data = matrix_vector_data(first, columns);
      std::vector<double> b(first);
      seconds = best_seconds(std::atoi(argv[4]), [&] {
        path->f64.matrix_vector_rows(data.A.data(), columns, data.x.data(), b.data(), first, columns, false);
      });
      pairs = static_cast<double>(first) * columns;
    } else if (kernel == "C" && (argc == 4 || argc == 5)) {
      if (argc == 5 && std::string(argv[4]) != path->name) continue;
      const MatrixMatrixData data = matrix_matrix_data(first, first, first);
      std::vector<double> C(static_cast<std::size_t>(first) * first);
      const plainbits::Blocking& blocking = plainbits::machine_blocking(*path);
      const auto n = static_cast<std::ptrdiff_t>(first);
      plainbits_set_threads(1);
      seconds = best_seconds(std::atoi(argv[3]), [&] {
        plainbits::product(path->f64, blocking, {data.A.data(), n, 1}, {data.B.data(), n, 1}, C.data(), first, first, first,
                           first);
      });
      pairs = static_cast<double>(first) * first * first;
    } else if (kernel == "D" && argc == 5) {
      const std::uint32_t coefficients = size_argument(argv[3]);
      if (coefficients == 0) return usage();
      const HornerData data = horner_data(coefficients, first);
      std::vector<double> y(first);
      seconds = best_seconds(std::atoi(argv[4]), [&] {
        path->f64.horner(data.coeff.data(), coefficients, data.x.data(), y.data(), first);
      });
      pairs = static_cast<double>(first) * (coefficients - 1);
    } else {
      return usage();
    }
    std::printf("%-8s %s best %.2f us, %.2f pairs per ns\n", path->name, kernel.c_str(), seconds * 1e6,
                pairs / seconds * 1e-9);
  }
  return 0;
}
