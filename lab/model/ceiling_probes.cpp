#include "model/ceiling_probes.h"

#include "model/results_names.h"

const std::vector<CeilingProbe>& ceiling_probes() {
  // A dependent addition carries a pair (2 flops) in the plain loops' sums,
  // whose multiplies are off the chain: the roof of their order. A step of
  // the copy is one of D's points, read and written.
  static const std::vector<CeilingProbe> table = {
      {probe::core_clock, CeilingProbe::clock, "dependent integer addition", false, false, false, 0.0, 0.0},
      {probe::add_latency, CeilingProbe::latency, "dependent addition", false, false, false, 2.0, 0.0,
       "dependent-add latency", "the plain loops' order"},
      {probe::mul_add_latency, CeilingProbe::latency, "dependent pair", false, false, false, 2.0, 0.0},
      {probe::mul_add_throughput, CeilingProbe::throughput, "independent pairs", false, false, false, 2.0, 0.0,
       "scalar pairs", "one pair at a time"},
      {probe::vector_mul_add_throughput, CeilingProbe::throughput, "vectors", true, true, false, 2.0, 0.0,
       "vector pairs, unfused", "the schedules' roof"},
      {probe::vector_fused_throughput, CeilingProbe::throughput, "vectors", true, true, false, 2.0, 0.0,
       "fused vector pairs", "forbidden by the fixed order"},
      {probe::copy, CeilingProbe::traffic, "D's points", false, false, false, 0.0, 16.0},
  };
  return table;
}

const CeilingProbe* find_ceiling_probe(const std::string& name, const std::vector<CeilingProbe>& table) {
  for (const CeilingProbe& row : table) {
    if (name == row.name) return &row;
  }
  return nullptr;
}
