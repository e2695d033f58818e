#include "model/blocks.h"

#include "driver/block_sizes.h"

const std::vector<BlockFacts>& blocks() {
  // Every sum chains one dependent addition per multiply-add, but for Kahan's
  // four per element (yk, t, t - sum, c). Horner's scheme chains 13 pairs per
  // point, but the points are independent: out-of-order execution overlaps
  // the chains of several points, so the order binds each point, not the
  // loop: the bound is the issue rate of independent pairs, and one chain at
  // a time a model that the window beats. 5A and 5B are
  // credited with block A's counts, though 5A reads one vector.
  static const std::vector<BlockFacts> table = {
      {"A", "dot_data(NA)", "benchmark_A", flopsA, bytesA, {ComputeBound::latency, 1.0 * NA}, bytesA, "ddot",
       false, {}, ""},
      {"B", "matrix_vector_data(MB, NB)", "benchmark_B", flopsB, bytesB, {ComputeBound::latency, 1.0 * MB * NB},
       bytesB, "dgemv", true, {ScheduleBound::read_once, 0.0}, ""},
      {"C", "matrix_matrix_data(MC, LC, NC)", "benchmark_C", flopsC, bytesC,
       {ComputeBound::latency, 1.0 * MC * LC * NC}, bytesC, "dgemm", true,
       {ScheduleBound::vector_pairs, 1.0 * MC * LC * NC}, "", true},
      {"D", "horner_data(p, ND)", "benchmark_D", flopsD, bytesD,
       {ComputeBound::throughput, 1.0 * ND * (p - 1), 1.0 * (p - 1)}, bytesD, "", true,
       {ScheduleBound::vector_pairs_or_copy, 1.0 * ND * (p - 1)}, ""},
      {"5A", "pattern_vector(NA)", "norm2", flopsA, bytesA, {ComputeBound::latency, 1.0 * NA}, 8.0 * NA, "dnrm2",
       false, {}, ""},
      {"5B", "dot_data(NA)", "scalar_kahan", flopsA, bytesA, {ComputeBound::latency, 4.0 * NA}, bytesA, "", false,
       {}, "A"},
  };
  return table;
}

const BlockFacts* find_block(const std::string& name) {
  for (const BlockFacts& block : blocks()) {
    if (block.name == name) return &block;
  }
  return nullptr;
}
