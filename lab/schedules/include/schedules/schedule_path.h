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
  // Whether this processor executes the path's instruction set.
  bool (*runs_here)();
  std::size_t lanes;  // doubles a vector
  // Row-major M x N matrix A times x into b (M elements), matrix_vector_rows
  // rows at a time.
  void (*matrix_vector)(const double* A, const double* x, double* b, std::size_t M, std::size_t N);
  std::size_t matrix_vector_rows;
  // Row-major M x L matrix A times L x N matrix B added to C (M x N, +0.0 to
  // start), in tiles of tile_rows x tile_columns, blocks of depth_block
  // values of k and of row_block rows, with scratch for a block of k of B
  // packed (N rounded up to tile_columns, times depth_block doubles) and for a
  // block of A packed (row_block * depth_block doubles).
  void (*matrix_matrix)(const double* A, const double* B, double* C, std::size_t M, std::size_t L, std::size_t N,
                        double* b_panels, double* a_panels);
  std::size_t tile_rows, tile_columns, depth_block, row_block;
  // y[i] = the Horner evaluation at x[i] of the `count` coefficients, count >= 1,
  // horner_points points at a time.
  void (*horner)(const double* coeff, std::size_t count, const double* x, double* y, std::size_t N);
  std::size_t horner_points;

  // The ceilings of this path's vectors. mul_add[n] runs mul_add_chains[n]
  // independent pairs of chains of p = p * a and s = s + p, each rounded,
  // `steps` steps each; the lab takes the fastest count, whatever the core's
  // latencies.
  static constexpr std::size_t chain_counts = 4;
  std::size_t mul_add_chains[chain_counts];
  double (*mul_add[chain_counts])(double a, double b, std::uint64_t steps);
  // fused_chains chains of v = v * a + b fused into one rounding, which the
  // fixed order forbids; null where the path has no fused multiply-add, and
  // run only where fused_runs_here() says the processor has one.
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

// The paths built in, widest first, the baseline one last: one translation
// unit of this folder each, compiled for its instruction set, and listed by
// the build (lab/CMakeLists.txt), which generates this array.
extern const SchedulePath* const built_schedule_paths[];
extern const std::size_t built_schedule_path_count;

// D's result is written in chunks of whole vectors of points that stay in L1.
constexpr std::size_t horner_chunk_capacity = 512;
inline std::size_t horner_chunk_points(const SchedulePath& path) {
  return horner_chunk_capacity - horner_chunk_capacity % path.horner_points;
}
