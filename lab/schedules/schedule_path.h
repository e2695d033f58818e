#pragma once
// What each instruction set's translation unit provides: loops over raw
// arrays, so that nothing of the standard library is compiled with that
// instruction set (an inline function compiled for AVX-512 in one unit could be
// the copy the linker keeps for all), and the blocking factors they use, so
// that the tests can cross every one of them.
#include <cstddef>
#include <cstdint>

struct SchedulePath {
  const char* name;
  std::size_t lanes;  // doubles a vector
  // Row-major M x N matrix A times x into b (M elements), matrix_vector_rows
  // rows at a time.
  void (*matrix_vector)(const double* A, const double* x, double* b, std::size_t M, std::size_t N);
  std::size_t matrix_vector_rows;
  // Row-major M x L matrix A times L x N matrix B into C (M x N), with scratch
  // for one packed panel of B (L * tile_columns doubles) and for A packed
  // whole (M rounded up to tile_rows, times L); tiles of tile_rows x
  // tile_columns.
  void (*matrix_matrix)(const double* A, const double* B, double* C, std::size_t M, std::size_t L, std::size_t N,
                        double* b_panels, double* a_panels);
  std::size_t tile_rows, tile_columns;
  // y[i] = the Horner evaluation at x[i] of the `count` coefficients, count >= 1,
  // horner_points points at a time.
  void (*horner)(const double* coeff, std::size_t count, const double* x, double* y, std::size_t N);
  std::size_t horner_points;

  // The ceilings of this path's vectors. mul_add[n] runs mul_add_chains[n]
  // independent chains of v = v * a + b, rounded after the multiply and after
  // the add, `steps` steps each; the lab takes the fastest count, whatever
  // the core's latency.
  static constexpr std::size_t chain_counts = 4;
  std::size_t mul_add_chains[chain_counts];
  double (*mul_add[chain_counts])(double a, double b, std::uint64_t steps);
  // The same fused into one rounding (fused_chains chains), which the fixed
  // order forbids; null where the path has no fused multiply-add, and run
  // only where fused_runs_here() says the processor has one.
  double (*fused_mul_add)(double a, double b, std::uint64_t steps);
  std::size_t fused_chains;
  bool (*fused_runs_here)();
  // The sum of count doubles, read with this path's loads into sums kept in
  // registers, in read_streams[n] parts side by side; the lab takes the
  // fastest count at each size.
  static constexpr std::size_t stream_counts = 4;
  std::size_t read_streams[stream_counts];
  double (*read_all[stream_counts])(const double* values, std::size_t count);
};

// The paths built in, one a translation unit of this folder, each compiled
// for its instruction set: the portable one, and on x86-64 AVX and AVX-512.
extern const SchedulePath portable_path;
#if defined(__x86_64__)
extern const SchedulePath avx512_path, avx_path;
#endif

// D's result is written in chunks of whole vectors of points that stay in L1.
constexpr std::size_t horner_chunk_capacity = 512;
inline std::size_t horner_chunk_points(const SchedulePath& path) {
  return horner_chunk_capacity - horner_chunk_capacity % path.horner_points;
}
