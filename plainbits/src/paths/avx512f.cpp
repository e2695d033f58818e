// Eight doubles a vector, 32 vector registers: run where the processor has
// AVX-512F. Built with -mavx512f (plainbits/paths.cmake); no fused
// multiply-add is used.
#include "fp_rules.h"
#include "kernels/make_path.h"

namespace {

using Lanes8 = double __attribute__((vector_size(64)));

// Its tile runs a step a turn, and prefetches as it goes; gemv's rows are
// prefetched ahead:
// placement of register_tile<double __vector(8), ...>: prefetching
// placement of matrix_vector_rows<double __vector(8), ...>: prefetching
struct Avx512Config {
  // gemv, rows: 2 x 8 rows at once: per group and block of 8 columns, 8
  // half-row loads and 8 inserts, 8 multiplies by x's halves, 16 shuffles
  // and 8 adds into its sum. Each row prefetched 64 doubles ahead.
  static constexpr std::size_t matrix_vector_groups = 2;
  static constexpr std::size_t matrix_vector_prefetch_ahead = 64;
  // dtrsv and dtrmv along rows: gemv's groups and prefetch.
  static constexpr std::size_t triangular_groups = 2;
  static constexpr std::size_t triangular_prefetch_ahead = 64;
  // gemv, columns: blocks of 8 columns read down together, 4 vectors of rows a step.
  static constexpr std::size_t column_block_columns = 8;
  static constexpr std::size_t column_block_vectors = 4;
  // symv: blocks of 2 x 8 columns read down together, 2 vectors of rows a
  // step: per step 32 loads, 64 multiplies, 96 shuffles and 64 adds.
  static constexpr std::size_t symmetric_panel_groups = 2;
  static constexpr std::size_t symmetric_panel_vectors = 2;
  // gemm: a tile of 8 x 24 elements of C: 24 sums, 3 vectors of B, 1
  // broadcast; per step of k 3 loads, 8 broadcasts, 24 multiplies and 24 adds.
  static constexpr std::size_t tile_rows = 8;
  static constexpr std::size_t tile_vectors = 3;
  // Small products are packed too: read in place, this tile's rows take
  // more registers than there are (its sums or pointers spill).
  static constexpr bool direct_product = false;
  // A step of k a turn: with four, GCC 12 hoists the next steps' loads and
  // spills the sums.
  static constexpr std::size_t tile_steps_a_turn = 1;
  // gemm's blocks where the caches are not named (48 KiB L1d, 1 MiB L2): 512
  // values of k (an 8-row panel of A, 32 KiB, in L1), 96 columns of B (384
  // KiB, in L2), 2048 rows of A (8 MiB, in L3).
  static constexpr std::size_t depth_block = 512;
  static constexpr std::size_t column_block = 96;
  static constexpr std::size_t row_block = 2048;
  // Horner: 12 x 8 points at once (25 registers), the points in registers of
  // their own.
  static constexpr std::size_t horner_vectors = 12;
  // axpy: 4 vectors a step.
  static constexpr std::size_t axpy_vectors = 4;
  static constexpr bool horner_points_reread = false;
};

}  // namespace

namespace plainbits {
extern const Path avx512f_path =
    make_path<Lanes8, Avx512Config>(PLAINBITS_PATH_NAME, [] { return PLAINBITS_PATH_RUNS_HERE; });
}
