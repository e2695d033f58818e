// Four doubles a vector, 16 vector registers, run where the processor has
// AVX. Built with -mavx (plainbits/paths.cmake). Its fused multiply-add
// (FMA3) is an extension of its own, compiled for that function alone and run
// only where the processor has it.
#include <immintrin.h>

#include "fp_rules.h"
#include "probe_path_factory.h"

namespace {

using Lanes4 = double __attribute__((vector_size(32)));

struct AvxCounts {
  // Pairs of chains of the unfused probe (two registers each, up to 14 of the
  // 16), chains of the fused one, and sums and streams of the read probe.
  static constexpr std::size_t mul_add_chains[ProbePath::chain_counts] = {4, 5, 6, 7};
  static constexpr std::size_t fused_chains = 12;
  static constexpr std::size_t read_sums = 12;
  static constexpr std::size_t read_streams[ProbePath::stream_counts] = {1, 2, 4, 6};
};

struct Fused {
  __attribute__((target("fma"))) static Lanes4 apply(Lanes4 s, Lanes4 a, Lanes4 b) { return _mm256_fmadd_pd(s, a, b); }
};

}  // namespace

extern const ProbePath avx_probes = make_probe_path<Lanes4, AvxCounts, Fused>(
    PLAINBITS_PATH_NAME, [] { return PLAINBITS_PATH_RUNS_HERE; }, [] { return __builtin_cpu_supports("fma") != 0; });
