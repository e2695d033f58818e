// Compiler flags: -mavx
// (read by lab/CMakeLists.txt.) Four doubles a vector, 16 vector registers,
// run where the processor has AVX. Its fused
// multiply-add (FMA3) is an extension of its own, compiled for that function
// alone and run only where the processor has it.
#include <immintrin.h>

#include "fp_rules.h"
#include "path_factory.h"

namespace {

using Lanes4 = double __attribute__((vector_size(32)));

struct AvxBlocking {
  // B: 3 x 4 rows at once: per group and block of 4 columns, 4 half-row
  // loads and 4 inserts, 4 multiplies by x's halves (2 registers), 4 unpacks
  // and 4 adds into its sum. 12 rows measured 1.2x the old 16 rows (a full
  // transpose after the loads), 16 rows with this plan 0.98x of 12 (L2-resident
  // matrix on the Zen 5 guest, g++ 12).
  static constexpr std::size_t matrix_vector_groups = 3;
  // Each row prefetched 64 doubles (8 lines) ahead: 1.17 times as fast as
  // without, and none is 1.18-1.20 times as fast on AVX-512 and 1.06-1.11 on SSE2
  // (bench's 22 MiB matrix, from L3, on the Zen 5 guest, alternated six
  // times in one sitting).
  static constexpr std::size_t matrix_vector_prefetch_ahead = 64;
  // C: a tile of 6 x 8 elements of C, all 16 registers: 12 sums, 2 vectors
  // of B, 1 broadcast of A and 1 product; per step of k 2 loads, 6
  // broadcasts, 12 multiplies and 12 adds, four steps a turn, no spill (g++
  // 12). On the Zen 3 guest, alternated twice in one sitting against the
  // 4 x 12 tile (512 x 64 blocks, a third vector of B read from memory):
  // 45.5-45.8 ms against 47.3-48.2 ms, 0.86 of the unfused vector ceiling
  // against 0.82, 1.04-1.05 times dgemm's time against 1.09-1.11.
  static constexpr std::size_t tile_rows = 6;
  static constexpr std::size_t tile_vectors = 2;
  static constexpr bool tile_unrolled = true;
  // C's blocks for the caches: 256 values of k, so that a panel of B (16 KiB)
  // stays in the 32 KiB L1, and 120 rows, their part of A (240 KiB) in L2.
  static constexpr std::size_t depth_block = 256;
  static constexpr std::size_t row_block = 120;
  // D: 12 x 4 points at once. A step's multiply and add are both on a
  // point's chain, so 12 vectors cover two pairs a cycle at a 3-cycle
  // multiply and add; the 16 registers hold the 12 sums, and the points are
  // read from L1 as operands at each step (1.37x the speed of points
  // hoisted into registers and spilled, L1-resident points on the Zen 5
  // guest, g++ 12).
  static constexpr std::size_t horner_vectors = 12;
  static constexpr bool horner_points_reread = true;
  // Ceilings: pairs of chains of the unfused probe (two registers each, up to
  // 14 of the 16), chains of the fused one, and sums and streams of the read
  // probe.
  static constexpr std::size_t mul_add_chains[SchedulePath::chain_counts] = {4, 5, 6, 7};
  static constexpr std::size_t fused_chains = 12;
  static constexpr std::size_t read_sums = 12;
  static constexpr std::size_t read_streams[SchedulePath::stream_counts] = {1, 2, 4, 6};
};

struct Fused {
  __attribute__((target("fma"))) static Lanes4 apply(Lanes4 s, Lanes4 a, Lanes4 b) { return _mm256_fmadd_pd(s, a, b); }
};

}  // namespace

extern const SchedulePath avx_path = make_schedule_path<Lanes4, AvxBlocking, Fused>(
    "avx", [] { return __builtin_cpu_supports("avx") != 0; }, [] { return __builtin_cpu_supports("fma") != 0; });
