/*
 * Turns one parsed results file into its "analysis" object in a single pass. The results become
 * measurements, and the ceilings taken from them feed the drift check and the bounds that the
 * blocks and the sweep are set against. The order of calls matters, because Ceilings and Bounds
 * gather state as they are asked. The measurements point into `results`, which has to stay alive
 * and unchanged throughout.
 */
#include "analyse/analysis.h"

#include <utility>

#include "block_figures.h"
#include "bounds.h"
#include "ceiling_figures.h"
#include "drift.h"
#include "measurements.h"
#include "roofline.h"
#include "sweep_figures.h"
#include "model/results_names.h"
#include "model/thresholds.h"

const char analysis_model[] = "bench-lab analysis 6";

namespace {

// One repetition can raise both marks, so the two may add up to more than `all`. A benchmark known
// only by its median adds nothing.
Json repetition_counts(const Measurements& measurements) {
  int all = 0, disturbed = 0, steal_unavailable = 0;
  for (const auto& [name, measured] : measurements.by_name) {
    for (const Repetition& r : measured.repetitions) {
      ++all;
      if (r.disturbed()) ++disturbed;
      if (r.counter(key::steal_unavailable) > 0.0) ++steal_unavailable;
    }
  }
  return {{key::measured, all}, {key::disturbed, disturbed}, {key::steal_unavailable, steal_unavailable}};
}

Json thresholds() {
  return {{key::disturbed_share, disturbed_share},
          {key::unstable_spread, unstable_spread},
          {key::above_ceiling_fraction, above_ceiling_fraction},
          {key::drift_share, drift_share},
          {key::settled_repetitions, settled_repetitions},
          {key::settled_spread, settled_spread}};
}

}  // namespace

// The file's measurements, then its ceilings and their drift, which every
// bound reads, then the blocks' and the sweep's figures against their bounds,
// and the roofline of the ceilings' and the blocks' figures.
Analysis analyse(const Json& results, const std::vector<CeilingProbe>& probes) {
  const Measurements measurements = measurements_of(results);
  Ceilings ceilings(measurements, probes);
  Json analysis;
  analysis[key::model] = analysis_model;
  analysis[key::thresholds] = thresholds();
  const Json& context = member(results, key::context);
  // Absent or non-text order reads as registered; only the exact text "interleaved" counts as
  // interleaved for drift() below.
  analysis[key::run_order] =
      text_of(context, key::run_order).empty() ? "as registered" : text_of(context, key::run_order);
  analysis[key::short_run] = text_of(context, key::short_run) == "1" ? 1 : 0;
  analysis[key::cache_sizes] = cache_sizes_text(measurements.caches);
  analysis[key::repetitions] = repetition_counts(measurements);
  // Has to come before figures_json(), which gives figures in cycles only once the clock is set.
  analysis[key::core_clock] = ceilings.core_clock();
  analysis[key::ceilings] = ceilings.figures_json();
  std::set<std::string> drifted;
  // Fills `drifted` before any bound is set, since set_bound() looks each ceiling up there. The
  // JSON waits until after the sweep because an ordered object keeps the order of insertion.
  Json drift_figures = drift(measurements, ceilings.names(), analysis[key::run_order] == "interleaved", drifted);
  Bounds bounds(ceilings, drifted);
  BlockFigures blocks = block_figures(measurements, bounds);
  analysis[key::blocks] = std::move(blocks.json);
  analysis[key::sweep] = sweep_figures(measurements, bounds);
  analysis[key::drift] = std::move(drift_figures);
  analysis[key::above_ceiling] = bounds.above();
  analysis[key::roofline] = roofline_of(ceilings.figures(), blocks.measured, probes);
  Analysis result;
  // Read last, when the bounds have asked for their ceilings: each failed request adds a name.
  result.missing_ceilings.assign(ceilings.missing().begin(), ceilings.missing().end());
  analysis[key::missing_ceilings] = result.missing_ceilings;
  result.figures = std::move(analysis);
  return result;
}
