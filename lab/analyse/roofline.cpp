#include "roofline.h"

#include <optional>
#include <string>
#include <utility>

#include "model/rate_units.h"
#include "model/results_names.h"

namespace {

int flag(bool set) { return set ? 1 : 0; }

const CeilingFigure* find_figure(const std::vector<CeilingFigure>& ceilings, const std::string& name) {
  for (const CeilingFigure& figure : ceilings) {
    if (figure.name == name) return &figure;
  }
  return nullptr;
}

// The horizontal roofs, each a step probe's flops a step over its time, the
// highest first: the table's rows that have a roof, from its last to its first.
Json compute(const std::vector<CeilingFigure>& ceilings, const std::vector<CeilingProbe>& probes) {
  Json roofs = Json::array();
  for (auto row = probes.rbegin(); row != probes.rend(); ++row) {
    const CeilingFigure* ceiling = row->roof == nullptr ? nullptr : find_figure(ceilings, row->name);
    if (ceiling == nullptr || !ceiling->s_per_step || (row->lanes && !ceiling->lanes)) continue;
    const double lanes = row->lanes ? *ceiling->lanes : 1.0;
    roofs.push_back({{key::name, row->roof},
                     {key::probe, row->name},
                     {key::meaning, row->meaning},
                     {key::gflops, row->flops * lanes / *ceiling->s_per_step / gibi},
                     {key::disturbed, flag(ceiling->disturbed)}});
  }
  return roofs;
}

// The cache levels' and memory's read probes, not the blocks' own working sets.
Json bandwidth(const std::vector<CeilingFigure>& ceilings) {
  Json roofs = Json::array();
  for (const CeilingFigure& ceiling : ceilings) {
    if (ceiling.name.rfind(prefix::read, 0) != 0) continue;
    const std::string level = ceiling.name.substr(sizeof prefix::read - 1);
    if (level.rfind(prefix::block_read, 0) == 0 || !ceiling.gibyte_per_s || !(*ceiling.gibyte_per_s > 0.0)) continue;
    roofs.push_back({{key::level, level},
                     {key::probe, ceiling.name},
                     {key::gibyte_per_s, *ceiling.gibyte_per_s},
                     {key::disturbed, flag(ceiling.disturbed)}});
  }
  return roofs;
}

// The roofs that bind the schedules and are neither a cache level's nor a
// compute roof (B's read of its matrix, D's copy): each as the bandwidth at
// which the block's nominal bytes take its bound's time, a diagonal through
// the bound at the block's intensity.
Json schedule_roofs(const std::vector<MeasuredBlock>& blocks, const Json& compute) {
  Json roofs = Json::array();
  for (const MeasuredBlock& block : blocks) {
    if (!block.schedule || !block.schedule->bound) continue;
    const Bound& bound = *block.schedule->bound;
    const double bytes = block.facts->bytes;
    bool is_compute_roof = false;
    for (const Json& roof : compute) is_compute_roof = is_compute_roof || roof[key::probe] == bound.probe;
    if (is_compute_roof || !(bound.seconds > 0.0) || !(bytes > 0.0)) continue;
    roofs.push_back({{key::block, block.facts->name},
                     {key::probe, bound.probe},
                     {key::gibyte_per_s, bytes / bound.seconds / gibi},
                     {key::disturbed, flag(bound.ceiling_disturbed)}});
  }
  return roofs;
}

// A block's benchmark as a point: its kind, its figure and the label the chart gives it.
struct Variant {
  const char* variant;
  const std::optional<BlockFigure>& figure;
  std::string label;
};

Json points(const std::vector<MeasuredBlock>& blocks) {
  Json all = Json::array();
  for (const MeasuredBlock& block : blocks) {
    const double flops = block.facts->flops, bytes = block.facts->bytes;
    if (!(flops > 0.0) || !(bytes > 0.0)) continue;
    const std::string& name = block.facts->name;
    const Variant variants[] = {{key::kernel, block.kernel, name + " " + key::kernel},
                                {key::schedule, block.schedule, name + " " + key::schedule},
                                {key::openblas, block.openblas, block.facts->openblas}};
    for (const auto& [variant, figure, label] : variants) {
      if (!figure || !(figure->best_s > 0.0)) continue;
      all.push_back({{key::block, name},
                     {key::variant, variant},
                     {key::label, label},
                     {key::intensity, flops / bytes},
                     {key::gflops, flops / figure->best_s / gibi},
                     {key::disturbed, flag(figure->disturbed)},
                     {key::above_ceiling, flag(figure->bound && figure->bound->above_ceiling)},
                     {key::ceiling_drifted, flag(figure->bound && figure->bound->ceiling_drifted)}});
    }
  }
  return all;
}

}  // namespace

Json roofline_of(const std::vector<CeilingFigure>& ceilings, const std::vector<MeasuredBlock>& blocks,
                 const std::vector<CeilingProbe>& probes) {
  Json roofs = compute(ceilings, probes);
  Json schedules = schedule_roofs(blocks, roofs);
  return {
      {key::units, "gflops: 2^30 flops per second; intensity: flops per nominal byte; GiByte/s: 2^30 bytes per second"},
      {key::bandwidth_roofs, bandwidth(ceilings)},
      {key::compute_roofs, std::move(roofs)},
      {key::schedule_roofs, std::move(schedules)},
      {key::points, points(blocks)}};
}
