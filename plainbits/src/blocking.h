#pragma once
// A product's blocks made for the machine it runs on, from the cache sizes
// the processor reports, with each path's own where it reports none.
#include <cstddef>

#include "path.h"
#include "tuning.h"

namespace plainbits {

// Bytes of a core's L1 data cache, its L2 and the L3 it shares; 0 where unknown.
struct CacheSizes {
  std::size_t l1d, l2, l3;
};

// The caches of the processor this runs on, read once.
const CacheSizes& machine_caches();

// The blocks of a path's kernels for T for caches of these sizes (the
// shares of each cache in tuning.h): depth so that an A panel takes its
// share of L1d, columns a block of B its share of L2, rows a block of A its
// share of L3. Each falls back to the path's default where its cache is
// unknown.
template <class T>
Blocking blocking_for(const Kernels<T>& path, const CacheSizes& caches);

// The blocks of `path`'s kernels for T on this machine, worked out once a
// path.
template <class T = double>
const Blocking& machine_blocking(const Path& path);

}  // namespace plainbits
