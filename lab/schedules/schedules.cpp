// The schedules' entry points: the dimensions as the kernels derive them, the
// result as the kernels create it, and the path of the widest instruction set
// that this processor executes.
#include "schedules/schedules.h"

#include <cstddef>
#include <string>

#include "built_schedule_paths.h"
#include "fp_rules.h"
#include "schedules/aligned_doubles.h"
#include "schedules/schedule_path.h"

const SchedulePath* const built_schedule_paths[] = {BUILT_SCHEDULE_PATHS};
const std::size_t built_schedule_path_count = sizeof built_schedule_paths / sizeof built_schedule_paths[0];

std::vector<const SchedulePath*> runnable_schedule_paths() {
#if defined(__x86_64__)
  __builtin_cpu_init();  // may run before the constructors, from a static initializer
#endif
  std::vector<const SchedulePath*> runnable;
  for (std::size_t i = 0; i < built_schedule_path_count; ++i) {
    if (built_schedule_paths[i]->runs_here()) runnable.push_back(built_schedule_paths[i]);
  }
  return runnable;
}

std::string schedule_path_names() {
  std::string names;
  for (std::size_t i = 0; i < built_schedule_path_count; ++i) {
    names += (i == 0 ? "" : ", ") + std::string(built_schedule_paths[i]->name);
  }
  return names;
}

const SchedulePath& chosen_schedule_path() {
  static const SchedulePath& chosen = *runnable_schedule_paths().front();
  return chosen;
}

const char* schedule_path_name(const SchedulePath& path) { return path.name; }

std::vector<double> schedule_B(const std::vector<double>& A, const std::vector<double>& x, const SchedulePath& path) {
  const std::size_t N = x.size();
  const std::size_t M = A.size() / N;
  std::vector<double> b(M, 0.0);
  path.matrix_vector(A.data(), x.data(), b.data(), M, N);
  return b;
}

std::vector<double> schedule_C(const std::vector<double>& A, const std::vector<double>& B, std::uint32_t M,
                               const SchedulePath& path) {
  const std::size_t L = A.size() / M;
  const std::size_t N = B.size() / L;
  std::vector<double> C(M * N, 0.0);
  if (C.empty()) return C;
  const MatrixMatrixScratch scratch = matrix_matrix_scratch(path, N);
  path.matrix_matrix(A.data(), B.data(), C.data(), M, L, N, scratch.b_panels.data.get(), scratch.a_panels.data.get());
  return C;
}

MatrixMatrixScratch matrix_matrix_scratch(const SchedulePath& path, std::size_t N) {
  const std::size_t padded_columns = (N + path.tile_columns - 1) / path.tile_columns * path.tile_columns;
  return {aligned_doubles(padded_columns * path.depth_block), aligned_doubles(path.row_block * path.depth_block)};
}

std::vector<double> schedule_D(const std::vector<double>& coeff, const std::vector<double>& x,
                               const SchedulePath& path) {
  // The result is written once: each chunk of points is evaluated into a
  // buffer that stays in L1 and appended, so that no element of the fresh
  // result is first zeroed and then overwritten.
  // The destination two chunks ahead is fetched for writing while a chunk
  // computes, so that its misses overlap the arithmetic instead of stalling
  // the append (6% of D's time on the Zen 3 EPYC guest of docs/results, best
  // of 30 alternated runs).
  constexpr std::size_t chunks_ahead = 2, line = 64 / sizeof(double);
  const std::size_t chunk_points = horner_chunk_points(path);
  std::vector<double> y;
  y.reserve(x.size());
  double chunk[horner_chunk_capacity];
  for (std::size_t i = 0; i < x.size(); i += chunk_points) {  // coeff is unread for no points
    const std::size_t points = x.size() - i < chunk_points ? x.size() - i : chunk_points;
    const std::size_t ahead = i + chunks_ahead * chunk_points;
    for (std::size_t e = ahead; e < ahead + chunk_points && e < x.size(); e += line) {
      __builtin_prefetch(y.data() + e, 1);  // within the storage reserved above
    }
    path.horner(coeff.data(), coeff.size(), x.data() + i, chunk, points);
    y.insert(y.end(), chunk, chunk + points);
  }
  return y;
}

std::vector<double> schedule_B(const std::vector<double>& A, const std::vector<double>& x) {
  return schedule_B(A, x, chosen_schedule_path());
}

std::vector<double> schedule_C(const std::vector<double>& A, const std::vector<double>& B, std::uint32_t M) {
  return schedule_C(A, B, M, chosen_schedule_path());
}

std::vector<double> schedule_D(const std::vector<double>& coeff, const std::vector<double>& x) {
  return schedule_D(coeff, x, chosen_schedule_path());
}
