// The baseline path: two doubles a vector, which every x86-64 processor
// (SSE2) and every 64-bit Arm processor (NEON) executes, and which the
// compiler splits into scalars elsewhere. NEON has a fused multiply-add;
// on x86-64 it is the FMA3 extension, compiled for that function alone and
// run only where the processor has it.
#include "fp_rules.h"
#include "path_factory.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace {

using Lanes2 = double __attribute__((vector_size(16)));

struct BaselineBlocking {
  // B: 8 x 2 rows at once: per group and block of 2 columns, 2 row loads,
  // 2 multiplies by x, 2 unpacks and 2 adds into its sum.
  static constexpr std::size_t matrix_vector_groups = 8;
  // No prefetch: the processor's own follows the 16 rows (see avx.cpp).
  static constexpr std::size_t matrix_vector_prefetch_ahead = 0;
  // C: a tile of 4 x 4 elements of C: 8 sums, 2 vectors of B, 1 broadcast
  // (16 registers on x86-64).
  static constexpr std::size_t tile_rows = 4;
  static constexpr std::size_t tile_vectors = 2;
  static constexpr bool tile_unrolled = false;  // its k a step a turn (unrolled, GCC no longer aligns it)
  // C's blocks for the caches: 256 values of k (a panel of B, 8 KiB, in
  // L1) and 128 rows (their part of A, 256 KiB, in L2).
  static constexpr std::size_t depth_block = 256;
  static constexpr std::size_t row_block = 128;
  // D: 6 x 2 points at once.
  static constexpr std::size_t horner_vectors = 6;
  // The chains and their points fit the registers.
  static constexpr bool horner_points_reread = false;
  // Ceilings: pairs of chains of the unfused probe (two registers each, up to
  // 14 of x86-64's 16), chains of the fused one, and sums and streams of the
  // read probe.
  static constexpr std::size_t mul_add_chains[SchedulePath::chain_counts] = {4, 5, 6, 7};
  static constexpr std::size_t fused_chains = 12;
  static constexpr std::size_t read_sums = 12;
  static constexpr std::size_t read_streams[SchedulePath::stream_counts] = {1, 2, 4, 6};
};

#if defined(__x86_64__)
struct Fused {
  __attribute__((target("fma"))) static Lanes2 apply(Lanes2 s, Lanes2 a, Lanes2 b) { return _mm_fmadd_pd(s, a, b); }
};
#elif defined(__aarch64__)
struct Fused {
  static Lanes2 apply(Lanes2 s, Lanes2 a, Lanes2 b) { return vfmaq_f64(b, s, a); }
};
#endif

}  // namespace

#if defined(__x86_64__)
extern const SchedulePath baseline_path = make_schedule_path<Lanes2, BaselineBlocking, Fused>(
    "sse2", [] { return true; }, [] { return __builtin_cpu_supports("fma") != 0; });
#elif defined(__aarch64__)
extern const SchedulePath baseline_path =
    make_schedule_path<Lanes2, BaselineBlocking, Fused>("neon", [] { return true; }, [] { return true; });
#else
extern const SchedulePath baseline_path = make_schedule_path<Lanes2, BaselineBlocking>("generic", [] { return true; });
#endif
