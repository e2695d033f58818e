/*
 * Splits the run at the midpoint of its start times and compares each ceiling's fastest repetition
 * on either side. The result is a JSON report, and the names that moved too far go into the
 * caller's set, which Bounds then reads. `ceilings` may hold only measured names, since at()
 * throws on others.
 */
#include "drift.h"

#include <algorithm>
#include <cmath>

#include "model/results_names.h"
#include "model/thresholds.h"

Json drift(const Measurements& measurements, const std::vector<std::string>& ceilings, bool interleaved,
           std::set<std::string>& drifted_ceilings) {
  double first = INFINITY, last = -INFINITY;
  for (const auto& [name, measured] : measurements.by_name) {
    for (const Repetition& r : measured.repetitions) {
      // One repetition without a start time ends the whole check, as the midpoint needs them all.
      if (r.entry->find(key::started_s) == r.entry->end()) {
        return {{key::checked, 0}, {key::why, "the repetitions do not say when they started"}};
      }
      first = std::min(first, r.counter(key::started_s));
      last = std::max(last, r.counter(key::started_s));
    }
  }
  // The middle of the time span, not of the count: starts from 10 s to 50 s split at 30 s, and a
  // start at exactly 30 s falls in the second half.
  const double middle = (first + last) / 2.0;
  Json drifted = Json::object();
  int compared = 0;
  for (const std::string& name : ceilings) {
    double start = INFINITY, end = INFINITY;
    for (const Repetition& r : measurements.by_name.at(name).repetitions) {
      double& half = r.counter(key::started_s) < middle ? start : end;
      half = std::min(half, r.seconds);
    }
    // Infinity still standing means that half had no repetition.
    if (std::isinf(start) || std::isinf(end)) continue;
    ++compared;
    const double change = end / start - 1.0;
    // Either direction counts: 2.0 s then 2.1 s is a change of 0.05, and a speed-up is negative.
    if (std::abs(change) > drift_share) {
      append(drifted, name, {{key::start_best_s, start}, {key::end_best_s, end}, {key::change, change}});
      drifted_ceilings.insert(name);
    }
  }
  if (compared == 0) {
    return {{key::checked, 0},
            {key::why, interleaved ? "no ceiling has repetitions in both halves of the run: too few repetitions"
                                   : "the ceilings ran only at the start of the run "
                                     "(--benchmark_enable_random_interleaving=true spreads them over it)"}};
  }
  return {{key::checked, 1}, {key::ceilings_compared, compared}, {key::drifted, drifted}};
}

