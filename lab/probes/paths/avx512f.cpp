// Eight doubles a vector, 32 vector registers, and a fused multiply-add in the
// instruction set itself; run where the processor has AVX-512F. Built with
// -mavx512f (plainbits/paths.cmake).
#include <immintrin.h>

#include "fp_rules.h"
#include "probe_path_factory.h"

namespace {

using Lanes8 = double __attribute__((vector_size(64)));

struct Avx512Counts {
  // Pairs of chains of the unfused probe (two registers each, up to 30 of the
  // 32), chains of the fused one, and sums and streams of the read probe.
  static constexpr std::size_t mul_add_chains[ProbePath::chain_counts] = {8, 10, 12, 15};
  static constexpr std::size_t fused_chains = 24;
  static constexpr std::size_t read_sums = 16;
  static constexpr std::size_t read_streams[ProbePath::stream_counts] = {1, 2, 4, 8};
};

struct Fused {
  static Lanes8 apply(Lanes8 s, Lanes8 a, Lanes8 b) { return _mm512_fmadd_pd(s, a, b); }
};

}  // namespace

extern const ProbePath avx512f_probes = make_probe_path<Lanes8, Avx512Counts, Fused>(
    PLAINBITS_PATH_NAME, [] { return PLAINBITS_PATH_RUNS_HERE; }, [] { return true; });
