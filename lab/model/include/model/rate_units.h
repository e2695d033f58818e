#pragma once
// bench's unit of rates, which the lab's counters, analysis and roofline
// keep: 2^30 operations or bytes per second ("GFLOPS", "GiByte/s").
constexpr double gibi = 1024.0 * 1024.0 * 1024.0;
