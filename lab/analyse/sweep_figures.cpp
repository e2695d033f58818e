/*
 * Turns the sweep's measurements into one JSON object with a figure per point. The names are
 * picked out and sorted first, and the ordered object keeps that order. Each figure starts from
 * its timing and gains its family, size and flops; it goes on to the shared `bounds` only if the
 * cache sizes are known.
 */
#include "sweep_figures.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "model/cache_levels.h"
#include "model/results_names.h"
#include "model/sweep_points.h"

namespace {

// A sweep point's read bound: the probe of the level that holds it, or,
// where it is smaller than that probe, the faster level before it, part of
// which it may still lie in.
std::string sweep_read_probe(std::int64_t bytes, const CacheSizes& caches) {
  const std::vector<Level> all = levels(caches);
  const Level holding = holding_level(static_cast<std::size_t>(bytes), caches);
  // Starts at 1 because the first level has none before it. If the second level's probe reads 1
  // MiB, a point of 600 KiB gets the first level's probe and one of 1 MiB the second's.
  for (std::size_t i = 1; i < all.size(); ++i) {
    if (all[i].name == holding.name && static_cast<std::size_t>(bytes) < holding.probe_bytes) {
      return all[i - 1].probe();
    }
  }
  return holding.probe();
}

// The sweep's points by family, then by size.
std::vector<std::string> sweep_names(const std::vector<std::string>& order) {
  std::vector<std::pair<std::pair<std::size_t, std::int64_t>, std::string>> points;
  for (const std::string& name : order) {
    std::int64_t bytes = 0;
    const SweepFamily* family = sweep_family_of(name, bytes);
    // The family's index in its table is the first sort key, then the size as a number: 8192 comes
    // before 16384, which text order would reverse.
    if (family != nullptr) points.push_back({{family - sweep_families().data(), bytes}, name});
  }
  std::sort(points.begin(), points.end());
  std::vector<std::string> names;
  for (const auto& point : points) names.push_back(point.second);
  return names;
}

}  // namespace

Json sweep_figures(const Measurements& measurements, Bounds& bounds) {
  Json all = Json::object();
  for (const std::string& name : sweep_names(measurements.order)) {
    std::int64_t bytes = 0;
    const SweepFamily* family = sweep_family_of(name, bytes);
    // `family` is not null here, since sweep_names kept only names that have one.
    const SweepPoint point = family->at(bytes);
    Json figure = timing(measurements.by_name.at(name));
    figure[key::family] = family->name;
    figure[key::working_set_bytes] = bytes;
    figure[key::flops] = point.flops;
    const ComputeBound order = point.chains_overlap ? ComputeBound{ComputeBound::throughput, point.pairs}
                                                    : ComputeBound{ComputeBound::latency, point.additions};
    if (measurements.caches.known()) {
      std::optional<Chains> chains;
      if (point.chains_overlap) chains = Chains{probe::add_latency, point.additions, 0.0};
      bounds.kernel_bound(figure, name, order, sweep_read_probe(bytes, measurements.caches), point.bytes, chains);
    } else {
      figure[key::why] = "no bound: the cache sizes are unavailable, so no read probe is known to hold this size";
    }
    // Present only where it holds, so absence means that the chains do not overlap.
    if (point.chains_overlap) figure[key::chains_overlap] = 1;
    all[name] = figure;
  }
  return all;
}
