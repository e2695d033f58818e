// The thread count, as callers set and read it.
#include <cstdint>

#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "threads.h"

extern "C" {

// Sets and reports the requested thread count, clamping at both conversions between int64_t and
// std::size_t so that neither wraps.
int plainbits_set_threads(int64_t threads) {
  if (threads < 0) return PLAINBITS_ERR_DIMENSION;
  // With a 32-bit size_t, a request of 4294967296 is stored as 4294967295, not 0.
  plainbits::set_requested_threads(static_cast<std::uint64_t>(threads) < SIZE_MAX ? static_cast<std::size_t>(threads)
                                                                                  : SIZE_MAX);
  return PLAINBITS_OK;
}

int64_t plainbits_threads(void) {
  const std::size_t requested = plainbits::requested_threads();
  return requested < INT64_MAX ? static_cast<int64_t>(requested) : INT64_MAX;
}

}  // extern "C"
