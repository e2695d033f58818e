#pragma once
// A, norm2, scalar_kahan and B over working sets from 4 KiB to four times the
// last-level cache, so that each cache level's cliff shows (sweep_points.h).
#include "model/cache_levels.h"

// quick: a few sizes only, a factor 8 apart instead of 2.
void register_sweep(const CacheSizes& caches, bool quick);
