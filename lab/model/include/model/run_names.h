#pragma once
// How the lab names a benchmark in its results and analysis.
#include <string>

// A benchmark's name from Google Benchmark's run name, without the parts
// that say how it was run: "ceiling/read/L2/min_time:0.050/real_time" is
// "ceiling/read/L2", the same whatever the run's flags.
std::string benchmark_name(const std::string& run_name);
