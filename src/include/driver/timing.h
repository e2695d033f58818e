#pragma once
// The clock of the measurement and the arithmetic that turns one timed interval
// into seconds per repetition.
#include <cstdint>

// Current time of the system wall clock, in nanoseconds since its epoch.
std::int64_t wall_clock_ns();

// Whole microseconds from t1_ns to t2_ns, truncated toward zero.
std::int64_t duration_us(std::int64_t t1_ns, std::int64_t t2_ns);

// Mean seconds of one repetition: duration / 1e6 / repetitions, divided in that order.
double seconds_per_repetition(std::int64_t duration, std::uint32_t repetitions);
