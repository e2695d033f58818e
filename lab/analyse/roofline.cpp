#include "analyse/roofline.h"

#include <string>

#include "analyse/json_number.h"
#include "model/rate_units.h"
#include "model/results_names.h"

using Json = nlohmann::ordered_json;

namespace {

// The horizontal roofs, each a step probe's flops a step over its time, the
// highest first: the table's rows that have a roof, from its last to its first.
Json compute(const Json& ceilings, const std::vector<CeilingProbe>& probes) {
  Json roofs = Json::array();
  for (auto row = probes.rbegin(); row != probes.rend(); ++row) {
    if (row->roof == nullptr || !ceilings.contains(row->name)) continue;
    const Json& ceiling = ceilings[row->name];
    const double step_s = number(ceiling, key::s_per_step);
    const double lanes = row->lanes ? number(ceiling, key::lanes) : 1.0;
    if (!(step_s > 0.0) || !(lanes > 0.0)) continue;
    roofs.push_back({{key::name, row->roof},
                     {key::probe, row->name},
                     {key::meaning, row->meaning},
                     {key::gflops, row->flops * lanes / step_s / gibi},
                     {key::disturbed, number(ceiling, key::disturbed) > 0.0 ? 1 : 0}});
  }
  return roofs;
}

// The cache levels' and memory's read probes, not the blocks' own working sets.
Json bandwidth(const Json& ceilings) {
  Json roofs = Json::array();
  for (const auto& [name, ceiling] : ceilings.items()) {
    if (name.rfind(prefix::read, 0) != 0) continue;
    const std::string level = name.substr(sizeof prefix::read - 1);
    if (level.rfind(prefix::block_read, 0) == 0 || !(number(ceiling, key::gibyte_per_s) > 0.0)) continue;
    roofs.push_back({{key::level, level},
                     {key::probe, name},
                     {key::gibyte_per_s, number(ceiling, key::gibyte_per_s)},
                     {key::disturbed, number(ceiling, key::disturbed) > 0.0 ? 1 : 0}});
  }
  return roofs;
}

// The roofs that bind the schedules and are neither a cache level's nor a
// compute roof (B's read of its matrix, D's copy): each as the bandwidth at
// which the block's nominal bytes take its bound's time, a diagonal through
// the bound at the block's intensity.
Json schedule_roofs(const Json& blocks, const Json& compute) {
  Json roofs = Json::array();
  for (const auto& [block, row] : blocks.items()) {
    if (!row.contains(key::schedule)) continue;
    const Json& schedule = row[key::schedule];
    const std::string probe = schedule.value(key::bound, std::string());
    const double bound_s = number(schedule, key::bound_s), bytes = number(row[key::facts], key::bytes);
    bool is_compute_roof = false;
    for (const Json& roof : compute) is_compute_roof = is_compute_roof || roof[key::probe] == probe;
    if (probe.empty() || is_compute_roof || !(bound_s > 0.0) || !(bytes > 0.0)) continue;
    roofs.push_back({{key::block, block},
                     {key::probe, probe},
                     {key::gibyte_per_s, bytes / bound_s / gibi},
                     {key::disturbed, number(schedule, key::ceiling_disturbed) > 0.0 ? 1 : 0}});
  }
  return roofs;
}

Json points(const Json& blocks) {
  Json all = Json::array();
  for (const auto& [block, row] : blocks.items()) {
    const Json& facts = row[key::facts];
    const double flops = number(facts, key::flops), bytes = number(facts, key::bytes);
    if (!(flops > 0.0) || !(bytes > 0.0)) continue;
    for (const char* variant : {key::kernel, key::schedule, key::openblas}) {
      if (!row.contains(variant)) continue;
      const Json& figure = row[variant];
      const double best_s = number(figure, key::best_s);
      if (!(best_s > 0.0)) continue;
      const std::string name = variant == std::string(key::openblas) ? figure.value(key::name, std::string("OpenBLAS"))
                                                                     : block + " " + variant;
      all.push_back({{key::block, block},
                     {key::variant, variant},
                     {key::label, name},
                     {key::intensity, flops / bytes},
                     {key::gflops, flops / best_s / gibi},
                     {key::disturbed, number(figure, key::disturbed) > 0.0 ? 1 : 0},
                     {key::above_ceiling, number(figure, key::above_ceiling) > 0.0 ? 1 : 0},
                     {key::ceiling_drifted, number(figure, key::ceiling_drifted) > 0.0 ? 1 : 0}});
    }
  }
  return all;
}

}  // namespace

Json roofline_of(const Json& analysis, const std::vector<CeilingProbe>& probes) {
  static const Json none = Json::object();
  const Json& ceilings = analysis.contains(key::ceilings) ? analysis[key::ceilings] : none;
  const Json& blocks = analysis.contains(key::blocks) ? analysis[key::blocks] : none;
  return {
      {key::units, "gflops: 2^30 flops per second; intensity: flops per nominal byte; GiByte/s: 2^30 bytes per second"},
      {key::bandwidth_roofs, bandwidth(ceilings)},
      {key::compute_roofs, compute(ceilings, probes)},
      {key::schedule_roofs, schedule_roofs(blocks, compute(ceilings, probes))},
      {key::points, points(blocks)}};
}
