// The baseline path: two doubles a vector, which every x86-64 processor
// (SSE2) and every 64-bit Arm processor (NEON) executes, and which the
// compiler splits into scalars elsewhere. No fused multiply-add is used.
#include "fp_rules.h"
#include "kernels/make_path.h"

namespace {

using Lanes2 = double __attribute__((vector_size(16)));

// Its tile runs a step a turn, and prefetches as it goes:
// placement of register_tile<double __vector(2), ...>: prefetching
struct BaselineConfig {
  // gemv, rows: 8 x 2 rows at once: per group and block of 2 columns, 2 row
  // loads, 2 multiplies by x, 2 unpacks and 2 adds into its sum.
  static constexpr std::size_t matrix_vector_groups = 8;
  static constexpr std::size_t matrix_vector_prefetch_ahead = 0;
  // dtrsv and dtrmv along rows: gemv's groups, not prefetched as gemv's are not.
  static constexpr std::size_t triangular_groups = 8;
  static constexpr std::size_t triangular_prefetch_ahead = 0;
  // gemv, columns: blocks of 8 columns read down together, 2 vectors of rows a step.
  static constexpr std::size_t column_block_columns = 8;
  static constexpr std::size_t column_block_vectors = 2;
  // symv: blocks of 4 x 2 columns read down together, 2 vectors of rows a
  // step: per step 16 loads, 32 multiplies, 16 shuffles and 32 adds.
  static constexpr std::size_t symmetric_panel_groups = 4;
  static constexpr std::size_t symmetric_panel_vectors = 2;
  // gemm: a tile of 4 x 4 elements of C: 8 sums, 2 vectors of B, 1
  // broadcast (16 registers on x86-64).
  static constexpr std::size_t tile_rows = 4;
  static constexpr std::size_t tile_vectors = 2;
  // Small products are packed too: read in place, this tile's rows take
  // more registers than there are (its sums or pointers spill).
  static constexpr bool direct_product = false;
  // A step of k a turn: with four, GCC 12 spills the sums of the 16 registers.
  static constexpr std::size_t tile_steps_a_turn = 1;
  // gemm's blocks where the caches are not named (32 KiB L1d, 512 KiB L2).
  static constexpr std::size_t depth_block = 512;
  static constexpr std::size_t column_block = 48;
  static constexpr std::size_t row_block = 2048;
  // Horner: 6 x 2 points at once.
  static constexpr std::size_t horner_vectors = 6;
  // axpy: 4 vectors a step.
  static constexpr std::size_t axpy_vectors = 4;
  static constexpr bool horner_points_reread = false;
};

}  // namespace

namespace plainbits {
extern const Path baseline_path =
    make_path<Lanes2, BaselineConfig>(PLAINBITS_PATH_NAME, [] { return PLAINBITS_PATH_RUNS_HERE; });
}
