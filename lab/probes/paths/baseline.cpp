// The baseline path: two doubles a vector, which every x86-64 processor
// (SSE2) and every 64-bit Arm processor (NEON) executes, and which the
// compiler splits into scalars elsewhere. NEON has a fused multiply-add; on
// x86-64 it is the FMA3 extension, compiled for that function alone and run
// only where the processor has it.
#include "fp_rules.h"
#include "probe_path_factory.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace {

using Lanes2 = double __attribute__((vector_size(16)));

struct BaselineCounts {
  // Pairs of chains of the unfused probe (two registers each, up to 14 of
  // x86-64's 16), chains of the fused one, and sums and streams of the read
  // probe.
  static constexpr std::size_t mul_add_chains[ProbePath::chain_counts] = {4, 5, 6, 7};
  static constexpr std::size_t fused_chains = 12;
  static constexpr std::size_t read_sums = 12;
  static constexpr std::size_t read_streams[ProbePath::stream_counts] = {1, 2, 4, 6};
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
extern const ProbePath baseline_probes = make_probe_path<Lanes2, BaselineCounts, Fused>(
    PLAINBITS_PATH_NAME, [] { return PLAINBITS_PATH_RUNS_HERE; }, [] { return __builtin_cpu_supports("fma") != 0; });
#elif defined(__aarch64__)
extern const ProbePath baseline_probes = make_probe_path<Lanes2, BaselineCounts, Fused>(
    PLAINBITS_PATH_NAME, [] { return PLAINBITS_PATH_RUNS_HERE; }, [] { return true; });
#else
extern const ProbePath baseline_probes =
    make_probe_path<Lanes2, BaselineCounts>(PLAINBITS_PATH_NAME, [] { return PLAINBITS_PATH_RUNS_HERE; });
#endif
