#include "measure/sweep.h"

#include <cstdint>
#include <vector>

#include "benchmark.h"
#include "data_sets.h"
#include "model/results_names.h"
#include "model/sweep_points.h"
#include "rate_counters.h"
#include "registration.h"
#include "timed_loop.h"

namespace {

SweepPoint point(const benchmark::State& state, const char* family) {
  for (const SweepFamily& f : sweep_families()) {
    if (f.name == family) return f.at(state.range(0));
  }
  return {};
}

// bench's counters at this size.
void set_sweep_counters(benchmark::State& state, const SweepPoint& at) {
  set_rate_counters(state, at.flops, at.bytes);
  state.counters[key::working_set_bytes] = static_cast<double>(state.range(0));
}

void sweep_A(benchmark::State& state) {
  const SweepPoint at = point(state, "sweep/A");
  const DotData data = dot_data(at.elements);
  run_iterations(state, [&] { benchmark::DoNotOptimize(benchmark_A(data.x, data.y)); });
  set_sweep_counters(state, at);
}

void sweep_norm2(benchmark::State& state) {
  const SweepPoint at = point(state, "sweep/5A");
  const std::vector<double> x = pattern_vector(at.elements);
  run_iterations(state, [&] { benchmark::DoNotOptimize(norm2(x)); });
  set_sweep_counters(state, at);
}

void sweep_kahan(benchmark::State& state) {
  const SweepPoint at = point(state, "sweep/5B");
  const DotData data = dot_data(at.elements);
  run_iterations(state, [&] { benchmark::DoNotOptimize(scalar_kahan(data.x, data.y)); });
  set_sweep_counters(state, at);
}

void sweep_B(benchmark::State& state) {
  const SweepPoint at = point(state, "sweep/B");
  const MatrixVectorData data = matrix_vector_data(at.elements, at.elements);
  std::vector<double> b;
  run_iterations(state, [&] {
    b = benchmark_B(data.A, data.x);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  });
  set_sweep_counters(state, at);
}

}  // namespace

void register_sweep(const CacheSizes& caches, bool quick) {
  const std::int64_t smallest = 4 * 1024;
  // Where the caches are unknown, to a size beyond one core's share of any cache in use.
  const auto largest = static_cast<std::int64_t>(caches.known() ? 4 * last_level_cache(caches) : 256u << 20);
  const int multiplier = quick ? 8 : 2;
  const std::pair<const char*, void (*)(benchmark::State&)> families[] = {
      {"sweep/A", sweep_A}, {"sweep/5A", sweep_norm2}, {"sweep/5B", sweep_kahan}, {"sweep/B", sweep_B}};
  for (const auto& [name, function] : families) {
    auto* family = register_lab_benchmark(name, function);
    for (std::int64_t bytes = smallest; bytes < largest * multiplier; bytes *= multiplier) {
      family->Arg(bytes);
    }
  }
}
