// Compiler flags: -mavx512f
// (read by lab/CMakeLists.txt.) Eight doubles a vector, 32 vector registers,
// and a fused multiply-add in the instruction set itself; run where the
// processor has AVX-512F.
#include <immintrin.h>

#include "fp_rules.h"
#include "path_factory.h"

namespace {

using Lanes8 = double __attribute__((vector_size(64)));

struct Avx512Blocking {
  // B: 2 x 8 rows at once: per group and block of 8 columns, 8 half-row
  // loads and 8 inserts, 8 multiplies by x's halves, 16 shuffles (two
  // stages of the transpose) and 8 adds into its sum. 1.2x the old full
  // transpose (L2-resident matrix on the Zen 5 guest, g++ 12); 8 and 24
  // rows slower than 16 with bench's matrix from L3 (0.62 and 0.57 ms best
  // against 0.45, alternated six times).
  static constexpr std::size_t matrix_vector_groups = 2;
  // No prefetch: the processor's own follows the 16 rows (see avx.cpp).
  static constexpr std::size_t matrix_vector_prefetch_ahead = 0;
  // C: a tile of 8 x 24 elements of C: 24 sums, 3 vectors of B, 1 broadcast;
  // per step of k 3 loads, 8 broadcasts, 24 multiplies and 24 adds. Alone,
  // its operands in L1, it runs at 0.93-0.96 of the unfused vector ceiling
  // on the Zen 5 guest; 12 x 2, 6 x 4 and four steps a turn within 3% of it,
  // 4 x 6 and 4 x 4 below.
  static constexpr std::size_t tile_rows = 8;
  static constexpr std::size_t tile_vectors = 3;
  static constexpr bool tile_unrolled = false;  // its k a step a turn (unrolled, GCC no longer aligns it)
  // C's blocks for the caches: 192 values of k (a panel of B, 36 KiB, in
  // L1) and 192 rows (their part of A, 288 KiB, in L2).
  static constexpr std::size_t depth_block = 192;
  static constexpr std::size_t row_block = 192;
  // D: 12 x 8 points at once (25 registers): 8 only just cover the 8-cycle
  // multiply-then-add latency, and reached 0.89 of the vector ceiling on the
  // Emerald Rapids guest where 12 reach 0.97 (L1-resident points, alternated
  // in one process).
  static constexpr std::size_t horner_vectors = 12;
  // The 32 registers hold the chains and their points (1.7x the speed of
  // points read at each step, L1-resident points on the Zen 5 guest).
  static constexpr bool horner_points_reread = false;
  // Ceilings: pairs of chains of the unfused probe (two registers each, up to
  // 30 of the 32), chains of the fused one, and sums and streams of the read
  // probe.
  static constexpr std::size_t mul_add_chains[SchedulePath::chain_counts] = {8, 10, 12, 15};
  static constexpr std::size_t fused_chains = 24;
  static constexpr std::size_t read_sums = 16;
  static constexpr std::size_t read_streams[SchedulePath::stream_counts] = {1, 2, 4, 8};
};

struct Fused {
  static Lanes8 apply(Lanes8 s, Lanes8 a, Lanes8 b) { return _mm512_fmadd_pd(s, a, b); }
};

}  // namespace

extern const SchedulePath avx512f_path = make_schedule_path<Lanes8, Avx512Blocking, Fused>(
    "avx512f", [] { return __builtin_cpu_supports("avx512f") != 0; }, [] { return true; });
