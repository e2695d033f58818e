#pragma once
// Plain loops that measure the ceilings of this core: what one dependent
// operation costs and how many independent ones it issues. The vector
// ceilings and the read probe are each path's (paths/probe_loops.h).
#include <cstddef>
#include <cstdint>

// s = s + step, n times: one dependent addition per step.
double add_chain(double s, double step, std::uint64_t n);

// s = s * a + b, n times, the product rounded before the addition: one
// dependent multiply-then-add pair per step.
double mul_add_chain(double s, double a, double b, std::uint64_t n);

// The number of independent chains that mul_add_independent runs side by side.
constexpr int independent_chains = 14;

// independent_chains chains of s = s * a + b, n steps each, interleaved:
// as many pairs in flight as the core can issue. Returns the sum of the chains.
double mul_add_independent(double a, double b, std::uint64_t n);

// The number of dependent integer additions in one step of integer_add_chain.
constexpr int clock_chain_additions = 64;

// n steps of clock_chain_additions dependent 64-bit integer additions of 1 to
// x, written in assembly so that no compiler folds them: one cycle each on
// every x86-64 and 64-bit Arm core in use, so the chain times the core's clock.
std::uint64_t integer_add_chain(std::uint64_t x, std::uint64_t n);
