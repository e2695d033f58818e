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
  // B: 4 x 4 rows at once: 4 vectors of a block, 4 sums, 4 broadcasts of x.
  static constexpr std::size_t matrix_vector_groups = 4;
  // C: a tile of 4 x 12 elements of C: 12 sums, 3 vectors of B, 1 broadcast.
  static constexpr std::size_t tile_rows = 4;
  static constexpr std::size_t tile_vectors = 3;
  // C's blocks for the caches: 512 values of k and 64 rows (their part of A,
  // 256 KiB, in L2; a panel of B, 48 KiB, read from L2 beside it). At bench's
  // size the best of 25 alternated runs took 57.2-61.8 ms, against 57.6-60.2
  // for 384 x 96, 57.9-63.0 for 256 x 64, 58.8-64.8 for 256 x 128 and
  // 65.5-76.0 for 128 x 128: fewer blocks of k load and store C's sums fewer
  // times.
  static constexpr std::size_t depth_block = 512;
  static constexpr std::size_t row_block = 64;
  // D: 12 x 4 points at once. A step's multiply and add are both on a
  // point's chain, so 12 vectors cover two pairs a cycle at a 3-cycle
  // multiply and add; the 16 registers hold the 12 sums, and the points are
  // read from L1 as operands.
  static constexpr std::size_t horner_vectors = 12;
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
