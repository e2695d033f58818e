#pragma once
// The figures of bench's blocks, each against its bound.
#include <optional>
#include <vector>

#include "bounds.h"
#include "measurements.h"

// One benchmark of a block: its fastest time, whether that repetition was
// disturbed, and its bound where it has one.
struct BlockFigure {
  double best_s;
  bool disturbed;
  std::optional<Bound> bound;
};

// A block of the table that the file measured: its row and the figures of
// its kernel, OpenBLAS and schedule, each where the file has it.
struct MeasuredBlock {
  const BlockFacts* facts;
  std::optional<BlockFigure> kernel, openblas, schedule;
};

struct BlockFigures {
  std::vector<MeasuredBlock> measured;  // in the table's order
  Json json;                            // the "blocks" object: each block's row and figures, by name
};

BlockFigures block_figures(const Measurements& measurements, Bounds& bounds);
