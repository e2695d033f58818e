#pragma once
// A product's blocks made for the machine it runs on, from the cache sizes
// the processor reports, with each path's own where it reports none.
#include <cstddef>

#include "path.h"

namespace plainbits {

// Bytes of a core's L1 data cache, its L2 and the L3 it shares; 0 where unknown.
struct CacheSizes {
  std::size_t l1d, l2, l3;
};

// The caches of the processor this runs on, read once.
const CacheSizes& machine_caches();

// The blocks of a path's kernels for T for caches of these sizes:
//   depth:   an A panel (tile rows x depth) takes l1_share of L1d;
//   columns: a block of B (depth x columns) takes l2_share of L2;
//   rows:    a block of A (rows x depth) takes l3_share of L3, at most l3_cap bytes.
// Each falls back to the path's default where its cache is unknown.
inline constexpr double l1_share = 2.0 / 3.0, l2_share = 3.0 / 8.0, l3_share = 1.0 / 4.0;
inline constexpr std::size_t l3_cap = std::size_t{8} << 20;
template <class T>
Blocking blocking_for(const Kernels<T>& path, const CacheSizes& caches);

// The blocks of `path`'s kernels for doubles on this machine, worked out
// once a path.
const Blocking& machine_blocking(const Path& path);

}  // namespace plainbits
