// Times each runnable path's micro-kernels alone, on data that stays in the
// caches, so that a change to a tile, a group or a blocking shows apart from
// the memory's noise: the best of REPETITIONS calls of each.
//
//   schedule-kernels B ROWS COLUMNS REPETITIONS     matrix-vector (e.g. B 48 1700 2000: 650 KiB, in L2)
//   schedule-kernels C N REPETITIONS [PATH]         N x N matrix product (e.g. C 1000 3, blocks as bench-lab's)
//   schedule-kernels D POINTS COEFFICIENTS REPETITIONS   Horner (e.g. D 4800 14 3000: points in L1)
//
// Pin it to one core (taskset -c N) and alternate the builds compared.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "aligned_doubles.h"
#include "schedules.h"
#include "schedules/schedule_path.h"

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

std::vector<double> filled(std::size_t count, double first, double step, std::size_t period) {
  std::vector<double> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = first + static_cast<double>(i % period) * step;
  return values;
}

void report(const SchedulePath& path, const char* what, double seconds, double pairs) {
  std::printf("%-8s %s best %.2f us, %.2f pairs per ns\n", path.name, what, seconds * 1e6, pairs / seconds * 1e-9);
}

int usage() {
  std::fprintf(stderr,
               "usage: schedule-kernels B ROWS COLUMNS REPETITIONS | C N REPETITIONS [PATH] |"
               " D POINTS COEFFICIENTS REPETITIONS\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  const std::string kernel = argv[1];
  const std::size_t first = std::strtoul(argv[2], nullptr, 10);
  for (const SchedulePath* path : runnable_schedule_paths()) {
    if (kernel == "B" && argc == 5) {
      const std::size_t columns = std::strtoul(argv[3], nullptr, 10);
      const std::vector<double> A = filled(first * columns, 1.0, 0.125, 7), x = filled(columns, 0.5, 0.25, 5);
      std::vector<double> b(first);
      const double s = best_seconds(std::atoi(argv[4]), [&] { path->matrix_vector(A.data(), x.data(), b.data(), first, columns); });
      report(*path, "B", s, static_cast<double>(first) * static_cast<double>(columns));
    } else if (kernel == "C" && (argc == 4 || argc == 5)) {
      if (argc == 5 && std::string(argv[4]) != path->name) continue;
      const std::size_t n = first;
      const std::vector<double> A = filled(n * n, 1.0, 0.125, 7), B = filled(n * n, 0.5, 0.25, 5);
      std::vector<double> C(n * n);
      const std::size_t padded = (n + path->tile_columns - 1) / path->tile_columns * path->tile_columns;
      const AlignedDoubles b_panels = aligned_doubles(padded * path->depth_block);
      const AlignedDoubles a_panels = aligned_doubles(path->row_block * path->depth_block);
      const double s = best_seconds(std::atoi(argv[3]), [&] {
        C.assign(C.size(), 0.0);  // each call starts from +0.0, as the schedule's result is created
        path->matrix_matrix(A.data(), B.data(), C.data(), n, n, n, b_panels.data.get(), a_panels.data.get());
      });
      report(*path, "C", s, static_cast<double>(n) * static_cast<double>(n) * static_cast<double>(n));
    } else if (kernel == "D" && argc == 5) {
      const std::size_t count = std::strtoul(argv[3], nullptr, 10);
      if (count == 0) return usage();
      const std::vector<double> coeff = filled(count, 0.5, 0.0625, 3), x = filled(first, 0.25, 0.125, 6);
      std::vector<double> y(first);
      const double s = best_seconds(std::atoi(argv[4]), [&] { path->horner(coeff.data(), count, x.data(), y.data(), first); });
      report(*path, "D", s, static_cast<double>(first) * static_cast<double>(count - 1));
    } else {
      return usage();
    }
  }
  return 0;
}
