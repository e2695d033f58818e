// Built as scalar code, like the kernels, so that the chains stay one
// operation after the other exactly as written.
#include "fp_rules.h"
#include "keep.h"
#include "probes/probes.h"

// placement of add_chain: aligned
double add_chain(double s, double step, std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) {
    s = s + step;
  }
  return s;
}

// placement of mul_add_chain: aligned
double mul_add_chain(double s, double a, double b, std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) {
    s = s * a + b;
  }
  return s;
}

namespace {

// One step of a chain, s = s * a + b, whose value then stays in a register.
inline void pinned_step(double& s, double a, double b) {
  s = s * a + b;
  in_register(s);
}

}  // namespace

// Fourteen chains written out, each pinned to a register of its own (with a
// and b, all 16 of x86-64's): an array of chains stays in memory under g++,
// and clang packs the chains into vector lanes; either way the loop would no
// longer be scalar pairs. Twelve only just covered a 6-cycle pair latency.
// placement of mul_add_independent: aligned
double mul_add_independent(double a, double b, std::uint64_t n) {
  static_assert(independent_chains == 14, "one variable per chain");
  double s0 = 1.0, s1 = 2.0, s2 = 3.0, s3 = 4.0, s4 = 5.0, s5 = 6.0, s6 = 7.0;
  double s7 = 8.0, s8 = 9.0, s9 = 10.0, s10 = 11.0, s11 = 12.0, s12 = 13.0, s13 = 14.0;
  for (std::uint64_t i = 0; i < n; ++i) {
    pinned_step(s0, a, b);
    pinned_step(s1, a, b);
    pinned_step(s2, a, b);
    pinned_step(s3, a, b);
    pinned_step(s4, a, b);
    pinned_step(s5, a, b);
    pinned_step(s6, a, b);
    pinned_step(s7, a, b);
    pinned_step(s8, a, b);
    pinned_step(s9, a, b);
    pinned_step(s10, a, b);
    pinned_step(s11, a, b);
    pinned_step(s12, a, b);
    pinned_step(s13, a, b);
  }
  return s0 + s1 + s2 + s3 + s4 + s5 + s6 + s7 + s8 + s9 + s10 + s11 + s12 + s13;
}

// placement of integer_add_chain: aligned
std::uint64_t integer_add_chain(std::uint64_t x, std::uint64_t n) {
  static_assert(clock_chain_additions == 64, "the repetition count of the assembly below");
  for (std::uint64_t i = 0; i < n; ++i) {
#if defined(__x86_64__)
    asm volatile(".rept 64\n\taddq $1, %0\n\t.endr" : "+r"(x));
#elif defined(__aarch64__)
    asm volatile(".rept 64\n\tadd %0, %0, #1\n\t.endr" : "+r"(x));
#else
#error "no clock chain for this processor"
#endif
  }
  return x;
}
