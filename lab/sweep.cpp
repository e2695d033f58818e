/*
 * Times four kernels over working sets that grow geometrically from 4 KiB to at least four times
 * the last-level cache, so that their rates can be set against the ceilings at each size.
 * register_sweep passes the size in bytes as the benchmark's argument. Each sweep function turns
 * it into an element count, builds its data before the timed iterations, and afterwards reports
 * operations, bytes and dependent additions computed from that count.
 */
#include "sweep.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "benchmark.h"
#include "counters.h"
#include "data_sets.h"
#include "disturbance.h"

namespace {

// bench's counters at this size, and the kernel against its latency bound of
// `additions` dependent additions and its bytes read.
void set_sweep_counters(benchmark::State& state, const Ceilings& ceilings, double operations, double bytes,
                        double additions) {
  set_rate_counters(state, operations, bytes);
  state.counters["working_set_bytes"] = bytes;
  ceilings.report_ceilings(state, {ComputeBound::latency, additions}, bytes);
}

// Rounds down: 4096 bytes at 16 an element (one double of x, one of y) give 256.
std::uint32_t elements(const benchmark::State& state, std::size_t bytes_per_element) {
  return static_cast<std::uint32_t>(static_cast<std::size_t>(state.range(0)) / bytes_per_element);
}

void sweep_A(benchmark::State& state, const Ceilings& ceilings) {
  const std::uint32_t n = elements(state, 16);
  const DotData data = dot_data(n);
  run_iterations(state, [&] { benchmark::DoNotOptimize(benchmark_A(data.x, data.y)); });
  set_sweep_counters(state, ceilings, 2.0 * n, 16.0 * n, n);
}

void sweep_norm2(benchmark::State& state, const Ceilings& ceilings) {
  const std::uint32_t n = elements(state, 8);
  const std::vector<double> x = pattern_vector(n);
  run_iterations(state, [&] { benchmark::DoNotOptimize(norm2(x)); });
  set_sweep_counters(state, ceilings, 2.0 * n, 8.0 * n, n);
}

// Operations stay at 2 an element, as in sweep_A, so the two rates compare directly; the latency
// bound takes 4 dependent additions an element.
void sweep_kahan(benchmark::State& state, const Ceilings& ceilings) {
  const std::uint32_t n = elements(state, 16);
  const DotData data = dot_data(n);
  run_iterations(state, [&] { benchmark::DoNotOptimize(scalar_kahan(data.x, data.y)); });
  set_sweep_counters(state, ceilings, 2.0 * n, 16.0 * n, 4.0 * n);
}

// A square matrix whose elements, with x and the result, fill the working set.
void sweep_B(benchmark::State& state, const Ceilings& ceilings) {
  // The root covers the matrix alone: 4096 bytes are 512 doubles, so n = 22, and the 44 doubles of
  // x and b bring the counted bytes to 4224.
  const auto n = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(state.range(0)) / 8.0));
  const MatrixVectorData data = matrix_vector_data(n, n);
  std::vector<double> b;
  run_iterations(state, [&] {
    b = benchmark_B(data.A, data.x);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  });
  // The leading 1.0 makes n * n a double product; in 32 bits it would wrap from n = 65536.
  set_sweep_counters(state, ceilings, 2.0 * n * n, 8.0 * (1.0 * n * n + 2.0 * n), 1.0 * n * n);
}

}  // namespace

void register_sweep(const Ceilings& ceilings, bool quick) {
  const std::int64_t smallest = 4 * 1024;
  const auto largest = static_cast<std::int64_t>(4 * last_level_cache(ceilings.caches()));
  const int multiplier = quick ? 8 : 2;
  const std::pair<const char*, void (*)(benchmark::State&, const Ceilings&)> families[] = {
      {"sweep/A", sweep_A}, {"sweep/5A", sweep_norm2}, {"sweep/5B", sweep_kahan}, {"sweep/B", sweep_B}};
  for (const auto& [name, function] : families) {
    auto* family = register_lab_benchmark(name, function, ceilings);
    // The bound lets in the first size at or above largest: with largest at 128 MiB and multiplier
    // 8, the sizes end at 16 MiB and 128 MiB.
    for (std::int64_t bytes = smallest; bytes < largest * multiplier; bytes *= multiplier) {
      family->Arg(bytes);
    }
  }
}
