// Four doubles a vector, 16 vector registers: run where the processor has
// AVX. Built with -mavx (plainbits/paths.cmake); no fused multiply-add is
// used.
#include "fp_rules.h"
#include "kernels/make_path.h"

namespace {

using Lanes4 = double __attribute__((vector_size(32)));

// Its complex tiles keep every sum in registers (the baseline's scaled
// one, in half the registers, spills under GCC 14):
// placement of complex_tile<double __vector(4), ...>: no-spill
// placement of complex_tile<float __vector(8), ...>: no-spill
// Its small products are read in place by a tile of their own:
// placement of direct_tile<double __vector(4), ...>: aligned, no-spill
// placement of direct_tile<float __vector(8), ...>: aligned, no-spill
struct AvxConfig {
  // gemv, rows: 3 x 4 rows at once: per group and block of 4 columns, 4
  // half-row loads and 4 inserts, 4 multiplies by x's halves, 4 unpacks and
  // 4 adds into its sum. Not prefetched: on the Zen 3 guest, alternated
  // with the rows prefetched 64 doubles ahead, dgemv T of 1700 took 528-544
  // us against 555-573, and of 4000 4.35-4.47 ms against 4.58-4.59.
  static constexpr std::size_t matrix_vector_groups = 3;
  static constexpr std::size_t matrix_vector_prefetch_ahead = 0;
  // dtrsv and dtrmv along rows: 4 x 4 rows at once, not prefetched (at
  // n = 1700 dtrsv UTN took 270 us, against 275 with 3 x 4 rows, 287 to
  // 394 prefetching a line 32 to 256 doubles ahead, 312 with gemv's
  // prefetch each step).
  static constexpr std::size_t triangular_groups = 4;
  static constexpr std::size_t triangular_prefetch_ahead = 0;
  // gemv, columns: blocks of 8 columns read down together, 2 vectors of rows a step.
  static constexpr std::size_t column_block_columns = 8;
  static constexpr std::size_t column_block_vectors = 2;
  // symv: blocks of 2 x 4 columns read down together, 2 vectors of rows a
  // step: per step 16 loads, 32 multiplies, 32 shuffles and 32 adds, each
  // sum's chain 8 adds a step (the sums spill less than with 3 x 3).
  static constexpr std::size_t symmetric_panel_groups = 2;
  static constexpr std::size_t symmetric_panel_vectors = 2;
  // gemm: a tile of 6 x 8 elements of C, all 16 registers: 12 sums, 2
  // vectors of B, 1 broadcast of A and 1 product.
  static constexpr std::size_t tile_rows = 6;
  static constexpr std::size_t tile_vectors = 2;
  // Four steps of k a turn, so that one step's loads and broadcasts overlap
  // the last one's adds.
  static constexpr std::size_t tile_steps_a_turn = 4;
  // Small products read their operands in place with the same tile
  // (kernels/direct.h): its six rows' pointers and twelve sums fit.
  static constexpr bool direct_product = true;
  // gemm's blocks where the caches are not named (32 KiB L1d, 512 KiB L2).
  static constexpr std::size_t depth_block = 336;
  static constexpr std::size_t column_block = 64;
  static constexpr std::size_t row_block = 2040;
  // Horner: 12 x 4 points at once, the points read from L1 at each step.
  static constexpr std::size_t horner_vectors = 12;
  // axpy: 4 vectors a step.
  static constexpr std::size_t axpy_vectors = 4;
  static constexpr bool horner_points_reread = true;
};

}  // namespace

namespace plainbits {
extern const Path avx_path = make_path<Lanes4, AvxConfig>(PLAINBITS_PATH_NAME, [] { return PLAINBITS_PATH_RUNS_HERE; });
}
