/*
 * Reads the system clock and turns two readings into mean seconds per repetition, by way of whole
 * microseconds: an interval of 1999 ns counts as 1.
 */
#include "driver/timing.h"

#include <chrono>

#include "fp_rules.h"

std::int64_t wall_clock_ns() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
}

std::int64_t duration_us(std::int64_t t1_ns, std::int64_t t2_ns) {
  return (t2_ns - t1_ns) / 1000;  // integer division truncates toward zero
}

double seconds_per_repetition(std::int64_t duration, std::uint32_t repetitions) {
  return static_cast<double>(duration) / 1000000.0 / static_cast<double>(repetitions);
}
