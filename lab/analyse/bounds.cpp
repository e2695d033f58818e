#include "bounds.h"

#include <algorithm>

#include "model/results_names.h"
#include "model/thresholds.h"

// bound_s and fraction beside the timing, and the marks that concern them.
Bound Bounds::set_bound(Json& figure, const std::string& what, double bound_s, const std::string& bound,
                        bool disturbed) {
  const bool drifted = drifted_.count(bound) > 0;  // the fraction is as uncertain as that drift
  figure[key::bound] = bound;
  figure[key::bound_s] = bound_s;
  figure[key::ceiling_disturbed] = disturbed ? 1 : 0;
  figure[key::ceiling_drifted] = drifted ? 1 : 0;
  const double fraction = bound_s / figure[key::best_s].get<double>();
  figure[key::fraction] = fraction;
  // Beyond a disturbed ceiling a figure is marked c, not a model error: the
  // bound itself was slowed; beyond a rough one it is marked rough.
  const bool beyond = fraction > above_ceiling_fraction && !disturbed;
  const bool rough = beyond && !ceilings_.settled(bound);
  const bool above = beyond && !rough;
  figure[key::above_ceiling] = above ? 1 : 0;
  figure[key::rough] = rough ? 1 : 0;
  if (above) above_.push_back({{key::figure, what}, {key::fraction, fraction}, {key::bound, bound}});
  return {bound, bound_s, disturbed, drifted, above};
}

void Bounds::chain_model(Json& figure, const Chains& chains) const {
  const auto step_s = ceilings_.step_if_measured(chains.probe);
  if (!step_s) return;
  const double model_s = chains.steps * *step_s;
  Json model = {{key::one_at_a_time_s, model_s},
                {key::probe, chains.probe},
                {key::in_flight, model_s / figure[key::best_s].get<double>()}};
  if (chains.pairs_per_chain > 0) model[key::pairs_per_chain] = chains.pairs_per_chain;
  figure[key::chains] = std::move(model);
}

// A plain kernel: the larger of what its fixed order allows and reading its bytes.
std::optional<Bound> Bounds::kernel_bound(Json& figure, const std::string& what, const ComputeBound& order,
                                          const std::string& read_probe, double bytes, std::optional<Chains> chains) {
  const bool latency = order.kind == ComputeBound::latency;
  const std::string compute_probe = latency ? probe::add_latency : probe::mul_add_throughput;
  const auto step_s = ceilings_.per_step(compute_probe);
  const auto read_s = ceilings_.read_time(read_probe, bytes);
  if (!step_s || !read_s) return std::nullopt;
  const double compute_s = order.count * *step_s;
  figure[key::compute_bound_s] = compute_s;
  figure[key::bandwidth_bound_s] = *read_s;
  const bool compute_binds = compute_s >= *read_s;
  figure[key::binds] = compute_binds ? (latency ? "latency" : "throughput") : "bandwidth";
  const Bound bound = set_bound(figure, what, std::max(compute_s, *read_s), compute_binds ? compute_probe : read_probe,
                                ceilings_.disturbed(compute_probe) || ceilings_.disturbed(read_probe));
  if (chains && compute_binds && !latency) chain_model(figure, *chains);
  return bound;
}

// Reading the block's working set once, at its size's read probe: the bound of `what`.
std::optional<Bound> Bounds::read_once_bound(Json& figure, const std::string& what, const BlockFacts& block) {
  const auto read_s = ceilings_.read_time(block.read_probe(), block.working_set_bytes);
  if (!read_s) return std::nullopt;
  figure[key::binds] = "bandwidth";
  return set_bound(figure, what, *read_s, block.read_probe(), ceilings_.disturbed(block.read_probe()));
}

// The time of `pairs` multiply-then-add pairs at a vector probe's rate, `lanes` pairs a step.
std::optional<double> Bounds::vector_pairs_time(const std::string& probe, double pairs) {
  const auto step_s = ceilings_.per_step(probe);
  const Repetition* fastest = ceilings_.fastest(probe);
  if (!step_s || fastest->counter(key::lanes) <= 0.0) return std::nullopt;
  return pairs / fastest->counter(key::lanes) * *step_s;
}

// OpenBLAS against its own bound: dgemm, which fuses, at the fused vector
// ceiling; the others reading the block's working set once. Where the file
// lacks that ceiling (a filtered run), OpenBLAS has no bound, and nothing is
// missing: its speed-up needs none.
std::optional<Bound> Bounds::openblas_bound(Json& figure, const BlockFacts& block) {
  const std::string fused = probe::vector_fused_throughput;
  if (!ceilings_.measured(block.openblas_fused ? fused : block.read_probe())) return std::nullopt;
  if (!block.openblas_fused) return read_once_bound(figure, block.openblas_benchmark(), block);
  const auto pairs_s = vector_pairs_time(fused, block.schedule.pairs);
  if (!pairs_s) return std::nullopt;
  figure[key::binds] = "fused vector throughput";
  return set_bound(figure, block.openblas_benchmark(), *pairs_s, fused, ceilings_.disturbed(fused));
}

std::optional<Bound> Bounds::schedule_bound(Json& figure, const BlockFacts& block) {
  if (block.schedule.kind == ScheduleBound::read_once) {
    return read_once_bound(figure, block.schedule_benchmark(), block);
  }
  const std::string vector = probe::vector_mul_add_throughput;
  const auto pairs_s = vector_pairs_time(vector, block.schedule.pairs);
  const bool with_copy = block.schedule.kind == ScheduleBound::vector_pairs_or_copy;
  const Repetition* copy = with_copy ? ceilings_.fastest(probe::copy) : nullptr;
  if (!pairs_s || (with_copy && copy == nullptr)) return std::nullopt;
  const bool copy_binds = copy != nullptr && copy->seconds > *pairs_s;
  figure[key::binds] = copy_binds ? "copy" : "vector throughput";
  const std::string bound = copy_binds ? probe::copy : vector;
  return set_bound(figure, block.schedule_benchmark(), copy_binds ? copy->seconds : *pairs_s, bound,
                   ceilings_.disturbed(bound));
}
