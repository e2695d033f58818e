/*
 * Builds each block's figures twice from the same measurements: as JSON for the results file, and
 * as typed values that the roofline takes. For a block of the table it looks up the kernel,
 * OpenBLAS and schedule benchmarks, times those it finds, and lets Bounds write the bound and
 * marks into each figure. The kernel goes first, as the other two state their speed-up over it.
 */
#include "block_figures.h"

#include <algorithm>
#include <utility>

#include "model/results_names.h"

namespace {

// The block's row of the table, so that the file says what it measured.
Json facts_of(const BlockFacts& block) {
  // Indexed by the schedule's kind, so the texts must stay in the order of that enumeration's
  // values.
  static const char* const schedule_bounds[] = {"read", "vector_pairs", "vector_pairs_or_copy"};
  Json facts = {
      {key::data_set, block.data_set},
      {key::kernel, block.kernel},
      {key::flops, block.flops},
      {key::bytes, block.bytes},
      {key::order,
       {{key::bound, block.order.kind == ComputeBound::latency ? "dependent additions" : "independent pairs"},
        {key::count, block.order.count}}},
      {key::working_set_bytes, block.working_set_bytes},
      {key::read_probe, block.read_probe()}};
  if (!block.openblas.empty()) facts[key::openblas] = block.openblas;
  if (block.scheduled) {
    facts[key::schedule] = {{key::bound, schedule_bounds[block.schedule.kind]}, {key::pairs, block.schedule.pairs}};
  }
  return facts;
}

}  // namespace

BlockFigures block_figures(const Measurements& measurements, Bounds& bounds) {
  BlockFigures all{{}, Json::object()};
  for (const BlockFacts& block : blocks()) {
    const Measured* kernel = measurements.find(block.kernel_benchmark());
    const Measured* openblas = block.openblas.empty() ? nullptr : measurements.find(block.openblas_benchmark());
    const Measured* schedule = block.scheduled ? measurements.find(block.schedule_benchmark()) : nullptr;
    // A filtered run may hold none of a block's benchmarks; such a block gets no row at all.
    if (!kernel && !openblas && !schedule) continue;
    MeasuredBlock typed{&block, {}, {}, {}};
    const auto figure_of = [](const Measured& measured, std::optional<Bound> bound) {
      return BlockFigure{measured.fastest().seconds, measured.fastest().disturbed(), std::move(bound)};
    };
    Json row = {{key::facts, facts_of(block)}};
    if (kernel) {
      // The timing has to be there first: the bound's fraction divides by the figure's best_s.
      Json figure = timing(*kernel);
      std::optional<Chains> chains;
      // Only an order with chain pairs gets the model of overlapped chains, as pairs_per_chain is
      // then a real length.
      if (block.order.chain_pairs > 0) {
        chains = Chains{probe::mul_add_latency, block.order.count, block.order.chain_pairs};
      }
      typed.kernel = figure_of(*kernel, bounds.kernel_bound(figure, block.kernel_benchmark(), block.order,
                                                            block.read_probe(), block.working_set_bytes, chains));
      // Copied into the row only now, after kernel_bound() has added its fields to `figure`.
      row[key::kernel] = figure;
    }
    const auto speedup = [&](Json& figure) {
      // Fastest against fastest: a kernel at 2.0 s and a schedule at 0.5 s give 4. Without the
      // kernel the field is left out.
      if (kernel) figure[key::speedup] = kernel->fastest().seconds / figure[key::best_s].get<double>();
    };
    if (openblas) {
      Json figure = {{key::name, block.openblas}};
      figure.update(timing(*openblas));
      typed.openblas = figure_of(*openblas, bounds.openblas_bound(figure, block));
      speedup(figure);
      double difference = 0.0;
      // The worst difference of the repetitions is kept, not the fastest one's.
      for (const Repetition& r : openblas->repetitions) difference = std::max(difference, r.counter(key::rel_diff));
      figure[key::rel_diff] = difference;
      row[key::openblas] = figure;
    }
    if (schedule) {
      Json figure = timing(*schedule);
      typed.schedule = figure_of(*schedule, bounds.schedule_bound(figure, block));
      speedup(figure);
      // One repetition whose bits differ makes this 0, and so does a file with only a median,
      // where nothing was compared.
      bool same = !schedule->repetitions.empty();
      for (const Repetition& r : schedule->repetitions) same = same && r.counter(key::same_bits) == 1.0;
      figure[key::same_bits] = same ? 1 : 0;
      row[key::schedule] = figure;
    }
    all.json[block.name] = row;
    all.measured.push_back(std::move(typed));
  }
  return all;
}
