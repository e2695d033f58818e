#pragma once
// bench's blocks as the lab measures and explains them, one row each: what a
// block computes and on which data, bench's nominal counts, what its fixed
// order binds, its working set, and its OpenBLAS counterpart and schedule.
// The registration of the benchmarks, the read probes at the blocks' sizes
// and the analysis all read this table.
#include <string>
#include <vector>

#include "model/results_names.h"

// What a fixed order allows at best: `count` dependent additions, one after
// the other (a chain), or `count` multiply-then-add pairs among independent
// ones, at the rate the core issues them.
struct ComputeBound {
  enum Kind { latency, throughput } kind;
  double count;
  // Where the pairs form independent chains of this many dependent pairs
  // (Horner's points): the window overlaps a few chains, which the analysis
  // measures against one chain at a time.
  double chain_pairs = 0;
};

// What bounds a bit-identical schedule, which reorders only independent results.
struct ScheduleBound {
  enum Kind {
    read_once,             // reading its working set once
    vector_pairs,          // `pairs` multiply-then-add pairs, a vector of lanes at a time
    vector_pairs_or_copy,  // the larger of that and copying its points into a fresh vector
  } kind;
  double pairs;
};

struct BlockFacts {
  std::string name;          // "B": its benchmarks are kernel/B, openblas/dgemv, schedule/B
  std::string data_set;      // the builder of src/data_sets, as called
  std::string kernel;        // bench's plain kernel
  double flops, bytes;       // bench's nominal counts for one repetition
  ComputeBound order;        // what the kernel's fixed order binds
  double working_set_bytes;  // what one repetition reads; its read probe reads as many
  std::string openblas;      // the counterpart ("dgemv"), empty where the BLAS has none
  bool scheduled;            // whether the lab has a bit-identical schedule of it
  ScheduleBound schedule;    // its bound, where scheduled
  std::string same_data_as;  // the block whose data it reads, and whose read probe it shares; empty for its own
  // Its OpenBLAS counterpart is bound by `schedule.pairs` at the fused vector
  // ceiling (dgemm, which fuses), not by reading its working set.
  bool openblas_fused = false;

  std::string kernel_benchmark() const { return prefix::kernel + name; }
  std::string openblas_benchmark() const { return prefix::openblas + openblas; }
  std::string schedule_benchmark() const { return prefix::schedule + name; }
  // The read probe at the size of its working set.
  std::string read_probe() const {
    return std::string(prefix::read) + prefix::block_read + (same_data_as.empty() ? name : same_data_as);
  }
};

// In bench's order.
const std::vector<BlockFacts>& blocks();

// The row of that name; null where there is none.
const BlockFacts* find_block(const std::string& name);
