#include "measure/sweep.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "kernels/benchmark.h"
#include "driver/data_sets.h"
#include "model/results_names.h"
#include "model/sweep_points.h"
#include "rate_counters.h"
#include "registration.h"
#include "timed_loop.h"

namespace {

// A point's timed loop, on data of its size.
using TimedPoint = void (*)(benchmark::State& state, const SweepPoint& at);

// A dot product's kernel over two vectors of the point's length (A, scalar_kahan).
template <double (*kernel)(const std::vector<double>&, const std::vector<double>&)>
void time_dot(benchmark::State& state, const SweepPoint& at) {
  const DotData data = dot_data(at.elements);
  run_iterations(state, [&] { benchmark::DoNotOptimize(kernel(data.x, data.y)); });
}

void time_norm2(benchmark::State& state, const SweepPoint& at) {
  const std::vector<double> x = pattern_vector(at.elements);
  run_iterations(state, [&] { benchmark::DoNotOptimize(norm2(x)); });
}

void time_B(benchmark::State& state, const SweepPoint& at) {
  const MatrixVectorData data = matrix_vector_data(at.elements, at.elements);
  std::vector<double> b;
  run_iterations(state, [&] {
    b = benchmark_B(data.A, data.x);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  });
}

// The code of each family the model lists, by the block it sweeps.
TimedPoint timed_point(const std::string& block) {
  if (block == "A") return time_dot<benchmark_A>;
  if (block == "5A") return time_norm2;
  if (block == "5B") return time_dot<scalar_kahan>;
  if (block == "B") return time_B;
  throw std::logic_error("sweep of block " + block + ": no code for its family");
}

// One point: its loop timed, then bench's counters at this size.
void sweep_point(benchmark::State& state, const SweepFamily* family, TimedPoint timed) {
  const SweepPoint at = family->at(state.range(0));
  timed(state, at);
  set_rate_counters(state, at.flops, at.bytes);
  state.counters[key::working_set_bytes] = static_cast<double>(state.range(0));
}

}  // namespace

void register_sweep(const CacheSizes& caches, bool quick) {
  const std::int64_t smallest = 4 * 1024;
  // Where the caches are unknown, to a size beyond one core's share of any cache in use.
  const auto largest = static_cast<std::int64_t>(caches.known() ? 4 * last_level_cache(caches) : 256u << 20);
  const int multiplier = quick ? 8 : 2;
  for (const SweepFamily& family : sweep_families()) {
    auto* registered = register_lab_benchmark(family.name, sweep_point, &family, timed_point(family.block));
    for (std::int64_t bytes = smallest; bytes < largest * multiplier; bytes *= multiplier) {
      registered->Arg(bytes);
    }
  }
}
