#pragma once
// The cache sizes of a core as the operating system reports them.
#include "model/cache_levels.h"

// The caches of that core, from sysfs: <root>/cpu<core>/cache/index*/ (level,
// type, size). The root is /sys/devices/system/cpu, or where the variable
// BENCH_LAB_SYSFS_CPU points (for the tests: a machine whose caches cannot be
// read). None known where nothing can be read.
CacheSizes cache_sizes(int core);
