#pragma once
// The roofline of an analysis: its roofs (the read bandwidth of each cache
// level, the rates of multiply-add pairs in vectors and alone, fused, and one
// dependent addition per latency) and a point per block's kernel, schedule and
// OpenBLAS at the block's nominal intensity. Rates are GFLOPS in bench's
// units, 2^30 operations per second; intensities are flops per nominal byte.
// The chart script draws exactly this.
#include <vector>

#include "block_figures.h"
#include "ceiling_figures.h"
#include "model/ceiling_probes.h"

// The "roofline" object from the ceilings' and the blocks' figures, with the
// compute roofs of the rows of `probes` that have one.
Json roofline_of(const std::vector<CeilingFigure>& ceilings, const std::vector<MeasuredBlock>& blocks,
                 const std::vector<CeilingProbe>& probes);
